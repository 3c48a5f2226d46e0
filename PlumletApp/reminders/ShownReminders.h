#pragma once

#include <QSet>
#include <QString>

// The reminders already shown, kept in a small file beside the settings file so a restart
// never shows one again. A record that can't be read starts empty; one that can't be
// written is kept in memory for this run.
class ShownReminders {
public:
    // The record that belongs beside the settings file at `settingsFilePath`.
    static QString pathBeside(const QString &settingsFilePath);

    explicit ShownReminders(QString path);

    const QSet<QString> &keys() const { return m_keys; }
    // Replaces the record; the file is written only when something changed.
    void replace(const QSet<QString> &keys);

private:
    QString m_path;
    QSet<QString> m_keys;
};

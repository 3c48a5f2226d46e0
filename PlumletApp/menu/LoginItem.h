#pragma once

#include <QString>

// "Open at Login": the desktop's XDG autostart entry for tuvelle. It is on while the entry
// exists and the desktop hasn't switched it off (Hidden=true, as session settings write it).
class LoginItem {
public:
    // `path` is where the entry lives; by default $XDG_CONFIG_HOME/autostart/<app id>.desktop.
    explicit LoginItem(QString path = defaultPath());

    static QString defaultPath();
    QString path() const { return m_path; }

    bool isEnabled() const;
    // Writes or removes the entry. Gives false, leaving things as they were, when that fails.
    bool setEnabled(bool enabled);

private:
    QString m_path;
};

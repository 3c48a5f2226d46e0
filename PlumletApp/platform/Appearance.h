#pragma once

#include <QObject>
#include <QPalette>

// Light or dark, decided from the application palette: Qt 6.4 has no colour-scheme API,
// so a dark theme is recognised by a window colour darker than its text.
// PLUMLET_APPEARANCE=dark|light pins the answer (screenshots, tests).
class Appearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    explicit Appearance(QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    static bool isDark(const QPalette &palette);

signals:
    void darkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    bool m_dark = false;
};

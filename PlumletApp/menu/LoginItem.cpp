#include "menu/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(loginLog, "tuvelle.login", QtInfoMsg)

namespace {

// Exec names the program, not this binary's path: a package upgrade or a rebuild elsewhere
// must not leave a login entry pointing at a file that is gone.
constexpr char entry[] = "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=tuvelle\n"
                         "Comment=Open tuvelle at login\n"
                         "Exec=tuvelle\n"
                         "Icon=io.github.tuvelle.Tuvelle\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n";

} // namespace

LoginItem::LoginItem(QString path) : m_path(std::move(path)) {}

QString LoginItem::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/io.github.tuvelle.Tuvelle.desktop");
}

bool LoginItem::isEnabled() const
{
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // An autostart entry is a few lines; a huge file is read no further than this.
    for (const QByteArray &line : file.read(64 * 1024).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

bool LoginItem::setEnabled(bool enabled)
{
    if (!enabled) {
        if (QFile::exists(m_path) && !QFile::remove(m_path)) {
            qCInfo(loginLog) << "could not remove the autostart entry" << m_path;
            return false;
        }
        return true;
    }
    QSaveFile file(m_path);
    const bool written = QDir().mkpath(QFileInfo(m_path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(entry) == qint64(sizeof entry - 1) && file.commit();
    if (!written)
        qCInfo(loginLog) << "could not write the autostart entry" << m_path << file.errorString();
    return written;
}

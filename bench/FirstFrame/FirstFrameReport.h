#pragma once

#include <QFile>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

// Prints "rss-kb <n>" once the window has put its first frame on screen, then quits: the
// benchmark measures from process start to this line.
inline void reportFirstFrame(QQuickWindow &window)
{
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [] {
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 rss = 0;
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    rss = line.mid(6).trimmed().split(' ').first().toLongLong();
            }
        }
        QTextStream(stdout) << "rss-kb " << rss << Qt::endl;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }, Qt::SingleShotConnection);
}

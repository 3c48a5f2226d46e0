#pragma once

#include <QFile>
#include <QQuickWindow>
#include <QTextStream>
#include <cstdlib>
#include <sys/resource.h>

// Prints "rss-kb <n> cpu-ms <m>" (resident memory, processor time of all threads) once the
// window has put its first frame on screen, then ends the process at once: the benchmark
// measures from process start to this line, and a profile of the start holds no tear-down.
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
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const qint64 cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
        QTextStream(stdout) << "rss-kb " << rss << " cpu-ms " << cpuMs << Qt::endl;
        std::_Exit(0);
    }, Qt::SingleShotConnection);
}

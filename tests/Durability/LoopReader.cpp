// Reads the data file over and over while writers change it, until a stop file appears.
// Every read must be a whole, valid file, and no task once seen may ever be missing.
//
//   LoopReader FILE STOPFILE      prints "reads N" and exits 0, or says what it saw and exits 1
#include "FileOracle.h"

#include <QFile>
#include <QSet>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 64;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString stop = QString::fromLocal8Bit(argv[2]);
    QSet<QString> seen;
    long reads = 0;
    for (bool last = false; !last;) {
        // One more read after the stop file appears, so the final file is checked too.
        last = QFile::exists(stop);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const FileOracle::View view = FileOracle::inspect(file.readAll());
        ++reads;
        if (!view.problem.isEmpty()) {
            std::printf("read %ld: %s\n", reads, qPrintable(view.problem));
            return 1;
        }
        QSet<QString> ids;
        for (const FileOracle::Task &task : view.board)
            ids.insert(task.id);
        if (!ids.contains(seen)) {
            std::printf("read %ld: %lld tasks seen earlier are missing\n", reads, qlonglong((seen - ids).size()));
            return 1;
        }
        seen = ids;
    }
    std::printf("reads %ld\n", reads);
    return 0;
}

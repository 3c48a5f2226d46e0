#include "SampleTasks.h"

#include <QCoreApplication>
#include <QTextStream>

// Writes the benchmarks' sample board into a directory: SampleData <directory> <tasks>.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool ok = false;
    const int tasks = arguments.value(2).toInt(&ok);
    if (arguments.size() != 3 || !ok || tasks < 0) {
        QTextStream(stderr) << "usage: SampleData <directory> <tasks>\n";
        return 2;
    }
    writeSampleTasks(arguments.at(1), tasks);
    return 0;
}

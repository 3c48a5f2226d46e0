#include "SampleTasks.h"
#include "WindowItems.h"
#include "window/AppDelegate.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PlumletPlugin)

// tuvelle's own window over PLUMLET_DATA_DIR, or over a board of as many tasks as the first
// argument says (10,000 if none), telling bench/scroll-frames on its standard output, at every frame
// put on screen, "frame <ms since start> <list's contentY> <at end 0|1>", and after the first
// "list <x> <y> <travel> <rows>": where the task list's scroll bar starts on the screen, how far
// its handle can go down, and the list's length.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!qEnvironmentVariableIsSet("PLUMLET_DATA_DIR")) {
        const int tasks = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
        qputenv("PLUMLET_DATA_DIR", sampleDataDirectory(tasks).toLocal8Bit());
    }
    AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    QQuickWindow &window = *delegate.window();
    QTextStream out(stdout);
    QElapsedTimer clock;
    clock.start();
    QPointer<QQuickItem> list;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (!list) {
            list = findItem(window.contentItem(), QStringLiteral("taskList"));
            if (!list)
                return;
            // The scroll bar lies along the list's right edge.
            const QPointF bar = list->mapToScene(QPointF(list->width() - 4, 12));
            const QPoint onScreen = window.mapToGlobal(bar.toPoint());
            out << "list " << onScreen.x() << ' ' << onScreen.y() << ' ' << int(list->height() - 24) << ' '
                << list->property("count").toInt() << Qt::endl;
        }
        out << "frame " << clock.nsecsElapsed() / 1e6 << ' ' << list->property("contentY").toDouble() << ' '
            << int(list->property("atYEnd").toBool()) << Qt::endl;
    });
    return app.exec();
}

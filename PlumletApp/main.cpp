#include "window/AppDelegate.h"
#include "window/SingleInstance.h"
#include "TodoStore.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(PlumletPlugin)

int main(int argc, char *argv[])
{
    // A data folder the store can't name can only be refused: say why and which variable,
    // rather than open a window that can do nothing.
    try {
        TodoStore::resolveDirectory(std::nullopt);
    } catch (const StorageError &error) {
        std::fprintf(stderr, "tuvelle: %s\n", error.payload().toUtf8().constData());
        return 2;
    }

    // Wayland lets no client keep itself on top: run through XWayland unless the user
    // chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qgetenv("XDG_SESSION_TYPE") == "wayland"
        && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // QApplication rather than QGuiApplication: the tray icon is a widget-side class.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tuvelle"));
    QApplication::setApplicationDisplayName(QStringLiteral("tuvelle"));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    if (instance.activateRunning())
        return 0;
    instance.listen();

    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::activated, &delegate, &AppDelegate::showWindow);
    if (!delegate.launch())
        return 1;
    return app.exec();
}

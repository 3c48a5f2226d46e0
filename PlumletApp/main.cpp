#include "window/AppDelegate.h"
#include "window/SingleInstance.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PlumletPlugin)

int main(int argc, char *argv[])
{
    // Wayland lets no client keep itself on top: run through XWayland unless the user
    // chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qgetenv("XDG_SESSION_TYPE") == "wayland"
        && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tuvelle"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("tuvelle"));
    QGuiApplication::setQuitOnLastWindowClosed(false);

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

#include "window/AppDelegate.h"
#include "window/SingleInstance.h"

#include <QApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PlumletPlugin)

int main(int argc, char *argv[])
{
    // Wayland lets no client keep itself on top: run through XWayland unless the user
    // chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qgetenv("XDG_SESSION_TYPE") == "wayland"
        && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // QApplication rather than QGuiApplication: the tray icon is a widget-side class.
    QApplication app(argc, argv);
    // Every view imports the Basic style by name, so it compiles ahead of time; the same
    // style at run time keeps anything that asks for the platform's style in step.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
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

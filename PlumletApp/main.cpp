#include "window/AppDelegate.h"
#include "window/SingleInstance.h"
#include "window/StartupClock.h"
#include "TodoStore.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(PlumletPlugin)

namespace {

constexpr char help[] =
    "usage: tuvelle [Qt options]\n"
    "       tuvelle --version | --help\n"
    "\n"
    "Opens the tuvelle to-do note; a second start brings the running window forward.\n"
    "PLUMLET_DATA_DIR=DIR keeps the tasks in DIR, apart from your own.\n"
    "tuvelle-cli keeps the same tasks from a terminal; see tuvelle(1) and tuvelle-cli(1).\n";

// --version and --help answer before any window system is touched, so they work without a
// display; every other argument is Qt's.
bool answeredFromTheCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("tuvelle " TUVELLE_VERSION "\n", stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(help, stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    logStartupPhase("main");
    if (answeredFromTheCommandLine(argc, argv))
        return 0;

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

    QGuiApplication app(argc, argv);
    logStartupPhase("QGuiApplication made");
    QGuiApplication::setApplicationName(QStringLiteral("tuvelle"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("tuvelle"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TUVELLE_VERSION));
    // Ties the window to its launcher in docks and task switchers (with the launcher's
    // StartupWMClass, since X11 names the window class after the program). The window's own
    // icon follows its first frame.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tuvelle.Tuvelle"));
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

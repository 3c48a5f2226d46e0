/*
 * Launches the whole app through its delegate, then hands the delegate's window to the reporter.
 */
#include "window/AppDelegate.h"
#include "window/StartupClock.h"
#include "FirstFrameReport.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PlumletPlugin)

// tuvelle's own start-up, ending at its first frame.
int main(int argc, char *argv[])
{
    // Logged before QGuiApplication exists, so two marks bracket its construction.
    logStartupPhase("main");
    QGuiApplication app(argc, argv);
    logStartupPhase("QGuiApplication made");
    QGuiApplication::setQuitOnLastWindowClosed(false);
    AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    reportFirstFrame(*delegate.window());
    // The reporter's _Exit(0) ends the process while this loop runs.
    return app.exec();
}

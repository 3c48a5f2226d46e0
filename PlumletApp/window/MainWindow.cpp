/*
 * Builds the main window from the program's QML and hands it to the caller, who owns it; null
 * means that loading or creation failed or the root is no window. The engine and the three objects
 * passed in are used by the QML, so they must outlive the window.
 */
#include "window/MainWindow.h"

#include "menu/AppMenu.h"
#include "board/NoteView.h"
#include "look/BrandImageProvider.h"
#include "look/SymbolImageProvider.h"
#include "sync/SyncController.h"
#include "window/HeldKeyFilter.h"
#include "window/StartupClock.h"

#include <QQmlComponent>

namespace MainWindow {

QQuickWindow *load(QQmlEngine &engine, NoteView &view, AppMenu &appMenu, SyncController &sync)
{
    // The Plumlet module is built into the program, under the resource root.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The engine takes ownership of both providers, which must be in place before the QML asks for
    // their images.
    engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
    engine.addImageProvider(QStringLiteral("brand"), new BrandImageProvider);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Plumlet/qml/Main.qml")));
    if (component.isError()) {
        for (const QQmlError &error : component.errors())
            qWarning().noquote() << error.toString();
        return nullptr;
    }
    logStartupPhase("window's QML loaded");
    // Initial properties are set before creation completes, so the QML never runs its completion
    // handlers without them.
    QObject *root = component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue(&view)},
                                                         {QStringLiteral("appMenu"), QVariant::fromValue(&appMenu)},
                                                         {QStringLiteral("sync"), QVariant::fromValue(&sync)}});
    logStartupPhase("window's objects made");
    auto *window = qobject_cast<QQuickWindow *>(root);
    // A failed creation leaves root null, which the cast and the delete both accept.
    if (!window) {
        delete root;
        return nullptr;
    }
    // The filter is the window's child and is destroyed with it.
    new HeldKeyFilter(*window);
    // Queued: the frame may be swapped on the render thread.
    QObject::connect(window, &QQuickWindow::frameSwapped, window,
                     [window] {
                         logStartupPhase("first frame shown");
                         window->setProperty("firstFrameShown", true);
                     },
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return window;
}

} // namespace MainWindow

#include "window/MainWindow.h"

#include "menu/AppMenu.h"
#include "board/NoteView.h"
#include "look/SymbolImageProvider.h"
#include "sync/SyncController.h"

#include <QQmlComponent>

namespace MainWindow {

QQuickWindow *load(QQmlEngine &engine, NoteView &view, AppMenu &appMenu, SyncController &sync)
{
    // The Plumlet module is built into the program, under the resource root.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Plumlet/qml/Main.qml")));
    if (component.isError()) {
        for (const QQmlError &error : component.errors())
            qWarning().noquote() << error.toString();
        return nullptr;
    }
    QObject *root = component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue(&view)},
                                                         {QStringLiteral("appMenu"), QVariant::fromValue(&appMenu)},
                                                         {QStringLiteral("sync"), QVariant::fromValue(&sync)}});
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        delete root;
        return nullptr;
    }
    return window;
}

} // namespace MainWindow

/*
 * Builds the main window from QML with the view-model as an initial property; if the root is no
 * QQuickWindow, it logs the component's errors and answers null.
 */
#include "MainWindow.h"

#include "NoteView.h"
#include "SymbolImageProvider.h"

#include <QQmlComponent>

namespace MainWindow {

QQuickWindow *load(QQmlEngine &engine, NoteView &view)
{
    // The engine takes ownership of the provider.
    engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Plumlet/qml/Main.qml")));
    QObject *root = component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue(&view)}});
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        for (const QQmlError &error : component.errors())
            qWarning().noquote() << error.toString();
        // An object of another type may have been created.
        delete root;
        return nullptr;
    }
    return window;
}

} // namespace MainWindow

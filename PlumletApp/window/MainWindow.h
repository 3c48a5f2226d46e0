#pragma once

#include <QQmlEngine>
#include <QQuickWindow>

class AppMenu;
class NoteView;
class SyncController;

namespace MainWindow {

// Loads the window's QML over the view-model; nullptr (with the engine's warnings) when
// it cannot be built. The engine already has its NoteTranslator, which the views word
// their texts through. The window's firstFrameShown turns true once its first frame is on
// screen, so the QML can make what that frame does not show after it.
QQuickWindow *load(QQmlEngine &engine, NoteView &view, AppMenu &appMenu, SyncController &sync);

} // namespace MainWindow

#pragma once

#include "AppMenu.h"
#include "BoardFixture.h"
#include "MainWindow.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The real window over a fresh board, wired to its menu bar as the app wires them, shown
// and focused, so key presses go where a user's would.
struct WindowFixture : BoardFixture {
    explicit WindowFixture(const QString &language = QStringLiteral("zh-Hans"))
        : BoardFixture(language), menu(lang)
    {
        QObject::connect(&menu, &AppMenu::newNoteRequested, &view, &NoteView::newNote);
        QObject::connect(&menu, &AppMenu::homeRequested, &view, &NoteView::home);
        QObject::connect(&menu, &AppMenu::historyRequested, &view, &NoteView::history);
        window.reset(MainWindow::load(engine, view, menu));
        if (!window)
            return;
        menu.setWindow(window.get());
        window->show();
        window->requestActivate();
    }

    ~WindowFixture() { window.reset(); }

    bool ready() const { return window && QTest::qWaitForWindowActive(window.get()); }

    template<typename T = QQuickItem>
    T *find(const QString &objectName) const
    {
        return window->contentItem()->findChild<T *>(objectName);
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        QCoreApplication::processEvents();
    }

    AppMenu menu;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

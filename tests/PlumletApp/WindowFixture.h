#pragma once

#include "menu/AppMenu.h"
#include "BoardFixture.h"
#include "sync/SyncController.h"
#include "window/MainWindow.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// The real window over a fresh board, wired to its menu bar as the app wires them, shown
// and focused, so key presses go where a user's would.
struct WindowFixture : BoardFixture {
    explicit WindowFixture(const QString &language = QStringLiteral("zh-Hans"), const DataFolderSetup &setup = {})
        : BoardFixture(language, setup), menu(lang), sync(store, lang)
    {
        QObject::connect(&menu, &AppMenu::newNoteRequested, &view, &NoteView::newNote);
        QObject::connect(&menu, &AppMenu::homeRequested, &view, &NoteView::home);
        QObject::connect(&menu, &AppMenu::historyRequested, &view, &NoteView::history);
        QObject::connect(&menu, &AppMenu::undoRequested, view.undoBanner(), &UndoBannerModel::undo);
        window.reset(MainWindow::load(engine, view, menu, sync));
        if (!window)
            return;
        menu.setWindow(window.get());
        window->show();
        window->requestActivate();
    }

    ~WindowFixture() { window.reset(); }

    bool ready() const { return window && QTest::qWaitForWindowActive(window.get()); }

    // Items by their objectName, searched through the visual tree, where items made by
    // loaders and views live.
    // Items of a closed menu are outside the visual tree; they are found by ownership.
    QQuickItem *find(const QString &objectName) const
    {
        if (QQuickItem *item = find(window->contentItem(), objectName))
            return item;
        return window->findChild<QQuickItem *>(objectName);
    }

    static QQuickItem *find(QQuickItem *item, const QString &objectName)
    {
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = find(child, objectName))
                return found;
        }
        return nullptr;
    }

    // Clicks the middle of an item once the window has laid it out.
    void click(QQuickItem *item) const
    {
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window.get()));
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene(item->boundingRect().center()).toPoint());
        QCoreApplication::processEvents();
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
    SyncController sync;
    std::unique_ptr<QQuickWindow> window;
};

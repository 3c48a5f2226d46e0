#pragma once

#include "Language/NoteLanguage.h"
#include "board/NoteView.h"
#include "language/NoteTranslator.h"
#include "TodoStore.h"
#include "window/WindowState.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// Given the fixture's temporary folder, prepares the data folder the store is to use (it may
// plant odd things there first) and gives its path.
using DataFolderSetup = std::function<QString(const QString &)>;

// A board over a fresh data directory and fresh settings, in the language asked for;
// `preferred` stands for the system's languages and may change under a running board.
// Its texts are worded by the translator a window over `engine` uses too.
struct BoardFixture {
    explicit BoardFixture(const QString &language = QStringLiteral("zh-Hans"), const DataFolderSetup &setup = {})
        : settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
          state(settings),
          store(setup ? setup(dir.path()) : dir.path()),
          preferred{language},
          lang(settings, [this] { return preferred; }),
          translator(lang, &engine),
          view(store, state, lang)
    {
    }

    // Makes the data file unreadable behind the store's back, so its next change fails.
    void spoilDataFile() const
    {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("todos.json")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("not json");
    }

    QTemporaryDir dir;
    QSettings settings;
    WindowState state;
    TodoStore store;
    QStringList preferred;
    NoteLanguage lang;
    QQmlEngine engine;
    NoteTranslator translator;
    NoteView view;
};

#pragma once

#include "Language/NoteLanguage.h"
#include "board/NoteView.h"
#include "TodoStore.h"
#include "window/WindowState.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

// A board over a fresh data directory and fresh settings, in the language asked for;
// `preferred` stands for the system's languages and may change under a running board.
struct BoardFixture {
    explicit BoardFixture(const QString &language = QStringLiteral("zh-Hans"))
        : settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
          state(settings),
          store(dir.path()),
          preferred{language},
          lang(settings, [this] { return preferred; }),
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
    NoteView view;
};

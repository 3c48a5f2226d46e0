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

// A board over a fresh data directory and fresh settings, in the language asked for.
struct BoardFixture {
    explicit BoardFixture(const QString &language = QStringLiteral("zh-Hans"))
        : settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
          state(settings),
          store(dir.path()),
          lang(settings, [language] { return QStringList{language}; }),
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
    NoteLanguage lang;
    NoteView view;
};

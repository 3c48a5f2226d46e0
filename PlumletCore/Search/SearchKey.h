#pragma once

#include <QString>
#include <QStringList>

// The form in which a task's text and a search are compared: case, accents and full- or
// half-width forms don't count ("Café" and "cafe", "ｒｅｐｏｒｔ" and "report"), and
// Traditional Chinese is read as Simplified ("會議" and "会议").
namespace SearchKey {

QString of(const QString &text);

// The words of a search, each in that form; a task matches when its key holds them all.
QStringList words(const QString &search);

bool matches(const QString &key, const QStringList &words);

// Whether every text matching `words` also matches `earlier` (each earlier word lies inside
// one of the new ones), as when the user types on at the end of a search.
bool narrows(const QStringList &words, const QStringList &earlier);

} // namespace SearchKey

#pragma once

// Texts the recogniser's equivalence tests run over: the fuzz corpus as its target reads
// it, and random texts put together from pieces.
#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <cstring>
#include <utility>

// Each corpus file's text, named by its file, as UTF-8 and as UTF-16: the fuzz target
// reads its text after ten bytes of settings, in either form. Empty if the corpus can't be read.
inline QList<std::pair<QString, QString>> fuzzCorpusTexts()
{
    const QDir corpus(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/corpus/FuzzInfer"));
    QList<std::pair<QString, QString>> texts;
    for (const QString &name : corpus.entryList(QDir::Files)) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray rest = file.readAll().mid(10);
        QString utf16(rest.size() / 2, Qt::Uninitialized);
        std::memcpy(utf16.data(), rest.constData(), size_t(rest.size() / 2 * 2));
        texts.append({name, QString::fromUtf8(rest)});
        texts.append({name, utf16});
    }
    return texts;
}

// One to `mostPieces` pieces drawn from `from`, end to end.
inline QString generated(QRandomGenerator &random, const QStringList &from, int mostPieces)
{
    QString text;
    const int count = 1 + int(random.bounded(mostPieces));
    for (int piece = 0; piece < count; ++piece)
        text += from[qsizetype(random.bounded(quint32(from.size())))];
    return text;
}

#pragma once

#include <QTranslator>

class NoteLanguage;
class QQmlEngine;

// Qt's translation path for the window: qsTr() in the views and tr() in C++ are answered
// from the catalogue and its extensions in the display language. A change of language, or
// of the system's languages while the interface follows them, re-words the engine's bindings.
class NoteTranslator : public QTranslator {
    Q_OBJECT

public:
    // Installed on the application for as long as it lives; a child of the engine it serves.
    NoteTranslator(NoteLanguage &language, QQmlEngine &engine);
    ~NoteTranslator() override;

    NoteLanguage &language() const { return m_language; }

    // Looks the source text up as a catalogue key, whatever the context; a text outside the
    // catalogue gets no answer, so Qt shows it as written.
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoteLanguage &m_language;
};

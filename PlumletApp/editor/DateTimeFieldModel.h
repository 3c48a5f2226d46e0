#pragma once

#include "editor/DateTimeFields.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The state behind the date-and-time field: the instant shown, its pieces in the display
// language's order, and the keyboard editing of one piece at a time (arrow keys step it,
// typed digits set it and move on once the piece is full).
class DateTimeFieldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString languageTag READ languageTag WRITE setLanguageTag NOTIFY segmentsChanged)
    Q_PROPERTY(QVariantList segments READ segments NOTIFY segmentsChanged)

public:
    explicit DateTimeFieldModel(QObject *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double seconds);
    QString languageTag() const { return m_languageTag; }
    void setLanguageTag(const QString &tag);
    // Each piece: {field, text, separator}.
    QVariantList segments() const;

    // Both change the value and report it through `edited`; they return the piece to focus next.
    Q_INVOKABLE int step(int index, int delta);
    Q_INVOKABLE int typeDigit(int index, int digit);
    // Leaving a piece ends the digits typed into it.
    Q_INVOKABLE void finishTyping();

signals:
    void valueChanged();
    void segmentsChanged();
    // Only for changes made by the user, never for a value set from outside.
    void edited(double value);

private:
    void rebuild();
    void change(Instant instant);

    double m_value = 0;
    QString m_languageTag = QStringLiteral("en");
    QList<DateTimeFields::Segment> m_segments;
    int m_typingIndex = -1;
    QString m_typed;
};

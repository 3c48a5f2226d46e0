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
    Q_PROPERTY(int typingIndex READ typingIndex NOTIFY typingChanged)
    Q_PROPERTY(QString typedYear READ typedYear NOTIFY typingChanged)

public:
    explicit DateTimeFieldModel(QObject *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double seconds);
    QString languageTag() const { return m_languageTag; }
    void setLanguageTag(const QString &tag);
    // Each piece: {field, text, separator, samples}; samples are every text the piece can
    // show at its widest, so the field keeps one width whatever the value.
    QVariantList segments() const;
    // The piece receiving digits, -1 between pieces.
    int typingIndex() const { return m_typingIndex; }
    // The digits of a year typed so far: shown in its place until all four are in.
    QString typedYear() const;

    // Both change the value and report it through `edited`; they return the piece to focus next.
    Q_INVOKABLE int step(int index, int delta);
    Q_INVOKABLE int typeDigit(int index, int digit);
    // A letter typed into the day period chooses the period it names.
    Q_INVOKABLE int typeText(int index, const QString &text);
    // Leaving a piece ends the digits typed into it.
    Q_INVOKABLE void finishTyping();

signals:
    void valueChanged();
    void segmentsChanged();
    void typingChanged();
    // Only for changes made by the user, never for a value set from outside.
    void edited(double value);

private:
    void rebuild();
    void change(Instant instant);
    bool twelveHourClock() const;
    QStringList samples(DateTimeFields::Field field) const;

    double m_value = 0;
    QString m_languageTag = QStringLiteral("en");
    QList<DateTimeFields::Segment> m_segments;
    int m_typingIndex = -1;
    QString m_typed;
};

#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class NoteLanguage;
class QJSEngine;
class QQmlEngine;
#include <unicode/locid.h>
U_NAMESPACE_BEGIN
class NumberFormat;
U_NAMESPACE_END

// The language's formatting for the views, in types QML can pass (instants as seconds since
// 1970): dates, deadline labels, percentages and "%@" texts, and the language choice itself.
// Texts come from qsTr(). The engine's re-wording refreshes only bindings that translate, so a
// binding calling these reads `current` as well, and is worded again when the language changes.
class Wording : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY changed)
    Q_PROPERTY(QString current READ current NOTIFY changed)
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)

public:
    explicit Wording(NoteLanguage &language, QObject *parent = nullptr);
    ~Wording() override;

    // One per engine, over the language its translator serves.
    static Wording *create(QQmlEngine *engine, QJSEngine *);

    QString selection() const;
    void setSelection(const QString &rawValue);
    QString current() const;
    // Every language choice in menu order: {raw, nativeName}.
    QVariantList choices() const;

    // `text` (already translated) with every "%@" replaced by `argument`.
    Q_INVOKABLE static QString format(const QString &text, const QString &argument);
    Q_INVOKABLE QString date(double seconds, bool time) const;
    Q_INVOKABLE QString deadline(double dueSeconds, double nowSeconds) const;
    // Whether a deadline is close enough to be shown as a warning.
    Q_INVOKABLE static bool dueSoon(double dueSeconds, double nowSeconds);
    // A fraction as a whole percentage, written the way the chosen locale writes it.
    Q_INVOKABLE QString percent(double fraction) const;

signals:
    void changed();

private:
    NoteLanguage &m_language;
    mutable std::unique_ptr<icu::NumberFormat> m_percent;
    mutable icu::Locale m_percentLocale;
};

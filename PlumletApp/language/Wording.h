#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class NoteLanguage;
#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class NumberFormat;
U_NAMESPACE_END

// What the views need from the language object, in types QML can pass: instants as
// seconds since 1970. Bindings reach it through NoteView.words, whose change signal makes
// them re-read every text when the language changes.
class Wording : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Wording belongs to NoteView")
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY changed)
    Q_PROPERTY(QString current READ current NOTIFY changed)
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)

public:
    explicit Wording(NoteLanguage &language, QObject *parent = nullptr);
    ~Wording() override;

    QString selection() const;
    void setSelection(const QString &rawValue);
    QString current() const;
    // Every language choice in menu order: {raw, nativeName}.
    QVariantList choices() const;

    Q_INVOKABLE QString t(const QString &key) const;
    Q_INVOKABLE QString format(const QString &key, const QString &argument) const;
    Q_INVOKABLE QString date(double seconds, bool time) const;
    Q_INVOKABLE QString deadline(double dueSeconds, double nowSeconds) const;
    // A fraction as a whole percentage, written the way the chosen locale writes it.
    Q_INVOKABLE QString percent(double fraction) const;

    NoteLanguage &language() const { return m_language; }

signals:
    void changed();

private:
    void rebuildPercentFormat();

    NoteLanguage &m_language;
    std::unique_ptr<icu::NumberFormat> m_percent;
};

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>

class NoteLanguage;

// The alert a failed change raises: one line in the display language until dismissed.
// Every change the board asks of the store runs through attempt(), so a failure lands here.
class ErrorAlertModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to NoteView")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit ErrorAlertModel(NoteLanguage &language, QObject *parent = nullptr);

    QString text() const { return m_text; }
    Q_INVOKABLE void dismiss();
    void report(const std::exception &error);

    // Runs a change; on failure shows why and answers false.
    template<typename Operation>
    bool attempt(Operation operation)
    {
        try {
            operation();
        } catch (const std::exception &error) {
            report(error);
            return false;
        }
        return true;
    }

signals:
    void textChanged();

private:
    NoteLanguage &m_language;
    QString m_text;
};

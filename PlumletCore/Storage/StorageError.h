#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Every way a store operation can fail. `description()` is the raw Chinese wording; the
// views show their own translated message for each case instead.
class StorageError : public std::exception {
public:
    enum class Case { read, write, emptyText, missingItem, unsupportedVersion, duplicateID };

    static StorageError read(const QString &payload);
    static StorageError write(const QString &payload);
    static StorageError emptyText();
    static StorageError missingItem();
    static StorageError unsupportedVersion();
    static StorageError duplicateID();

    Case kind() const { return m_kind; }
    // The underlying failure's description for `read` and `write`; empty otherwise.
    QString payload() const { return m_payload; }
    QString description() const;
    const char *what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const StorageError &a, const StorageError &b)
    {
        return a.m_kind == b.m_kind && a.m_payload == b.m_payload;
    }

private:
    StorageError(Case kind, const QString &payload);

    Case m_kind;
    QString m_payload;
    QByteArray m_what;
};

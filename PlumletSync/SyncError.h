#pragma once

// Why a sync, a setup or an exchange failed, in one line for the user. Never holds a secret.
#include <QString>
#include <stdexcept>

class SyncError : public std::runtime_error {
public:
    explicit SyncError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A sync that would delete more than half of the tasks on one side: it runs only when the
// user confirms.
class SyncNeedsForce : public SyncError {
public:
    using SyncError::SyncError;
};

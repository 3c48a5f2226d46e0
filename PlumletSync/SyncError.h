#pragma once

// Why a sync, a setup or an exchange failed, in one line for the user, worded in whichever
// language shows it (see WordedError). Never holds a secret.
#include "Language/WordedError.h"

class SyncError : public WordedError {
public:
    using WordedError::WordedError;

    // The line in English, as the log writes it.
    QString message() const { return QString::fromUtf8(what()); }
};

// A sync that would delete more than half of the tasks on one side: it runs only when the
// user confirms.
class SyncNeedsForce : public SyncError {
public:
    SyncNeedsForce(int localDeletes, int localCount, int remoteDeletes, int remoteCount);
};

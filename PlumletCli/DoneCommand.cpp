/*
 * Forwards to runSetCompleted, with true choosing completion over reopening.
 */
#include "CommandSupport.h"
#include "Commands.h"

int runDone(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return runSetCompleted(QStringLiteral("done"), true, arguments, out, err);
}

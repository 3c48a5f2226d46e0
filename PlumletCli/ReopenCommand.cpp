/*
 * Passes false to runSetCompleted, which does all the work.
 */
#include "CommandSupport.h"
#include "Commands.h"

int runReopen(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return runSetCompleted(QStringLiteral("reopen"), false, arguments, out, err);
}

/*
 * Words the refusal of a mass deletion; the text names %2 before %1, but the arguments go in
 * numerical order.
 */
#include "SyncError.h"

SyncNeedsForce::SyncNeedsForce(int localDeletes, int localCount, int remoteDeletes, int remoteCount)
    : SyncError(QStringLiteral("此次同步将删除本机 %2 项待办中的 %1 项，以及服务器上 %4 项中的 %3 项；"
                               "如果这正是你想要的，请加上 --force 再运行"),
                {QString::number(localDeletes), QString::number(localCount), QString::number(remoteDeletes),
                 QString::number(remoteCount)})
{
}

/*
 * Reads the environment afresh at each call and opens a settings store named to match, which the
 * caller owns.
 */
#include "AppSettings.h"

#include <QtGlobal>

bool isPreviewMode()
{
    return qEnvironmentVariableIsSet("PLUMLET_DATA_DIR");
}

std::unique_ptr<QSettings> openAppSettings()
{
    const QString application = isPreviewMode() ? QStringLiteral("Plumlet.Preview") : QStringLiteral("Plumlet");
    return std::make_unique<QSettings>(QStringLiteral("Plumlet"), application);
}

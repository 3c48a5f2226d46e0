#include "look/BrandImage.h"

#include <QDir>
#include <QFile>

namespace {

QString findBrandImage()
{
    const QString builtIn = QStringLiteral(":/brand/brand.png");
    if (QFile::exists(builtIn))
        return builtIn;
    const QString local = QDir::current().filePath(QStringLiteral("design/brand/brand.png"));
    if (QFile::exists(local))
        return local;
    return {};
}

} // namespace

QString BrandImage::path()
{
    static const QString found = findBrandImage();
    return found;
}

QUrl BrandImage::source()
{
    return path().isEmpty() ? QUrl() : QUrl(QStringLiteral("image://brand/mark"));
}

#include "look/BrandImage.h"

#include <QDir>
#include <QImageReader>

namespace {

QUrl findBrandImage()
{
    if (QImageReader(QStringLiteral(":/brand/brand.png")).canRead())
        return QUrl(QStringLiteral("qrc:/brand/brand.png"));
    const QString local = QDir::current().filePath(QStringLiteral("design/brand/brand.png"));
    if (QImageReader(local).canRead())
        return QUrl::fromLocalFile(local);
    return {};
}

} // namespace

QUrl BrandImage::source()
{
    static const QUrl url = findBrandImage();
    return url;
}

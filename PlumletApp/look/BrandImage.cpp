#include "look/BrandImage.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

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

QString BrandImage::pathFor(const QSize &requested)
{
    static const QString small = QStringLiteral(":/brand/brand-80.png");
    static const QSize smallSize = [] {
        // Read as PNG by Qt's own reader, as the provider does: no format plugin is asked.
        QImageReader reader(small, "png");
        reader.setAutoDetectImageFormat(false);
        return reader.size();
    }();
    const bool fits = requested.isValid() && !requested.isEmpty() && smallSize.isValid()
        && requested.width() <= smallSize.width() && requested.height() <= smallSize.height();
    return fits && path() == QStringLiteral(":/brand/brand.png") ? small : path();
}

QUrl BrandImage::source()
{
    return path().isEmpty() ? QUrl() : QUrl(QStringLiteral("image://brand/mark"));
}

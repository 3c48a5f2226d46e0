#include "look/BrandImageProvider.h"

#include "look/BrandImage.h"

#include <QImageReader>

BrandImageProvider::BrandImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage BrandImageProvider::requestImage(const QString &, QSize *size, const QSize &requestedSize)
{
    // A named format the reader does not detect is read by Qt's own PNG reader, without
    // loading every image format plugin to ask whether one of them reads PNG.
    QImageReader reader(BrandImage::pathFor(requestedSize), "png");
    reader.setAutoDetectImageFormat(false);
    const QSize original = reader.size();
    if (original.isValid() && requestedSize.isValid() && !requestedSize.isEmpty())
        reader.setScaledSize(original.scaled(requestedSize, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (size)
        *size = image.size();
    return image;
}

/*
 * Renders an SVG icon from the resources in the colour named by the image id, "name/colour", where
 * the colour is hex digits without "#". "bell/80FF0000" asks for bell.svg in half-transparent red.
 */
#include "look/SymbolImageProvider.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int fallbackSide = 64;

} // namespace

SymbolImageProvider::SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage SymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    const QString name = id.left(slash);
    const QColor colour(QLatin1Char('#') + id.mid(slash + 1));

    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    // Each side falls back on its own: a request of 24×0 gives 24×64.
    QSize side(requestedSize.width() > 0 ? requestedSize.width() : fallbackSide,
               requestedSize.height() > 0 ? requestedSize.height() : fallbackSide);
    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without a name before the slash, or without such an icon, the image stays transparent.
    if (slash > 0 && file.open(QIODevice::ReadOnly)) {
        QByteArray svg = file.readAll();
        // The SVG text gets the colour without its alpha, which the painter's opacity applies
        // instead.
        svg.replace("currentColor", colour.name(QColor::HexRgb).toLatin1());
        QSvgRenderer renderer(svg);
        QPainter painter(&image);
        painter.setOpacity(colour.alphaF());
        renderer.render(&painter);
    }
    if (size)
        *size = image.size();
    return image;
}

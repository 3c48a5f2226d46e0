/*
 * Finds the brand picture once and derives the rest from that path: which file to decode for a
 * given size, and whether QML gets a URL at all.
 */
#include "look/BrandImage.h"

#include <QDir>
#include <QFile>

namespace {

const QString builtIn = QStringLiteral(":/brand/brand.png");
// A copy of the built-in picture scaled to this many pixels a side, for small marks.
const QString builtInSmall = QStringLiteral(":/brand/brand-80.png");
constexpr int smallSide = 80;

QString findBrandImage()
{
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
    // Both sides must fit: 80×80 may use the small copy, 80×81 may not. A missing or empty size
    // counts as a request for the full picture.
    const bool fits = requested.isValid() && !requested.isEmpty() && requested.width() <= smallSide
        && requested.height() <= smallSide;
    return fits && path() == builtIn ? builtInSmall : path();
}

QUrl BrandImage::source()
{
    return path().isEmpty() ? QUrl() : QUrl(QStringLiteral("image://brand/mark"));
}

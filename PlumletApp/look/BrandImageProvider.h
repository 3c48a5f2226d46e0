#pragma once

#include <QQuickImageProvider>

// The brand picture for QML ("image://brand/mark"), read as PNG at the size asked for, its
// proportions kept; a null image when there is none or it cannot be read.
class BrandImageProvider : public QQuickImageProvider {
public:
    BrandImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

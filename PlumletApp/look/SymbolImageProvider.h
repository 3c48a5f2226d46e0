#pragma once

#include <QQuickImageProvider>

// Our own symbol icons, tinted on request: "image://symbol/<name>/<colour>" draws
// icons/<name>.svg with every "currentColor" replaced by the colour (QML's "#rrggbb" or
// "#aarrggbb", without the "#").
class SymbolImageProvider : public QQuickImageProvider {
public:
    SymbolImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A rounded rectangle painted with a gradient from the top-leading to the bottom-trailing
// corner through evenly spaced colours: filled, or only outlined inside its edge when
// outlineWidth is above 0. Qt Quick's own rectangles have neither diagonal gradients nor
// gradient borders.
class DiagonalGradient : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY lookChanged)
    Q_PROPERTY(qreal outlineWidth MEMBER m_outlineWidth NOTIFY lookChanged)
    Q_PROPERTY(QList<QColor> colors MEMBER m_colors NOTIFY lookChanged)

public:
    explicit DiagonalGradient(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void lookChanged();

private:
    qreal m_radius = 0;
    qreal m_outlineWidth = 0;
    QList<QColor> m_colors;
};

/*
 * Paints the rounded rectangle with one gradient, used either as the brush or as the pen.
 */
#include "look/DiagonalGradient.h"

#include <QPainter>

DiagonalGradient::DiagonalGradient(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    // The properties are bound straight to members and have no setters that could ask for a
    // repaint, so their shared signal does it.
    connect(this, &DiagonalGradient::lookChanged, this, [this] { update(); });
}

void DiagonalGradient::paint(QPainter *painter)
{
    if (m_colors.isEmpty())
        return;
    // A pen is centred on its path: an outline of 4 moves the box in by 2 and stays within the
    // item.
    const qreal inset = m_outlineWidth / 2;
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    const qsizetype last = m_colors.size() - 1;
    // Three colours land at 0, 0.5 and 1; a single one goes to 0, which avoids dividing by zero.
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(last == 0 ? 0 : qreal(i) / qreal(last), m_colors[i]);

    painter->setRenderHint(QPainter::Antialiasing);
    if (m_outlineWidth > 0) {
        painter->setPen(QPen(QBrush(gradient), m_outlineWidth));
        painter->setBrush(Qt::NoBrush);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
    }
    // At most half the shorter side: a radius of 50 on a box 40 high becomes 20.
    const qreal radius = qMin(m_radius, qMin(box.width(), box.height()) / 2);
    painter->drawRoundedRect(box, radius, radius);
}

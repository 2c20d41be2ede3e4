/*
 * Draws a label that never forces its window wider. Its size hints ask for the whole text but
 * accept as little as the least width. Painting cuts the text to the contents rectangle and keeps
 * the tooltip in step with whether the text was cut.
 */
#include "platform/ElidedLabel.h"

#include <QPainter>
#include <algorithm>

namespace platform {

ElidedLabel::ElidedLabel(QWidget* parent, int leastWidth, Qt::TextElideMode cut)
    : QLabel(parent), m_LeastWidth(leastWidth), m_Cut(cut)
{
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The minimum width is never below the margins and frame, so a least width of 0 still leaves
    // room to draw the frame.
    const int frame = contentsMargins().left() + contentsMargins().right() + 2 * frameWidth();
    return {std::max(m_LeastWidth, frame), QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const
{
    const QSize whole = QLabel::sizeHint();
    return {std::max(m_LeastWidth, whole.width()), whole.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), m_Cut, room.width());
    // The tip holds the whole text exactly while the label shows it cut.
    setToolTip(shown == text() ? QString() : text());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace platform

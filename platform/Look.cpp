#include "platform/Look.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "platform/LazyIconStyle.h"

namespace platform {

namespace {

// The tick, the dot and the box of check boxes and option buttons are drawn here: a white box or ring with a
// dark edge reads on every ground the windows use, the light grey of a plain window as well as a dark gradient,
// where Fusion's light grey ring all but vanishes on the first. The mark inside it tells the states apart. A
// disabled one is greyed but keeps its mark.
class LookStyle : public LazyIconStyle {
public:
    LookStyle() : LazyIconStyle(QStyleFactory::create("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
            LazyIconStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool enabled = option->state & State_Enabled;
        const bool hover = enabled && (option->state & State_MouseOver);
        const QColor edge = !enabled ? QColor(150, 150, 150) : hover ? QColor(40, 100, 200) : QColor(30, 40, 60);
        const QColor fill = enabled ? QColor(Qt::white) : QColor(228, 228, 228);
        const QColor mark = enabled ? QColor(20, 30, 50) : QColor(120, 120, 120);
        const int side = std::min(option->rect.width(), option->rect.height());
        const QRectF box(option->rect.x() + (option->rect.width() - side) / 2.0 + 0.75,
                         option->rect.y() + (option->rect.height() - side) / 2.0 + 0.75, side - 1.5, side - 1.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(edge, 1.5));
        painter->setBrush(fill);
        if (element == PE_IndicatorRadioButton) {
            painter->drawEllipse(box);
            if (option->state & State_On) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(mark);
                const double r = box.width() * 0.27;
                painter->drawEllipse(box.center(), r, r);
            }
        } else {
            painter->drawRoundedRect(box, 2, 2);
            const double w = box.width(), h = box.height();
            painter->setPen(QPen(mark, std::max(2.0, w / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            if (option->state & State_NoChange) {
                painter->drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                                  QPointF(box.right() - w * 0.25, box.center().y()));
            } else if (option->state & State_On) {
                QPainterPath tick;
                tick.moveTo(box.left() + w * 0.22, box.top() + h * 0.52);
                tick.lineTo(box.left() + w * 0.42, box.top() + h * 0.74);
                tick.lineTo(box.left() + w * 0.80, box.top() + h * 0.26);
                painter->drawPath(tick);
            }
        }
        painter->restore();
    }
};

}  // namespace

QPalette LookPalette(const QStyle& style)
{
    QPalette pal = style.standardPalette();
    // Disabled words grey enough that a disabled button or menu item plainly differs from one that can be
    // used, and dark enough to read at 3:1 on the light grey of a disabled button, the window and a menu.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    pal.setColor(QPalette::Disabled, QPalette::Button, QColor(228, 228, 228));
    // Fusion's own blue, darkened until white words on it read easily; the same whether or not the window
    // holding the selection is the active one.
    const QColor selection(38, 110, 156);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, selection);
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return pal;
}

QStyle* NewLookStyle() { return new LookStyle; }

void ApplyLook()
{
    if (!qApp)
        return;
    QStyle* style = NewLookStyle();
    QApplication::setStyle(style);
    QApplication::setPalette(LookPalette(*style));
}

}  // namespace platform

#include "platform/Look.h"

#include <QApplication>
#include <QStyleFactory>

#include "platform/LazyIconStyle.h"

namespace platform {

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

void ApplyLook(QStyle* style)
{
    if (!qApp) {
        delete style;
        return;
    }
    if (!style)
        style = new LazyIconStyle(QStyleFactory::create("Fusion"));
    QApplication::setStyle(style);
    QApplication::setPalette(LookPalette(*style));
}

}  // namespace platform

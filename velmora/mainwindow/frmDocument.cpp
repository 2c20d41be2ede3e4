/*
 * A child window that holds one rich-text box inset 100 twips from its edges, with wrapping
 * narrower still, laid out again on every resize.
 */
#include "velmora/mainwindow/frmDocument.h"

#include <QTextEdit>
#include <algorithm>

#include "platform/Twips.h"

frmDocument::frmDocument()
{
    setObjectName("frmDocument");
    resize(400, 300);
    rtfText = new QTextEdit(this);
    rtfText->setObjectName("rtfText");
    Form_Resize();
}

// The sizes clamp at 0 when the window is under 200 twips, and the wrap width is held at 1 pixel
// or more, so a tiny window never gives a negative size.
void frmDocument::Form_Resize()
{
    using platform::TwipsToPixels;
    const int margin = TwipsToPixels(100);
    const int w = std::max(0, width() - TwipsToPixels(200));
    const int h = std::max(0, height() - TwipsToPixels(200));
    rtfText->setGeometry(margin, margin, w, h);
    // The right margin: text wraps 400 twips before the box's edge.
    rtfText->setLineWrapMode(QTextEdit::FixedPixelWidth);
    rtfText->setLineWrapColumnOrWidth(std::max(1, w - TwipsToPixels(400)));
}

void frmDocument::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

#include "velmora/common/Theme.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace theme {

namespace {

// Indicators are drawn by the sheet, not the platform style: the platform's light grey tick on a white box
// vanishes on a bright gradient. An empty box or button is white with a dark edge; a chosen button carries a
// dark dot and a chosen box is filled dark (framed white on a dark gradient), so the two differ at a glance on
// any background.
constexpr char kSheet[] = R"(
*[vtGradient="true"] QLabel,
*[vtGradient="true"] QCheckBox,
*[vtGradient="true"] QRadioButton { color: white; }
*[vtGradient="true"] QGroupBox {
    color: white; font-weight: bold;
    border: 1px solid rgba(255, 255, 255, 110); border-radius: 5px;
    margin-top: 9px; padding-top: 4px;
}
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }
*[vtGradient="true"] QScrollArea,
*[vtGradient="true"] QScrollArea > QWidget#qt_scrollarea_viewport,
*[vtGradient="true"] QScrollArea > QWidget#qt_scrollarea_viewport > QWidget { background: transparent; }
*[vtGradient="true"] QGroupBox QLabel,
*[vtGradient="true"] QGroupBox QCheckBox,
*[vtGradient="true"] QGroupBox QRadioButton { font-weight: normal; }
QCheckBox::indicator, QRadioButton::indicator {
    width: 13px; height: 13px;
    border: 2px solid rgb(30, 40, 60); background: white;
}
QCheckBox::indicator { border-radius: 2px; }
QRadioButton::indicator { border-radius: 8px; }
QCheckBox::indicator:checked {
    background: rgb(20, 30, 50);
    border: 2px solid rgb(20, 30, 50);
}
QRadioButton::indicator:checked {
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
        stop:0 rgb(20, 30, 50), stop:0.45 rgb(20, 30, 50), stop:0.6 white, stop:1 white);
}
*[vtGradient="true"] QCheckBox::indicator:checked { border-color: white; }
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: rgb(140, 140, 140); }
QCheckBox::indicator:checked:disabled { background: rgb(140, 140, 140); }
QTableView {
    background: white; color: black; gridline-color: rgb(150, 150, 150);
    selection-background-color: rgb(30, 80, 170); selection-color: white;
}
QHeaderView::section {
    background: rgb(225, 228, 235); color: black;
    border: 0; border-right: 1px solid rgb(150, 150, 150); border-bottom: 1px solid rgb(150, 150, 150);
    padding: 2px 4px;
}
QLabel[vtRole="title"] { font-size: 20px; font-weight: bold; }
QLabel[vtRole="link"] { text-decoration: underline; }
*[vtGradient="true"] QLabel[vtRole="link"] { color: rgb(255, 230, 140); }
QLabel[vtRole="fine"] { font-size: 10px; }
*[vtGradient="true"] QLabel[vtRole="fine"] { color: rgb(230, 235, 245); }
QPushButton[vtRole="mode"] {
    border: 1px solid rgba(255, 255, 255, 40); border-radius: 12px; background: transparent;
}
QPushButton[vtRole="mode"]:hover { border: 2px solid rgb(244, 196, 48); }
QPushButton[vtRole="mode"]:pressed { background: rgba(0, 0, 0, 60); }
)";

// A property selector is matched when a widget is polished; a mark set later needs a fresh polish.
void Repolish(QWidget* w)
{
    QStyle* style = w->style();
    style->unpolish(w);
    style->polish(w);
    for (QWidget* child : w->findChildren<QWidget*>()) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
}

}  // namespace

const char* StyleSheet() { return kSheet; }

void Apply()
{
    if (qApp)
        qApp->setStyleSheet(QString::fromLatin1(kSheet));
}

void MarkGradientWindow(QWidget* window, bool dark)
{
    if (!window)
        return;
    const QVariant mark = window->property("vtGradient");
    if (mark.isValid() && mark.toBool() == dark) {
        window->ensurePolished();
        return;
    }
    window->setProperty("vtGradient", dark);
    // Polished now, once and for all: the first show would polish it again and put back a palette
    // without the gradient picture laid on it afterwards.
    window->ensurePolished();
    Repolish(window);
}

void SetRole(QWidget* w, TextRole role)
{
    static const char* const names[] = {"title", "link", "fine", "mode"};
    w->setProperty("vtRole", QString::fromLatin1(names[static_cast<int>(role)]));
    Repolish(w);
}

}  // namespace theme

#include "velmora/common/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace theme {

namespace {

// What a widget's words are drawn on decides their colour, through the property "vtTone": "light" words on a
// dark gradient or a dark panel, "dark" words on a light surface (a tab page, a list) inside a dark gradient
// window, "plate" words on a dark backing of their own where they run over both ends of a gradient. Words in a
// window that wears no dark gradient carry no tone and keep the platform's colours; so do words a window
// colours itself. The tone is decided per widget, never by a rule that reaches into whatever window a gradient
// window happens to open.
constexpr char kSheet[] = R"(
QLabel[vtTone="light"], QCheckBox[vtTone="light"], QRadioButton[vtTone="light"] { color: white; }
QLabel[vtTone="light"]:disabled, QCheckBox[vtTone="light"]:disabled,
QRadioButton[vtTone="light"]:disabled { color: rgb(170, 180, 195); }
QLabel[vtTone="dark"], QCheckBox[vtTone="dark"], QRadioButton[vtTone="dark"] { color: black; }
QLabel[vtTone="dark"]:disabled, QCheckBox[vtTone="dark"]:disabled,
QRadioButton[vtTone="dark"]:disabled { color: rgb(128, 128, 128); }
QGroupBox[vtTone="light"], QGroupBox[vtTone="dark"], QGroupBox[vtTone="plate"] {
    font-weight: bold; border-radius: 5px; margin-top: 9px; padding-top: 4px;
}
QGroupBox[vtTone="light"], QGroupBox[vtTone="plate"] { color: white; border: 1px solid rgba(255, 255, 255, 110); }
QGroupBox[vtTone="dark"] { color: black; border: 1px solid rgb(120, 125, 135); }
QGroupBox[vtTone="light"]:disabled, QGroupBox[vtTone="plate"]:disabled { color: rgb(170, 180, 195); }
QGroupBox[vtTone="dark"]:disabled { color: rgb(128, 128, 128); }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }
QLabel[vtTone="plate"], QCheckBox[vtTone="plate"], QRadioButton[vtTone="plate"] {
    color: white; background: rgba(8, 24, 64, 150); border-radius: 3px;
}
QLabel[vtTone="plate"] { padding: 0 3px; }
QLabel[vtTone="plate"]:disabled, QCheckBox[vtTone="plate"]:disabled,
QRadioButton[vtTone="plate"]:disabled { color: rgb(170, 180, 195); }
QGroupBox[vtTone="plate"]::title { background: rgba(8, 24, 64, 150); border-radius: 3px; }
QScrollArea[vtTone="light"],
QScrollArea[vtTone="light"] > QWidget#qt_scrollarea_viewport,
QScrollArea[vtTone="light"] > QWidget#qt_scrollarea_viewport > QWidget { background: transparent; }
QGroupBox[vtTone] QLabel, QGroupBox[vtTone] QCheckBox, QGroupBox[vtTone] QRadioButton { font-weight: normal; }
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
QLabel[vtRole="link"][vtTone="light"] { color: rgb(255, 230, 140); }
QLabel[vtRole="fine"] { font-size: 10px; }
QLabel[vtRole="fine"][vtTone="light"] { color: rgb(230, 235, 245); }
QPushButton[vtRole="mode"] {
    border: 1px solid rgba(255, 255, 255, 40); border-radius: 12px; background: transparent;
}
QPushButton[vtRole="mode"]:hover { border: 2px solid rgb(244, 196, 48); }
QPushButton[vtRole="mode"]:pressed { background: rgba(0, 0, 0, 60); }
)";

double Luminance(QColor c)
{
    const auto lin = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast words need to be read easily (the common accessibility guideline asks 4.5:1), with a little to
// spare so rounding never drops below it.
constexpr double kReadable = 4.6;

bool IsDark(QColor c) { return Luminance(c) < 0.18; }

// The tick, the dot and the box of check boxes and option buttons are drawn here: a white box or ring with a
// dark edge reads on every background the windows use, and the mark inside it tells the states apart. A
// disabled one is greyed but keeps its mark.
class VelmoraStyle : public QProxyStyle {
public:
    VelmoraStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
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

// Plate: light words on a dark backing of their own, for words that run over both ends of a gradient, where
// neither light nor dark words alone can be read along their whole length.
enum class Tone { None, Light, Dark, Plate };

// The tone of words on a surface of this colour.
Tone ToneOn(QColor surface) { return IsDark(surface) ? Tone::Light : Tone::Dark; }

// Words straight on a gradient: light where the picture under them is dark, dark where it is light (a
// gradient from navy to sky blue carries both). Sampled from the picture the window wears; until it wears one,
// light, and decided again once the picture is laid and the widget placed.
Tone ToneOnGradient(const QWidget* w, const QWidget* owner)
{
    const QImage picture = owner->palette().brush(QPalette::Window).textureImage();
    if (picture.isNull())
        return Tone::Light;
    // Only the strip the words take counts: a group box's title along its top edge, a caption from its start.
    const QFontMetrics fm = w->fontMetrics();
    QString text;
    int lead = 0;
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title(), lead = 12;
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text(), lead = 22;
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    const int width = std::clamp(lead + fm.horizontalAdvance(text) + 4, 4, std::max(4, w->width()));
    const int height = std::clamp(fm.height() + 4, 4, std::max(4, w->height()));
    const QPoint at = w->mapTo(owner, QPoint(0, qobject_cast<const QGroupBox*>(w) ? 0 : (w->height() - height) / 2));
    double darkest = 1, lightest = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 3; ++j) {
            const int x = std::max(0, at.x() + (2 * i + 1) * width / 24) % picture.width();
            const int y = std::max(0, at.y() + (2 * j + 1) * height / 6) % picture.height();
            const double l = Luminance(QColor(picture.pixel(x, y)));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    // Words that run from the navy end into the light one take the colour that reads best where it reads
    // worst: white is weakest on the lightest part under them, black on the darkest.
    const double whiteAtWorst = 1.05 / (lightest + 0.05), blackAtWorst = (darkest + 0.05) / 0.05;
    if (std::max(whiteAtWorst, blackAtWorst) < kReadable)
        return Tone::Plate;
    return whiteAtWorst >= blackAtWorst ? Tone::Light : Tone::Dark;
}

bool IsOptionButton(const QObject* o)
{
    return qobject_cast<const QCheckBox*>(o) || qobject_cast<const QRadioButton*>(o);
}

// A row of check boxes or option buttons wears plates all alike: when one of them needs a plate, all of the
// row do, so a column of options does not alternate between plated and plain.
Tone ToneOfOptionRow(const QWidget* w, const QWidget* owner)
{
    const Tone own = ToneOnGradient(w, owner);
    if (own == Tone::Plate || !IsOptionButton(w) || !w->parentWidget())
        return own;
    for (const QObject* o : w->parentWidget()->children())
        if (o != w && IsOptionButton(o) && !static_cast<const QWidget*>(o)->isHidden() &&
            ToneOnGradient(static_cast<const QWidget*>(o), owner) == Tone::Plate)
            return Tone::Plate;
    return own;
}

// Walks out from the widget to the first gradient-marked widget of its own window. The first surface met on
// the way (a tab page, a list, a panel filled with a plain colour) is what the words sit on; with none, they
// sit on the gradient itself. A bright gradient keeps the platform's dark words.
Tone ToneOf(const QWidget* w)
{
    if (w->property("vtOwnInk").toBool())
        return Tone::None;
    Tone surface = Tone::None;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QVariant mark = p->property("vtGradient");
        if (mark.isValid()) {
            if (!mark.toBool())
                return Tone::None;
            return surface != Tone::None ? surface : ToneOfOptionRow(w, p);
        }
        if (p->isWindow())
            return Tone::None;
        if (surface != Tone::None)
            continue;
        if (p->inherits("QTabWidget")) {
            surface = ToneOn(p->palette().color(QPalette::Button));
        } else if (auto* view = qobject_cast<const QAbstractItemView*>(p)) {
            surface = ToneOn(view->palette().color(QPalette::Base));
        } else if (p->autoFillBackground() && p->testAttribute(Qt::WA_SetPalette) &&
                   p->palette().brush(QPalette::Window).textureImage().isNull()) {
            // Only a panel given a colour of its own: a scroll area's viewport fills with the colour it inherits,
            // which is the window's plain colour until the gradient picture is laid on it.
            surface = ToneOn(p->palette().color(QPalette::Window));
        }
    }
    return Tone::None;
}

bool TakesTone(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QScrollArea*>(w);
}

// Sets the widget's tone; true when it changed. A widget whose window gave it a text colour of its own before
// the theme first saw it keeps that colour.
bool SetTone(QWidget* w)
{
    if (!TakesTone(w))
        return false;
    if (!w->property("vtSeen").toBool()) {
        w->setProperty("vtSeen", true);
        if (w->testAttribute(Qt::WA_SetPalette) && w->palette().isBrushSet(QPalette::Active, QPalette::WindowText))
            w->setProperty("vtOwnInk", true);
    }
    static const char* const names[] = {"", "light", "dark", "plate"};
    const Tone tone = ToneOf(w);
    const QVariant now = w->property("vtTone");
    const QString wanted = QString::fromLatin1(names[static_cast<int>(tone)]);
    if (now.toString() == wanted && now.isValid() == (tone != Tone::None))
        return false;
    w->setProperty("vtTone", tone == Tone::None ? QVariant() : QVariant(wanted));
    return true;
}

void Repolish(QWidget* w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

// Decides the widget's tone again and, when it changed, draws it anew.
void Retone(QWidget* w)
{
    if (SetTone(w))
        Repolish(w);
}

// Decides the tone of each widget as it is polished, and again when it moves to another parent.
class ToneWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish && o->isWidgetType()) {
            SetTone(static_cast<QWidget*>(o));
        } else if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && o->isWidgetType() &&
                   o->property("vtTone").isValid()) {
            // Moved along a gradient: the picture under it, and under the words it holds, may have turned from
            // dark to light.
            auto* w = static_cast<QWidget*>(o);
            Retone(w);
            RefreshTones(w);
            if (IsOptionButton(w) && w->parentWidget())
                for (QObject* sibling : w->parentWidget()->children())
                    if (sibling != w && IsOptionButton(sibling))
                        Retone(static_cast<QWidget*>(sibling));
        } else if (e->type() == QEvent::ParentChange && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->testAttribute(Qt::WA_WState_Polished)) {
                bool changed = SetTone(w);
                const QList<QWidget*> children = w->findChildren<QWidget*>();
                for (QWidget* child : children)
                    changed = SetTone(child) || changed;
                if (changed) {
                    Repolish(w);
                    for (QWidget* child : children)
                        Repolish(child);
                }
            }
        }
        return false;
    }
};

}  // namespace

const char* StyleSheet() { return kSheet; }

void Apply()
{
    if (!qApp)
        return;
    if (!qApp->property("vtThemed").toBool()) {
        qApp->setProperty("vtThemed", true);
        auto* style = new VelmoraStyle;
        QApplication::setStyle(style);
        // Disabled words grey enough that a disabled button plainly differs from one that can be pressed.
        QPalette pal = style->standardPalette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, QColor(150, 150, 150));
        pal.setColor(QPalette::Disabled, QPalette::Button, QColor(228, 228, 228));
        QApplication::setPalette(pal);
        qApp->installEventFilter(new ToneWatcher(qApp));
    }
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
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children)
        SetTone(child);
    Repolish(window);
    for (QWidget* child : children)
        Repolish(child);
}

void RefreshTones(QWidget* window)
{
    for (QWidget* child : window->findChildren<QWidget*>())
        Retone(child);
}

void SetRole(QWidget* w, TextRole role)
{
    static const char* const names[] = {"title", "link", "fine", "mode"};
    w->setProperty("vtRole", QString::fromLatin1(names[static_cast<int>(role)]));
    Repolish(w);
}

void KeepInk(QWidget* w)
{
    w->setProperty("vtSeen", true);
    w->setProperty("vtOwnInk", true);
    Retone(w);
}

QColor Readable(QColor ink, QColor background)
{
    if (Contrast(ink, background) >= kReadable)
        return ink;
    const bool darken = !IsDark(background);
    float h = 0, s = 0, l = 0, a = 0;
    ink.getHslF(&h, &s, &l, &a);
    for (int step = 0; step < 100; ++step) {
        l = std::clamp(l + (darken ? -0.01f : 0.01f), 0.0f, 1.0f);
        const QColor c = QColor::fromHslF(h, s, l, a);
        if (Contrast(c, background) >= kReadable || l <= 0.0f || l >= 1.0f)
            return c;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace theme

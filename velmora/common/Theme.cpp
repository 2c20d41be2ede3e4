#include "velmora/common/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/Look.h"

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

// The contrast of two luminances.
double Ratio(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

double Contrast(QColor a, QColor b) { return Ratio(Luminance(a), Luminance(b)); }

// The contrast words need to be read easily (the common accessibility guideline asks 4.5:1), with a little to
// spare so rounding never drops below it.
constexpr double kReadable = 4.6;

// Disabled words are drawn as dim as they can be while still reading at 3:1 on what lies behind them, with a
// little to spare for the parts of the gradient the samples miss.
constexpr double kDimmed = 3.4;

// The inks disabled words choose from, dimmest first: bluish greys for light words, greys for dark ones. Each
// widget takes the dimmest that still reads on the lightest (light ink) or darkest (dark ink) part behind it.
constexpr std::array<QRgb, 7> kDimLightInks = {0xff6e7682, 0xff838b97, 0xff9aa2ae, 0xffb0b8c4,
                                               0xffc6ceda, 0xffdde5f1, 0xffeef6ff};
constexpr std::array<QRgb, 7> kDimDarkInks = {0xff7c7c7c, 0xff656565, 0xff505050, 0xff3c3c3c,
                                              0xff292929, 0xff161616, 0xff000000};

bool IsDark(QColor c) { return Luminance(c) < 0.18; }

// Plate: light words on a dark backing of their own, for words that run over both ends of a gradient, where
// neither light nor dark words alone can be read along their whole length.
enum class Tone { None, Light, Dark, Plate };

// The tone of words on a surface of this colour.
Tone ToneOn(QColor surface) { return IsDark(surface) ? Tone::Light : Tone::Dark; }

// The luminances of the darkest and the lightest part of what lies behind a widget's words.
struct Behind {
    double darkest = 0, lightest = 0;
};

// What the words sit on, and so their colour: the tone, and, once it is known, what lies behind them.
struct Sight {
    Tone tone = Tone::None;
    std::optional<Behind> behind;
};

// The part of the window's gradient picture under the widget's words; nothing until the window wears one.
std::optional<Behind> GradientBehind(const QWidget* w, const QWidget* owner)
{
    const QImage picture = owner->palette().brush(QPalette::Window).textureImage();
    if (picture.isNull())
        return std::nullopt;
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
    Behind behind{1, 0};
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 3; ++j) {
            const int x = std::max(0, at.x() + (2 * i + 1) * width / 24) % picture.width();
            const int y = std::max(0, at.y() + (2 * j + 1) * height / 6) % picture.height();
            const double l = Luminance(QColor(picture.pixel(x, y)));
            behind.darkest = std::min(behind.darkest, l);
            behind.lightest = std::max(behind.lightest, l);
        }
    return behind;
}

// Words on a gradient with this behind them: light where the picture under them is dark, dark where it is light
// (a gradient from navy to sky blue carries both). Until the window wears its picture, light, and decided again
// once the picture is laid and the widget placed.
Sight ToneOver(const std::optional<Behind>& behind)
{
    if (!behind)
        return {Tone::Light, behind};
    // Words that run from the navy end into the light one take the colour that reads best where it reads
    // worst: white is weakest on the lightest part under them, black on the darkest.
    const double whiteAtWorst = 1.05 / (behind->lightest + 0.05), blackAtWorst = (behind->darkest + 0.05) / 0.05;
    if (std::max(whiteAtWorst, blackAtWorst) < kReadable)
        return {Tone::Plate, behind};
    return {whiteAtWorst >= blackAtWorst ? Tone::Light : Tone::Dark, behind};
}

// Words straight on a gradient.
Sight ToneOnGradient(const QWidget* w, const QWidget* owner) { return ToneOver(GradientBehind(w, owner)); }

// A surface of one plain colour behind the words.
Sight OnSurface(QColor surface)
{
    const double l = Luminance(surface);
    return {ToneOn(surface), Behind{l, l}};
}

bool IsOptionButton(const QObject* o)
{
    return qobject_cast<const QCheckBox*>(o) || qobject_cast<const QRadioButton*>(o);
}

bool IsListRow(const QObject* o) { return o->property("vtRole").toString() == QLatin1String("row"); }

// Whether two widgets of one panel are drawn alike: the check boxes and option buttons of a column, the rows of
// a list.
bool DrawnAlike(const QObject* a, const QObject* b)
{
    return (IsOptionButton(a) && IsOptionButton(b)) || (IsListRow(a) && IsListRow(b));
}

// The shown widgets of the panel drawn alike with `w`, not `w` itself.
QList<const QWidget*> AlikeBeside(const QWidget* w)
{
    QList<const QWidget*> alike;
    if (w->parentWidget())
        for (const QObject* o : w->parentWidget()->children())
            if (o != w && o->isWidgetType() && DrawnAlike(w, o) && !static_cast<const QWidget*>(o)->isHidden())
                alike << static_cast<const QWidget*>(o);
    return alike;
}

// A column of check boxes or option buttons wears plates all alike: when one of them needs a plate, all of the
// column do, so a column of options does not alternate between plated and plain. The rows of a list go further:
// they take one tone, the one their words read in along all of them, as if they were one block of words.
Sight ToneOfRow(const QWidget* w, const QWidget* owner)
{
    Sight own = ToneOnGradient(w, owner);
    const QList<const QWidget*> alike = AlikeBeside(w);
    if (IsListRow(w)) {
        for (const QWidget* row : alike) {
            const std::optional<Behind> behind = GradientBehind(row, owner);
            if (!behind || !own.behind)
                return own;
            own.behind->darkest = std::min(own.behind->darkest, behind->darkest);
            own.behind->lightest = std::max(own.behind->lightest, behind->lightest);
        }
        return ToneOver(own.behind);
    }
    if (own.tone == Tone::Plate)
        return own;
    for (const QWidget* option : alike)
        if (ToneOnGradient(option, owner).tone == Tone::Plate) {
            own.tone = Tone::Plate;
            return own;
        }
    return own;
}

// Walks out from the widget to the first gradient-marked widget of its own window. The first surface met on
// the way (a tab page, a list, a panel filled with a plain colour) is what the words sit on; with none, they
// sit on the gradient itself. A bright gradient keeps the platform's dark words, dimmed for what lies behind
// them when disabled.
Sight ToneOf(const QWidget* w)
{
    if (w->property("vtOwnInk").toBool())
        return {};
    std::optional<Sight> surface;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QVariant mark = p->property("vtGradient");
        if (mark.isValid()) {
            if (surface)
                return mark.toBool() ? *surface : Sight{};
            if (!mark.toBool())
                return {Tone::None, GradientBehind(w, p)};
            return ToneOfRow(w, p);
        }
        if (p->isWindow())
            return {};
        if (surface)
            continue;
        if (p->inherits("QTabWidget")) {
            surface = OnSurface(p->palette().color(QPalette::Button));
        } else if (auto* view = qobject_cast<const QAbstractItemView*>(p)) {
            surface = OnSurface(view->palette().color(QPalette::Base));
        } else if (p->autoFillBackground() && p->testAttribute(Qt::WA_SetPalette) &&
                   p->palette().brush(QPalette::Window).textureImage().isNull()) {
            // Only a panel given a colour of its own: a scroll area's viewport fills with the colour it inherits,
            // which is the window's plain colour until the gradient picture is laid on it.
            surface = OnSurface(p->palette().color(QPalette::Window));
        }
    }
    return {};
}

// The luminance behind words on a plate: the plate's dark backing laid over the lightest part of the gradient.
double UnderPlate(double lightest)
{
    const double ground = lightest <= 0.0031308 ? 12.92 * lightest : 1.055 * std::pow(lightest, 1 / 2.4) - 0.055;
    constexpr double alpha = 150 / 255.0;
    const auto mix = [&](int plate) { return std::clamp(alpha * plate / 255.0 + (1 - alpha) * ground, 0.0, 1.0); };
    return Luminance(QColor::fromRgbF(static_cast<float>(mix(8)), static_cast<float>(mix(24)),
                                      static_cast<float>(mix(64))));
}

// The ink of the widget's words when disabled, as the value of "vtDim": "l<i>" a light ink, "d<i>" a dark one
// (the index into the ink lists); empty while what lies behind is not known.
QString DimInk(const Sight& sight)
{
    if (!sight.behind)
        return {};
    const bool light = sight.tone == Tone::Light || sight.tone == Tone::Plate;
    const double behind = sight.tone == Tone::Plate ? UnderPlate(sight.behind->lightest)
                          : light                    ? sight.behind->lightest
                                                     : sight.behind->darkest;
    const auto& inks = light ? kDimLightInks : kDimDarkInks;
    const QChar kind = light ? 'l' : 'd';
    for (size_t i = 0; i < inks.size(); ++i) {
        const double l = Luminance(QColor(inks[i]));
        const bool onItsSide = light ? l > behind : l < behind;
        if (onItsSide && Ratio(l, behind) >= kDimmed)
            return QString("%1%2").arg(kind).arg(i);
    }
    return QString("%1%2").arg(kind).arg(inks.size() - 1);
}

bool TakesTone(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QScrollArea*>(w);
}

// Sets the widget's tone and the ink of its disabled words; true when either changed. A widget whose window
// gave it a text colour of its own before the theme first saw it keeps that colour.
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
    const Sight sight = ToneOf(w);
    // Each property is left unset where it has no value, so the style sheet's rules for it do not apply.
    const auto set = [w](const char* name, const QString& wanted) {
        const QVariant now = w->property(name);
        if (now.toString() == wanted && now.isValid() == !wanted.isEmpty())
            return false;
        w->setProperty(name, wanted.isEmpty() ? QVariant() : QVariant(wanted));
        return true;
    };
    const bool toneChanged = set("vtTone", QString::fromLatin1(names[static_cast<int>(sight.tone)]));
    return set("vtDim", DimInk(sight)) || toneChanged;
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
                   (o->property("vtTone").isValid() || o->property("vtDim").isValid())) {
            // Moved along a gradient: the picture under it, and under the words it holds, may have turned from
            // dark to light.
            auto* w = static_cast<QWidget*>(o);
            Retone(w);
            RefreshTones(w);
            if (w->parentWidget())
                for (QObject* sibling : w->parentWidget()->children())
                    if (sibling != w && sibling->isWidgetType() && DrawnAlike(w, sibling))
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

const char* StyleSheet()
{
    // The fixed sheet, then one rule per disabled ink; they come last, so they win over the tones' own.
    static const std::string sheet = [] {
        std::string all = kSheet;
        for (const char kind : {'l', 'd'}) {
            const auto& inks = kind == 'l' ? kDimLightInks : kDimDarkInks;
            for (size_t i = 0; i < inks.size(); ++i) {
                const QString dim = QString("[vtDim=\"%1%2\"]:disabled").arg(kind).arg(i);
                all += QString("QLabel%1, QCheckBox%1, QRadioButton%1, QGroupBox%1 { color: %2; }\n")
                           .arg(dim, QColor(inks[i]).name())
                           .toStdString();
            }
        }
        return all;
    }();
    return sheet.c_str();
}

void Apply()
{
    if (!qApp)
        return;
    if (!qApp->property("vtThemed").toBool()) {
        qApp->setProperty("vtThemed", true);
        // The look Tresca shares; the tones of the words and the style sheet are Velmora's own.
        platform::ApplyLook();
        qApp->installEventFilter(new ToneWatcher(qApp));
    }
    qApp->setStyleSheet(QString::fromLatin1(StyleSheet()));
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
    static const char* const names[] = {"title", "link", "fine", "mode", "row"};
    w->setProperty("vtRole", QString::fromLatin1(names[static_cast<int>(role)]));
    Repolish(w);
}

void KeepInk(QWidget* w)
{
    w->setProperty("vtSeen", true);
    w->setProperty("vtOwnInk", true);
    Retone(w);
}

namespace {

// `ink` made dark or light, keeping its hue, until it reaches `ratio` on `background`.
QColor ReachContrast(QColor ink, QColor background, double ratio)
{
    if (Contrast(ink, background) >= ratio)
        return ink;
    const bool darken = !IsDark(background);
    float h = 0, s = 0, l = 0, a = 0;
    ink.getHslF(&h, &s, &l, &a);
    for (int step = 0; step < 100; ++step) {
        l = std::clamp(l + (darken ? -0.01f : 0.01f), 0.0f, 1.0f);
        const QColor c = QColor::fromHslF(h, s, l, a);
        if (Contrast(c, background) >= ratio || l <= 0.0f || l >= 1.0f)
            return c;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

namespace {

// The whole text of a label that shows it cut, and the end of it that is shown whatever is cut before it.
constexpr char kWhole[] = "vtWhole";
constexpr char kKept[] = "vtKept";

// Cuts the label's whole text to the room its words have now. A label not on screen has no room of its own yet
// (its layout gives it one as it is shown): it holds its text whole until then.
void CutToRoom(QLabel* label)
{
    int room = label->isVisible() ? label->contentsRect().width() - 2 * label->margin()
                                  : std::numeric_limits<int>::max();
    if (label->isVisible() && label->indent() > 0)
        room -= label->indent();
    const QString whole = label->property(kWhole).toString();
    const QString kept = label->property(kKept).toString();
    const QFontMetrics metrics = label->fontMetrics();
    QString shown = Cut(whole, metrics, room);
    if (shown != whole && !kept.isEmpty())
        shown = Cut(whole.chopped(kept.size()), metrics, room - metrics.horizontalAdvance(kept)) + kept;
    if (label->text() != shown)
        label->setText(shown);
    const QString tip = shown == whole ? QString() : whole;
    if (label->toolTip() != tip)
        label->setToolTip(tip);
}

// Cuts a label's text anew when it is shown and when its room or its font changes (a style sheet can set a bold
// font on polish).
class CutWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            CutToRoom(static_cast<QLabel*>(o));
            break;
        default: break;
        }
        return false;
    }
};

}  // namespace

QString Cut(const QString& text, const QFontMetrics& metrics, int width)
{
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, std::max(0, width));
}

void ShowCut(QLabel* label, const QString& text, const QString& kept)
{
    if (!label->property(kWhole).isValid()) {
        // A name is shown as it is written, never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(new CutWatcher(label));
    }
    label->setProperty(kWhole, text + kept);
    label->setProperty(kKept, kept);
    CutToRoom(label);
}

QString WholeText(const QLabel* label)
{
    const QVariant whole = label->property(kWhole);
    return whole.isValid() ? whole.toString() : label->text();
}

QColor Readable(QColor ink, QColor background) { return ReachContrast(ink, background, kReadable); }

QColor Dimmed(QColor ink, QColor background) { return ReachContrast(ink, background, kDimmed); }

}  // namespace theme

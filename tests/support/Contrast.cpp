#include "support/Contrast.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace testsupport {

namespace {

double Luminance(QColor c)
{
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}

double Ratio(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// Where a control draws its words, in its own coordinates, and the colour it means to draw them in.
struct Spot {
    const char* kind;
    QString text;
    QRect rect;
    QColor colour;
};

QRect TextRect(const QWidget& w, const QRect& room, Qt::Alignment align, const QString& text)
{
    return w.style()->itemTextRect(w.fontMetrics(), room, static_cast<int>(align), true, text) & room;
}

std::optional<Spot> SpotOf(QWidget& w)
{
    const QColor ink =
        w.palette().color(w.isEnabled() ? QPalette::Active : QPalette::Disabled, w.foregroundRole());
    if (auto* l = qobject_cast<QLabel*>(&w)) {
        const QString text = l->text();
        if (!l->pixmap().isNull() || QTextDocument(text).toPlainText().trimmed().isEmpty())
            return std::nullopt;
        const bool plain = l->textFormat() == Qt::PlainText ||
                           (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        return Spot{"label", text, plain && !l->wordWrap() ? TextRect(w, room, l->alignment(), text) : room, ink};
    }
    if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w)) {
        auto& b = static_cast<QAbstractButton&>(w);
        if (b.text().trimmed().isEmpty())
            return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(&b);
        opt.text = b.text();
        const bool box = qobject_cast<QCheckBox*>(&w) != nullptr;
        const QRect room =
            b.style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, &b);
        return Spot{box ? "check box" : "option button", b.text(),
                    TextRect(w, room, Qt::AlignLeft | Qt::AlignVCenter, QString(b.text()).remove('&')), ink};
    }
    if (auto* g = qobject_cast<QGroupBox*>(&w)) {
        if (g->title().trimmed().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = g->alignment();
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect room = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        return Spot{"group box", g->title(), room, ink};
    }
    return std::nullopt;
}

// The contrast of the words at `spot` in `picture` (the widget's own pixels): the background is what most of
// the pixels around the words show; the words are the pixel that stands out most from it. Smoothed edges make
// the drawn words paler than their colour, so where the pixels plainly carry the intended colour, that counts.
double MeasuredContrast(const QImage& picture, const QRect& around, const QRect& words, QColor ink)
{
    std::vector<double> lum;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            lum.push_back(Luminance(QColor(picture.pixel(x, y))));
    if (lum.empty())
        return 100;
    std::nth_element(lum.begin(), lum.begin() + lum.size() / 2, lum.end());
    const double background = lum[lum.size() / 2];
    double drawn = background;
    for (int y = words.top(); y <= words.bottom(); ++y)
        for (int x = words.left(); x <= words.right(); ++x) {
            const double l = Luminance(QColor(picture.pixel(x, y)));
            if (Ratio(l, background) > Ratio(drawn, background))
                drawn = l;
        }
    const double meant = Luminance(ink);
    const bool sameSide = (drawn - background) * (meant - background) > 0;
    const double drawnRatio = Ratio(drawn, background), meantRatio = Ratio(meant, background);
    return sameSide && drawnRatio - 1 >= (meantRatio - 1) / 2 ? meantRatio : drawnRatio;
}

}  // namespace

double ContrastRatio(QColor a, QColor b) { return Ratio(Luminance(a), Luminance(b)); }

QStringList ContrastFailures(QWidget& window)
{
    QStringList failures;
    const QImage picture = window.grab().toImage();
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Hidden controls and those scrolled away are not seen; disabled ones may recede, but still read.
        if (!w->isVisible() || w->window() != window.window())
            continue;
        const std::optional<Spot> spot = SpotOf(*w);
        if (!spot)
            continue;
        const QRect seen = w->visibleRegion().boundingRect();
        const QRect words = spot->rect & seen;
        if (words.width() < 3 || words.height() < 3)
            continue;
        const QPoint at = w->mapTo(&window, QPoint(0, 0));
        const QRect inPicture = words.translated(at) & picture.rect();
        const QRect around = (words.adjusted(-3, -3, 3, 3) & seen).translated(at) & picture.rect();
        const double ratio = MeasuredContrast(picture, around, inPicture, spot->colour);
        const bool enabled = w->isEnabled();
        if (ratio < (enabled ? kReadableContrast : kDisabledContrast))
            failures << QString("%1 \"%2\" (%3)%4: %5:1")
                            .arg(spot->kind, spot->text.left(40), w->objectName(), enabled ? "" : " disabled")
                            .arg(ratio, 0, 'f', 1);
    }
    return failures;
}

}  // namespace testsupport

#include "support/Contrast.h"

#include <QCoreApplication>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

#include "support/TourCamera.h"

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

// Where a control draws some of its words, in its own coordinates, and the colour it means to draw them in.
// `ground` is the patch whose usual pixel is what the words lie on (a menu item, a row and its selection);
// empty, the words and a little around them.
struct Spot {
    const char* kind;
    QString text;
    QRect words;
    QColor colour;
    bool enabled = true;
    QRect ground;
};

QRect TextRect(const QWidget& w, const QRect& room, Qt::Alignment align, const QString& text)
{
    return w.style()->itemTextRect(w.fontMetrics(), room, static_cast<int>(align), true, text) & room;
}

QColor Ink(const QWidget& w, QPalette::ColorRole role, bool enabled = true)
{
    const QPalette::ColorGroup group = !enabled || !w.isEnabled() ? QPalette::Disabled
                                       : w.isActiveWindow()        ? QPalette::Active
                                                                   : QPalette::Inactive;
    return w.palette().color(group, role);
}

// Item views and their delegates fill in their style options in members of their own; reaching them through
// these gives the check the options the view paints with.
struct ViewOptions : QAbstractItemView {
    static constexpr auto kInit = &ViewOptions::initViewItemOption;
};
struct DelegateOptions : QStyledItemDelegate {
    static constexpr auto kInit = &DelegateOptions::initStyleOption;
};

// The cells of an item view that lie in its viewport, a screenful at most.
QModelIndexList ShownCells(const QAbstractItemView& view)
{
    QModelIndexList cells;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return cells;
    const QRect shown = view.viewport()->rect();
    const auto take = [&](const QModelIndex& i) {
        if (view.visualRect(i).intersects(shown))
            cells << i;
    };
    constexpr int kRows = 500;
    const QModelIndex root = view.rootIndex();
    if (auto* tree = qobject_cast<const QTreeView*>(&view)) {
        int n = 0;
        for (QModelIndex row = model->index(0, 0, root); row.isValid() && n < kRows; row = tree->indexBelow(row), ++n)
            for (int c = 0; c < model->columnCount(row.parent()); ++c)
                if (!tree->isColumnHidden(c))
                    take(row.siblingAtColumn(c));
    } else if (auto* table = qobject_cast<const QTableView*>(&view)) {
        for (int r = 0; r < std::min(kRows, model->rowCount(root)); ++r)
            for (int c = 0; c < model->columnCount(root); ++c)
                if (!table->isRowHidden(r) && !table->isColumnHidden(c))
                    take(model->index(r, c, root));
    } else if (auto* list = qobject_cast<const QListView*>(&view)) {
        for (int r = 0; r < std::min(kRows, model->rowCount(root)); ++r)
            if (!list->isRowHidden(r))
                take(model->index(r, list->modelColumn(), root));
    }
    return cells;
}

// Each shown cell's words, on its row's ground: the selection for a selected cell.
std::vector<Spot> CellSpots(QAbstractItemView& view)
{
    std::vector<Spot> spots;
    const QPoint offset = view.viewport()->pos();
    const QRect shown = view.viewport()->geometry();
    auto* delegate = qobject_cast<QStyledItemDelegate*>(view.itemDelegate());
    for (const QModelIndex& cell : ShownCells(view)) {
        const QString text = cell.data(Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        QStyleOptionViewItem opt;
        (view.*ViewOptions::kInit)(&opt);
        opt.rect = view.visualRect(cell);
        if (delegate)
            (delegate->*DelegateOptions::kInit)(&opt, cell);
        const QRect words = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, &view);
        const bool selected = view.selectionModel() && view.selectionModel()->isSelected(cell);
        const bool enabled = view.isEnabled() && (cell.flags() & Qt::ItemIsEnabled);
        const QVariant own = cell.data(Qt::ForegroundRole);
        const QColor ink = selected ? Ink(view, QPalette::HighlightedText, enabled)
                           : own.canConvert<QBrush>() && own.value<QBrush>().style() != Qt::NoBrush
                               ? own.value<QBrush>().color()
                               : Ink(view, QPalette::Text, enabled);
        // What lies around the words, within their cell: an icon beside or above them is no part of it.
        const QRect ground = words.adjusted(-3, -3, 3, 3) & opt.rect;
        spots.push_back({selected ? "selected item" : "item", text, words.translated(offset) & shown, ink, enabled,
                         ground.translated(offset) & shown});
    }
    return spots;
}

// A menu's items, or a menu bar's titles; the active one (the open title, the item under the pointer) on the
// highlight.
std::vector<Spot> ActionSpots(QWidget& w)
{
    std::vector<Spot> spots;
    auto* menu = qobject_cast<QMenu*>(&w);
    auto* bar = qobject_cast<QMenuBar*>(&w);
    const int icon = w.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &w) + 8;
    for (QAction* a : w.actions()) {
        if (!a->isVisible() || a->isSeparator() || a->text().trimmed().isEmpty())
            continue;
        const QRect place = menu ? menu->actionGeometry(a) : bar->actionGeometry(a);
        const bool active = (menu ? menu->activeAction() : bar->activeAction()) == a;
        // A menu item's icon is no part of its words.
        const QRect words = menu && !a->icon().isNull() ? place.adjusted(icon, 0, 0, 0) : place;
        const QPalette::ColorRole role = active ? QPalette::HighlightedText
                                         : menu ? QPalette::Text
                                                : QPalette::ButtonText;
        const char* kind = menu ? (active ? "active menu item" : "menu item")
                                : (active ? "open menu title" : "menu title");
        spots.push_back({kind, QString(a->text()).remove('&'), words.adjusted(2, 1, -2, -1),
                         Ink(w, role, a->isEnabled()), a->isEnabled(), place});
    }
    return spots;
}

std::vector<Spot> SpotsOf(QWidget& w)
{
    const QColor ink =
        w.palette().color(w.isEnabled() ? QPalette::Active : QPalette::Disabled, w.foregroundRole());
    if (auto* l = qobject_cast<QLabel*>(&w)) {
        const QString text = l->text();
        if (!l->pixmap().isNull() || QTextDocument(text).toPlainText().trimmed().isEmpty())
            return {};
        const bool plain = l->textFormat() == Qt::PlainText ||
                           (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QRect words = plain && !l->wordWrap() ? TextRect(w, room, l->alignment(), text) : room;
        return {{"label", text, words, ink, true, {}}};
    }
    if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w) || qobject_cast<QPushButton*>(&w)) {
        auto& b = static_cast<QAbstractButton&>(w);
        if (b.text().trimmed().isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(&b);
        opt.text = b.text();
        const bool box = qobject_cast<QCheckBox*>(&w) != nullptr, push = qobject_cast<QPushButton*>(&w) != nullptr;
        const QRect room = b.style()->subElementRect(
            push ? QStyle::SE_PushButtonContents : box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
            &opt, &b);
        const Qt::Alignment align = push ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        return {{push ? "button" : box ? "check box" : "option button", b.text(),
                 TextRect(w, room, align, QString(b.text()).remove('&')), ink, true, {}}};
    }
    if (auto* g = qobject_cast<QGroupBox*>(&w)) {
        if (g->title().trimmed().isEmpty())
            return {};
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = g->alignment();
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect room = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        return {{"group box", g->title(), room, ink, true, {}}};
    }
    if (qobject_cast<QMenu*>(&w) || qobject_cast<QMenuBar*>(&w))
        return ActionSpots(w);
    // Headers are item views too, but draw their sections themselves.
    if (auto* view = qobject_cast<QAbstractItemView*>(&w); view && !w.inherits("QHeaderView"))
        return CellSpots(*view);
    return {};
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

// The box of a check box or the ring of an option button that holds no mark, in the button's own coordinates;
// nothing for a marked one (its tick or dot stands out whatever its box does) or any other widget.
QRect EmptyIndicatorRect(const QWidget& w)
{
    const bool box = qobject_cast<const QCheckBox*>(&w) != nullptr;
    if ((!box && !qobject_cast<const QRadioButton*>(&w)) || static_cast<const QAbstractButton&>(w).isChecked())
        return {};
    if (box && static_cast<const QCheckBox&>(w).checkState() != Qt::Unchecked)
        return {};
    QStyleOptionButton opt;
    opt.initFrom(&w);
    return w.style()->subElementRect(box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, &w);
}

// How far an empty box or ring at `indicator` in `picture` stands out from what lies around it: the pixel of it
// that differs most from the usual pixel just outside it, its edge or its inside.
double IndicatorContrast(const QImage& picture, const QRect& indicator)
{
    const QRect around = indicator.adjusted(-3, -3, 3, 3) & picture.rect();
    std::vector<double> outside;
    std::vector<double> drawn;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            (indicator.contains(x, y) ? drawn : outside).push_back(Luminance(QColor(picture.pixel(x, y))));
    if (outside.empty() || drawn.empty())
        return 100;
    std::nth_element(outside.begin(), outside.begin() + outside.size() / 2, outside.end());
    const double background = outside[outside.size() / 2];
    double most = 1;
    for (const double l : drawn)
        most = std::max(most, Ratio(l, background));
    return most;
}

}  // namespace

double ContrastRatio(QColor a, QColor b) { return Ratio(Luminance(a), Luminance(b)); }

QStringList ContrastFailures(QWidget& window)
{
    QStringList failures;
    const QImage picture = window.grab().toImage();
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // An open menu is a window of its own: its items are the words to read.
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        // Hidden controls and those scrolled away are not seen; disabled ones may recede, but still read.
        if (!w->isVisible() || w->window() != window.window())
            continue;
        const QRect seen = w->visibleRegion().boundingRect();
        const QPoint at = w->mapTo(&window, QPoint(0, 0));
        for (const Spot& spot : SpotsOf(*w)) {
            const QRect words = spot.words & seen;
            if (words.width() < 3 || words.height() < 3)
                continue;
            const QRect ground = spot.ground.isEmpty() ? words.adjusted(-3, -3, 3, 3) : spot.ground;
            const QRect inPicture = words.translated(at) & picture.rect();
            const QRect around = (ground & seen).translated(at) & picture.rect();
            const double ratio = MeasuredContrast(picture, around, inPicture, spot.colour);
            const bool enabled = spot.enabled && w->isEnabled();
            if (ratio < (enabled ? kReadableContrast : kDisabledContrast))
                failures << QString("%1 \"%2\" (%3)%4: %5:1")
                                .arg(spot.kind, spot.text.left(40), w->objectName(), enabled ? "" : " disabled")
                                .arg(ratio, 0, 'f', 1);
        }
        const QRect indicator = EmptyIndicatorRect(*w);
        if (w->isEnabled() && !indicator.isEmpty() && seen.contains(indicator)) {
            const double ratio = IndicatorContrast(picture, indicator.translated(at));
            if (ratio < kControlContrast)
                failures << QString("box of %1 \"%2\" (%3): %4:1")
                                .arg(qobject_cast<QCheckBox*>(w) ? "check box" : "option button",
                                     static_cast<QAbstractButton*>(w)->text().left(40), w->objectName())
                                .arg(ratio, 0, 'f', 1);
        }
    }
    return failures;
}

void ExpectReadable(QWidget& window, const QString& name)
{
    QCoreApplication::processEvents();
    TourShot(name, &window);
    const QStringList failures = ContrastFailures(window);
    EXPECT_TRUE(failures.isEmpty()) << name.toStdString() << ":\n" << failures.join('\n').toStdString();
}

}  // namespace testsupport

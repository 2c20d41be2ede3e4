/*
 * Keeps a fixed size on each list line, measured by the item delegate when lines are appended and
 * again for all lines after a font or style change.
 */
#include "velmora/raceview/HighlightList.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QStyleOptionViewItem>

void HighlightList::AppendLines(const QStringList& lines)
{
    // Rows from this index on are the new ones; only they are measured.
    const int first = count();
    addItems(lines);
    Measure(first);
}

void HighlightList::Measure(int first)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row < count(); ++row) {
        QListWidgetItem* line = item(row);
        // The delegate's own measure, taken while the line holds none of its own.
        if (line->data(Qt::SizeHintRole).isValid())
            line->setData(Qt::SizeHintRole, QVariant());
        line->setSizeHint(itemDelegate()->sizeHint(option, indexFromItem(line)));
    }
}

void HighlightList::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    // Line sizes depend on font and style, so every line is measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Measure(0);
}

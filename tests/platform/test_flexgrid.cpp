/*
 * Checks the grid's text model and its widget: headings and alignment from a format string,
 * tab-separated rows, resizing, the current cell and selection, fill styles for cell colours and
 * sorting, then how FlexGrid shows the model and reports clicks.
 */
#include <gtest/gtest.h>

#include "platform/FlexGrid.h"

using namespace platform;

namespace {

QStringList Column(const FlexGridModel& g, int col)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

}  // namespace

TEST(FlexGrid, WorkTableFilledByRowsAndHeadings)
{
    FlexGridModel g(2, 2, 1, 0);
    // '<', '^' and '>' before a heading give left, centre and right alignment, and three headings
    // make three columns where two were asked for.
    g.SetFormatString("<Driver|^Team|>Total");
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), "Driver");
    EXPECT_EQ(g.TextMatrix(0, 2), "Total");
    EXPECT_EQ(g.ColAlignment(0), flexAlignLeftCenter);
    EXPECT_EQ(g.ColAlignment(1), flexAlignCenterCenter);
    EXPECT_EQ(g.ColAlignment(2), flexAlignRightCenter);

    g.AddItem("Ann\tRed\t10\textra field dropped");
    // The index 2 puts Bob ahead of Ann, who moves to row 3; row 1 stays the blank row.
    g.AddItem("Bob\tBlue\r\n2nd line", 2);  // a CR LF stays inside its cell
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 1), "Blue\r\n2nd line");
    EXPECT_EQ(g.TextMatrix(3, 2), "10");
    g.RemoveItem(1);  // the blank row the grid started with
    g.RemoveItem(99);
    EXPECT_EQ(Column(g, 0), (QStringList{"Bob", "Ann"}));

    // Count changes keep the cells that still fit.
    g.SetCols(2);
    // The shrink dropped column 2, so Ann's "10" does not come back when the grid grows again.
    g.SetCols(4);
    g.SetRows(5);
    EXPECT_EQ(g.TextMatrix(2, 0), "Ann");
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(g.TextMatrix(4, 3), "");
    EXPECT_EQ(g.TextMatrix(9, 9), "");  // outside: empty, never a crash
    g.SetTextMatrix(9, 9, "x");

    g.SetRow(2);
    g.SetCol(1);
    g.SetText("Green");
    EXPECT_EQ(g.Text(), "Green");
    // Every cell is emptied, headings included, but the row count stays.
    g.Clear();
    EXPECT_EQ(g.TextMatrix(0, 0), "");
    EXPECT_EQ(g.Rows(), 5);
}

TEST(FlexGrid, CellColoursFollowFillStyle)
{
    FlexGridModel g(4, 4, 1, 0);
    const QColor grey(192, 192, 192);
    g.SetRow(1);
    g.SetCol(0);
    g.SetRowSel(2);
    g.SetColSel(2);
    g.SetCellBackColor(grey);  // single: the current cell only
    EXPECT_EQ(g.CellBackColor(), grey);
    g.SetRow(2);
    // Row 2, column 0 lies in the selection yet has no colour, because the default fill style
    // colours the current cell alone.
    EXPECT_FALSE(g.CellBackColor().isValid());

    g.SetFillStyle(flexFillRepeat);
    g.SetRow(1);
    g.SetCol(1);
    g.SetRowSel(3);
    g.SetColSel(9);  // beyond the last column: clipped
    // Rows 1 to 3 by columns 1 to 3 take the colour, nine cells, the column bound cut from 9 to
    // the last column, 3.
    g.SetCellForeColor(Qt::red);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            g.SetRow(r);
            g.SetCol(c);
            EXPECT_EQ(g.CellForeColor(), QColor(Qt::red)) << r << "," << c;
        }
    g.SetRow(1);
    g.SetCol(0);
    EXPECT_FALSE(g.CellForeColor().isValid());
}

TEST(FlexGrid, GenericSortIsStableNumericAwareAndMovesFormatting)
{
    FlexGridModel g(1, 2, 1, 0);
    for (const char* row : {"a\t10", "b\t9", "c\tDNF", "d\t10", "e\tdnf2", "f\t1,200", "g\tAbc"})
        g.AddItem(row);
    g.SetRow(3);  // "c": colour travels with its row
    g.SetCol(0);
    g.SetCellBackColor(Qt::gray);

    g.SetCol(1);
    g.Sort(flexSortGenericDescending);
    EXPECT_EQ(Column(g, 0), (QStringList{"e", "c", "g", "f", "a", "d", "b"}));  // the exact reverse, ties in order
    g.Sort(flexSortGenericAscending);
    // Numbers come before text and compare by value: "1,200" counts as 1200 and follows both 10s,
    // where text order would put it first since ',' sorts before '0'.
    EXPECT_EQ(Column(g, 0), (QStringList{"b", "a", "d", "f", "g", "c", "e"}));
    g.SetRow(6);
    g.SetCol(0);
    EXPECT_EQ(g.Text(), "c");
    EXPECT_EQ(g.CellBackColor(), QColor(Qt::gray));

    // With a row range selected only those rows move.
    g.SetRow(1);
    g.SetCol(0);
    g.SetRowSel(3);
    // Only rows 1 to 3 (b, a, d) move, keyed on column 0 since Col is now 0: descending gives d,
    // b, a.
    g.Sort(flexSortGenericDescending);
    EXPECT_EQ(Column(g, 0), (QStringList{"d", "b", "a", "f", "g", "c", "e"}));
}

TEST(FlexGrid, ControlShowsModelAndReportsClicks)
{
    FlexGrid grid(nullptr, 2, 3, 1, 0);
    grid.SetFormatString("Lap|1st|2nd");
    grid.AddItem("1\tAnn\r\n101.50\tBob");
    grid.SetColWidth(1, 1200);
    grid.SetColWidth(2, 0);
    grid.SetRowHeight(2, 500);
    grid.SetColAlignment(0, flexAlignCenterCenter);
    grid.SetRow(2);
    grid.SetCol(1);
    grid.SetCellBackColor(QColor(192, 192, 192));

    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.ShownItem(2, 1)->text(), "Ann\n101.50");
    EXPECT_EQ(grid.ShownItem(2, 1)->background().color(), QColor(192, 192, 192));
    // Headings keep the button colours even where the grid's text is white for a dark panel.
    EXPECT_EQ(grid.ShownItem(0, 1)->foreground().color(), grid.palette().buttonText().color());
    EXPECT_EQ(grid.ShownItem(0, 1)->background().color(), grid.palette().button().color());
    EXPECT_EQ(grid.ShownItem(2, 0)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    // Sizes go at fifteen units to a pixel: 1200 gives 80 pixels, 500 gives 33.3 shown as 33, and
    // a width of 0 hides the column.
    EXPECT_EQ(grid.columnWidth(1), 80);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.rowHeight(2), 33);

    grid.SetRedraw(false);
    grid.SetTextMatrix(2, 0, "2");
    EXPECT_EQ(grid.ShownItem(2, 0)->text(), "1");
    grid.SetRedraw(true);
    EXPECT_EQ(grid.ShownItem(2, 0)->text(), "2");

    std::vector<std::pair<int, int>> clicks;
    QObject::connect(&grid, &FlexGrid::Click, [&](int r, int c) { clicks.emplace_back(r, c); });
    emit grid.cellClicked(2, 1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    emit grid.cellClicked(0, 1);  // a heading selects the whole column
    // A heading click selects from the first non-fixed row to the last, yet Click still reports
    // row 0.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 1}, {0, 1}}));
}

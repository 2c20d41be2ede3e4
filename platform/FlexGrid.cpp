/*
 * Keeps cells, column widths and alignments, and row heights in FlexGridModel, and mirrors them
 * into a QTableWidget in FlexGrid. Content, layout and formatting changes end in Changed(), which
 * is empty in the model; FlexGrid overrides it to rebuild rows, columns, items, colours and
 * alignments unless Redraw is off. The current cell and the selection corner are plain integers.
 * Formatting setters, Sort and clicks read or write them, and formatting setters reach cells
 * through ForEachFormatCell, which clips the rectangle to the cells that exist.
 */
#include "platform/FlexGrid.h"

#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

#include "platform/Twips.h"
#include "platform/VbNum.h"

namespace platform {

FlexGridModel::FlexGridModel(int rows, int cols, int fixedRows, int fixedCols)
{
    // Columns are set before rows so that NewRow already gives each new row the right cell count;
    // the fixed counts come last because their setters clamp to the counts.
    SetCols(cols);
    SetRows(rows);
    SetFixedRows(fixedRows);
    SetFixedCols(fixedCols);
}

FlexGridModel::RowData FlexGridModel::NewRow() const
{
    RowData r;
    // A new row has one empty cell per current column and the default height.
    r.cells.resize(static_cast<size_t>(m_cols));
    return r;
}

void FlexGridModel::SetRows(int rows)
{
    rows = std::max(0, rows);
    // Growing appends copies of one empty row and shrinking drops rows from the end; the fixed row
    // count is cut so it never exceeds Rows().
    m_cells.resize(static_cast<size_t>(rows), NewRow());
    m_fixedRows = std::min(m_fixedRows, rows);
    Changed();
}

void FlexGridModel::SetCols(int cols)
{
    m_cols = std::max(0, cols);
    // Every existing row gains or loses cells at its right end, and new columns get the default
    // width and general alignment.
    for (RowData& r : m_cells)
        r.cells.resize(static_cast<size_t>(m_cols));
    m_colWidth.resize(static_cast<size_t>(m_cols), kFlexDefaultColWidth);
    m_colAlign.resize(static_cast<size_t>(m_cols), flexAlignGeneral);
    m_fixedCols = std::min(m_fixedCols, m_cols);
    Changed();
}

void FlexGridModel::SetFixedRows(int n)
{
    m_fixedRows = std::clamp(n, 0, Rows());
    Changed();
}

void FlexGridModel::SetFixedCols(int n)
{
    m_fixedCols = std::clamp(n, 0, m_cols);
    Changed();
}

void FlexGridModel::SetFormatString(const QString& format)
{
    m_formatString = format;
    // Splitting an empty format still yields one empty heading, so a grid with no columns gains
    // one.
    const QStringList headings = format.split('|');
    if (headings.size() > m_cols)
        SetCols(static_cast<int>(headings.size()));
    // Headings are written into row 0, so a grid with no rows gets one first.
    if (Rows() == 0)
        SetRows(1);
    for (int c = 0; c < headings.size(); ++c) {
        QString text = headings[c];
        // For example, "^Speed" sets the column to flexAlignCenterCenter and stores "Speed".
        if (!text.isEmpty() && (text[0] == '<' || text[0] == '^' || text[0] == '>')) {
            m_colAlign[c] = text[0] == '<' ? flexAlignLeftCenter
                            : text[0] == '^' ? flexAlignCenterCenter
                                             : flexAlignRightCenter;
            text.remove(0, 1);
        }
        // The heading replaces row 0's text; for "Speed" the width set next is PixelsToTwips(7 * 5
        // + 8), that of 43 pixels.
        m_cells[0].cells[c].text = text;
        // Width follows the heading's length, as an estimate of its drawn width plus a margin.
        m_colWidth[c] = PixelsToTwips(7 * static_cast<int>(text.size()) + 8);
    }
    Changed();
}

void FlexGridModel::AddItem(const QString& item, int index)
{
    // An index below 0 or past the end appends, as does an index equal to Rows().
    if (index < 0 || index > Rows())
        index = Rows();
    RowData r = NewRow();
    const QStringList fields = item.split('\t');
    // For example, "A\tB\tC" in a two-column grid fills A and B and drops C; fewer fields than
    // columns leave the remaining cells empty.
    for (int c = 0; c < m_cols && c < fields.size(); ++c)
        r.cells[c].text = fields[c];
    m_cells.insert(m_cells.begin() + index, std::move(r));
    Changed();
}

void FlexGridModel::RemoveItem(int index)
{
    if (index < 0 || index >= Rows())
        return;
    m_cells.erase(m_cells.begin() + index);
    // A grid can end up with fewer rows than fixed rows, so the fixed count shrinks with it.
    m_fixedRows = std::min(m_fixedRows, Rows());
    Changed();
}

void FlexGridModel::Clear()
{
    // Each cell returns to empty text, invalid colours and alignment -1; heights and column
    // settings live outside Cell, so they stay.
    for (RowData& r : m_cells)
        for (Cell& c : r.cells)
            c = Cell();
    Changed();
}

const FlexGridModel::Cell* FlexGridModel::CellAt(int row, int col) const
{
    // Returns nullptr for any cell outside the grid; callers use this as their bounds check.
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        return nullptr;
    return &m_cells[row].cells[col];
}

QString FlexGridModel::TextMatrix(int row, int col) const
{
    const Cell* c = CellAt(row, col);
    return c ? c->text : QString();
}

void FlexGridModel::SetTextMatrix(int row, int col, const QString& text)
{
    if (!CellAt(row, col))
        return;
    m_cells[row].cells[col].text = text;
    Changed();
}

void FlexGridModel::SetRow(int row)
{
    m_row = m_rowSel = row;
}

void FlexGridModel::SetCol(int col)
{
    m_col = m_colSel = col;
}

void FlexGridModel::SetRowSel(int row)
{
    m_rowSel = row;
}

void FlexGridModel::SetColSel(int col)
{
    m_colSel = col;
}

void FlexGridModel::SetText(const QString& text)
{
    // When Row or Col lies outside the grid, nothing is written.
    SetTextMatrix(m_row, m_col, text);
}

template <typename F>
void FlexGridModel::ForEachFormatCell(F&& f)
{
    // With flexFillSingle the rectangle is only the current cell; with flexFillRepeat it spans
    // (Row, Col) to (RowSel, ColSel) in either direction.
    int r0 = m_row, r1 = m_row, c0 = m_col, c1 = m_col;
    if (m_fillStyle == flexFillRepeat) {
        r0 = std::min(m_row, m_rowSel);
        r1 = std::max(m_row, m_rowSel);
        c0 = std::min(m_col, m_colSel);
        c1 = std::max(m_col, m_colSel);
    }
    // Corners are clipped to the grid; for example, Row 5 and RowSel 2 on a 4-row grid give rows
    // 2..3. A rectangle wholly outside leaves r0 > r1 or c0 > c1, so no cell is touched, yet
    // Changed still runs.
    r0 = std::max(r0, 0);
    c0 = std::max(c0, 0);
    r1 = std::min(r1, Rows() - 1);
    c1 = std::min(c1, m_cols - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            f(m_cells[r].cells[c]);
    Changed();
}

QColor FlexGridModel::CellBackColor() const
{
    const Cell* c = CellAt(m_row, m_col);
    return c ? c->back : QColor();
}

void FlexGridModel::SetCellBackColor(const QColor& color)
{
    ForEachFormatCell([&](Cell& c) { c.back = color; });
}

QColor FlexGridModel::CellForeColor() const
{
    const Cell* c = CellAt(m_row, m_col);
    return c ? c->fore : QColor();
}

void FlexGridModel::SetCellForeColor(const QColor& color)
{
    ForEachFormatCell([&](Cell& c) { c.fore = color; });
}

int FlexGridModel::CellAlignment() const
{
    const Cell* c = CellAt(m_row, m_col);
    return c ? c->alignment : -1;
}

void FlexGridModel::SetCellAlignment(int alignment)
{
    ForEachFormatCell([&](Cell& c) { c.alignment = alignment; });
}

int FlexGridModel::ColWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_colWidth[col] : 0;
}

void FlexGridModel::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colWidth[col] = std::max(0, twips);
    Changed();
}

int FlexGridModel::ColAlignment(int col) const
{
    return col >= 0 && col < m_cols ? m_colAlign[col] : flexAlignGeneral;
}

void FlexGridModel::SetColAlignment(int col, int alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colAlign[col] = alignment;
    Changed();
}

int FlexGridModel::RowHeight(int row) const
{
    return row >= 0 && row < Rows() ? m_cells[row].height : 0;
}

void ShadeCells(FlexGridModel& g, int row, int col, int lastCol, const QColor& colour)
{
    // SetRow and SetCol collapse the selection onto (row, col); only then does SetColSel stretch
    // it, so the rectangle is that one row from col to lastCol.
    g.SetRow(row);
    g.SetCol(col);
    g.SetColSel(lastCol);
    g.SetFillStyle(flexFillRepeat);
    g.SetCellBackColor(colour);
    // Restored so that later colour setters touch one cell again.
    g.SetFillStyle(flexFillSingle);
}

void FlexGridModel::SetRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        return;
    m_cells[row].height = std::max(0, twips);
    Changed();
}

namespace {

// A cell's sort key: its numeric value when it reads as a number, otherwise its case-folded text.
struct SortKey {
    bool numeric;
    double value;
    QString text;
};

SortKey KeyOf(const QString& text)
{
    if (IsNumeric(text)) {
        QString plain = text;
        plain.remove(',');  // grouping commas, which IsNumeric accepts between digits
        return {true, Val(plain), QString()};
    }
    // Case folding makes "abc" and "ABC" equal keys, and the stable sort then keeps their original
    // order.
    return {false, 0.0, text.toCaseFolded()};
}

// Numbers before text; numbers by value, text case-insensitively. A strict weak order, so the
// stable sort stays well defined on a column that mixes the two.
bool KeyLess(const SortKey& a, const SortKey& b)
{
    // Any number sorts before any text: the result is true only when a is numeric and b is not.
    if (a.numeric != b.numeric)
        return a.numeric;
    if (a.numeric)
        return a.value < b.value;
    return a.text < b.text;
}

}  // namespace

void FlexGridModel::Sort(int mode)
{
    // Every other mode, flexSortNone included, leaves the rows as they are.
    if (mode != flexSortGenericAscending && mode != flexSortGenericDescending)
        return;
    if (m_col < 0 || m_col >= m_cols)
        return;
    // By default the rows below the fixed rows are sorted; a Row..RowSel span in either direction,
    // clipped to the grid, replaces that range. For example, Row 7 and RowSel 3 sort rows 3..7.
    int first = m_fixedRows, last = Rows() - 1;
    if (m_row != m_rowSel) {
        first = std::max(std::min(m_row, m_rowSel), 0);
        last = std::min(std::max(m_row, m_rowSel), Rows() - 1);
    }
    // A range of fewer than two rows has nothing to sort.
    if (first >= last)
        return;
    const bool descending = mode == flexSortGenericDescending;
    const int col = m_col;
    std::vector<std::pair<SortKey, RowData>> rows;
    rows.reserve(static_cast<size_t>(last - first + 1));
    for (int r = first; r <= last; ++r)
        rows.emplace_back(KeyOf(m_cells[r].cells[col].text), std::move(m_cells[r]));
    std::stable_sort(rows.begin(), rows.end(), [descending](const auto& a, const auto& b) {
        // Descending swaps the arguments instead of negating the result, so equal keys still
        // compare false and stable_sort keeps their order.
        return descending ? KeyLess(b.first, a.first) : KeyLess(a.first, b.first);
    });
    for (int r = first; r <= last; ++r)
        m_cells[r] = std::move(rows[r - first].second);
    Changed();
}

void FlexGridModel::SetRedraw(bool on)
{
    // Turning redraw on replays Changed so the view catches up with everything changed while it
    // was off.
    m_redraw = on;
    if (on)
        Changed();
}

// ---------------------------------------------------------------------------------------------

namespace {

Qt::Alignment ToQt(int alignment, const QString& text)
{
    // Alignment -1, flexAlignGeneral and any other value outside 0..8 fall back to the general
    // rule: text that reads as a number goes right, other text left, both centred vertically.
    if (alignment < 0 || alignment > flexAlignRightBottom) {
        const Qt::Alignment h = IsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft;
        return h | Qt::AlignVCenter;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Values 0..8 carry the horizontal choice in alignment / 3 and the vertical in alignment % 3;
    // for example, flexAlignRightCenter, 7, gives indices 2 and 1, AlignRight | AlignVCenter.
    return horizontal[alignment / 3] | vertical[alignment % 3];
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent, int rows, int cols, int fixedRows, int fixedCols)
    : QTableWidget(parent), FlexGridModel(rows, cols, fixedRows, fixedCols)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The view only displays; editing and selection highlighting are off, and the current cell is
    // tracked by the model's Row and Col instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    connect(this, &QTableWidget::cellClicked, this, &FlexGrid::OnCellClicked);
    // While the model's constructor ran, Changed reached only the empty base version, so the table
    // is first filled here.
    Changed();
}

void FlexGrid::Changed()
{
    // With Redraw off, the view keeps showing its last state until SetRedraw(true) or Refresh.
    if (!m_redraw)
        return;
    const int rows = Rows(), cols = Cols();
    setRowCount(rows);
    setColumnCount(cols);
    // Heading cells are drawn in the button colours, whatever colour the grid's own text takes on a dark panel.
    const QBrush fixedBack = palette().button(), fixedFore = palette().buttonText();
    for (int c = 0; c < cols; ++c) {
        const int width = ColWidth(c);
        // A width of 0 hides the column instead of sizing it to zero pixels.
        setColumnHidden(c, width == 0);
        if (width > 0)
            setColumnWidth(c, TwipsToPixels(width));
    }
    for (int r = 0; r < rows; ++r) {
        // A row of 0 twips still gets at least one pixel.
        setRowHeight(r, std::max(1, TwipsToPixels(RowHeight(r))));
        for (int c = 0; c < cols; ++c) {
            const Cell& cell = *CellAt(r, c);
            QTableWidgetItem* it = item(r, c);
            // An item is created once per cell and reused by every later redraw.
            if (!it) {
                it = new QTableWidgetItem();
                it->setFlags(Qt::ItemIsEnabled);
                setItem(r, c, it);
            }
            QString shown = cell.text;
            // Stored text keeps CR LF, while the view is given a plain line feed as the line
            // break.
            shown.replace("\r\n", "\n");
            if (it->text() != shown)
                it->setText(shown);
            const bool fixed = r < FixedRows() || c < FixedCols();
            // The colour chosen is the cell's own, then the heading colours for fixed cells, then
            // an empty brush that leaves the table's default.
            it->setBackground(cell.back.isValid() ? QBrush(cell.back) : fixed ? fixedBack : QBrush());
            it->setForeground(cell.fore.isValid() ? QBrush(cell.fore) : fixed ? fixedFore : QBrush());
            // A cell alignment of -1 defers to its column's alignment.
            const int align = cell.alignment >= 0 ? cell.alignment : ColAlignment(c);
            it->setTextAlignment(ToQt(align, cell.text));
        }
    }
    viewport()->update();
}

void FlexGrid::WidenColumnToText(int col)
{
    const int shown = ColWidth(col);
    // A hidden column, width 0, stays hidden and is not measured.
    if (shown <= 0)
        return;
    const QFontMetrics metrics(font());
    // Starting from the current width means the column only grows; each line adds 14 pixels of
    // margin, so a 100-pixel line asks for PixelsToTwips(114).
    int twips = shown;
    // A cell of two lines is as wide as its wider line.
    for (int r = 0; r < Rows(); ++r)
        for (const QString& line : TextMatrix(r, col).split("\r\n"))
            twips = std::max(twips, PixelsToTwips(metrics.horizontalAdvance(line) + 14));
    // The width is set only when it grows, so a column already wide enough causes no redraw.
    if (twips != shown)
        SetColWidth(col, twips);
}

void FlexGrid::WidenColumnsToText()
{
    for (int c = 0; c < Cols(); ++c)
        WidenColumnToText(c);
}

void FlexGrid::OnCellClicked(int row, int col)
{
    // A heading above the data, but not a corner cell, makes the column's first data row current
    // and stretches the selection to the last row, so Sort covers every data row.
    if (row < FixedRows() && col >= FixedCols()) {
        // A heading selects its column.
        SetRow(FixedRows());
        SetCol(col);
        SetRowSel(Rows() - 1);
    } else if (col < FixedCols() && row >= FixedRows()) {
        SetRow(row);
        SetCol(FixedCols());
        SetColSel(Cols() - 1);
    } else {
        SetRow(row);
        SetCol(col);
    }
    // Click carries the clicked coordinates, which can differ from the current cell just set.
    emit Click(row, col);
}

}  // namespace platform

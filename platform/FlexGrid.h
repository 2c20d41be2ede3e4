#pragma once

#include <QColor>
#include <QString>
#include <QTableWidget>
#include <vector>

// The grid control the windows are written against: a table of text cells with fixed heading
// rows/columns, rows added from tab-separated text, per-cell colours and a generic sort.
// FlexGridModel holds everything and works without a screen (reports use a grid as a work table);
// FlexGrid is the same model shown in a QTableWidget, redrawn after every change.
//
// Indices are 0-based; row 0 is the heading row when FixedRows is 1. Widths and heights are twips.
// The current cell (Row, Col) and the far corner of the selection (RowSel, ColSel) may be set to
// a cell that does not exist; cell operations then touch only the cells that do.
namespace platform {

// Cell and column alignments, numbered as the classic control numbers them.
enum FlexAlign : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,  // text left, numbers right
};

enum FlexSort : int {
    flexSortNone = 0,
    flexSortGenericAscending = 1,   // numbers by value, other text case-insensitively
    flexSortGenericDescending = 2,
};

// Whether cell formatting applies to the current cell only or to the whole selected rectangle.
enum FlexFillStyle : int { flexFillSingle = 0, flexFillRepeat = 1 };

inline constexpr int kFlexDefaultColWidth = 960;   // twips
inline constexpr int kFlexDefaultRowHeight = 240;  // twips

class FlexGridModel {
public:
    FlexGridModel(int rows = 2, int cols = 2, int fixedRows = 1, int fixedCols = 1);
    virtual ~FlexGridModel() = default;
    FlexGridModel(const FlexGridModel&) = default;
    FlexGridModel& operator=(const FlexGridModel&) = default;

    // Changing a count keeps the cells that still fit; new cells are empty.
    int Rows() const { return static_cast<int>(m_cells.size()); }
    void SetRows(int rows);
    int Cols() const { return m_cols; }
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);

    // "<Driver|^Speed|>Wear": one heading per column, written into row 0; a leading "<", "^" or ">"
    // sets the column's alignment. Adds columns (and a row) when there are too few; never removes any.
    QString FormatString() const { return m_formatString; }
    void SetFormatString(const QString& format);

    // Adds a row at `index` (default: the end) whose cells are the tab-separated fields of `item`,
    // from column 0; fields beyond the last column are dropped. A CR LF inside a field stays in the
    // cell as a line break.
    void AddItem(const QString& item, int index = -1);
    // Removes a row; an index outside the grid is ignored.
    void RemoveItem(int index);
    // Empties every cell's text and formatting; counts, widths and heights stay.
    void Clear();

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    // Setting Row or Col also moves RowSel or ColSel there (a one-cell selection).
    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);

    // The current cell's text.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString& text);

    FlexFillStyle FillStyle() const { return m_fillStyle; }
    void SetFillStyle(FlexFillStyle style) { m_fillStyle = style; }
    // Colours of the current cell; setting applies to the cell or, with flexFillRepeat, to the
    // selected rectangle. An invalid QColor means the grid's default colour.
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor& color);
    QColor CellForeColor() const;
    void SetCellForeColor(const QColor& color);
    // -1 when the cell follows its column's alignment.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);  // 0 hides the column
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);

    // Sorts whole rows (text and formatting) on the current column, stably. The rows sorted are
    // Row..RowSel when they differ, otherwise every non-fixed row. Cells that read as numbers
    // compare by value and come before other text, which compares case-insensitively.
    void Sort(int mode);

    // While false, changes are kept but not shown; setting it true shows them.
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool on);
    void Refresh() { Changed(); }

protected:
    // Called after every change of content, layout or formatting.
    virtual void Changed() {}

    struct Cell {
        QString text;
        QColor back;
        QColor fore;
        int alignment = -1;
    };
    const Cell* CellAt(int row, int col) const;
    bool m_redraw = true;

private:
    struct RowData {
        std::vector<Cell> cells;
        int height = kFlexDefaultRowHeight;
    };
    template <typename F>
    void ForEachFormatCell(F&& f);
    RowData NewRow() const;

    std::vector<RowData> m_cells;
    std::vector<int> m_colWidth;
    std::vector<int> m_colAlign;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    FlexFillStyle m_fillStyle = flexFillSingle;
    QString m_formatString;
};

// Colours the background of columns col..lastCol of `row` as the grid does for a selection with its fill style
// repeated, and leaves the fill style single again. The current cell ends at (row, col).
void ShadeCells(FlexGridModel& g, int row, int col, int lastCol, const QColor& colour);

// The control: a FlexGridModel shown in a read-only QTableWidget (fixed cells shaded like
// headings). A click makes the clicked cell current and emits Click; a click on a heading
// selects its whole column (or row), so a following Sort covers every row.
class FlexGrid : public QTableWidget, public FlexGridModel {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr, int rows = 2, int cols = 2, int fixedRows = 1,
                      int fixedCols = 1);

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool on) { setVisible(on); }

    // Widens a shown column to its widest text, headings included; a column is never narrowed.
    void WidenColumnToText(int col);
    void WidenColumnsToText();

    // The cell shown at (row, col), for tests and for the view's own use.
    QTableWidgetItem* ShownItem(int row, int col) const { return item(row, col); }

signals:
    void Click(int row, int col);

protected:
    void Changed() override;

private:
    void OnCellClicked(int row, int col);
};

}  // namespace platform

/*
 * Edits the roll ranges of the result rows in g_ResultRow, one panel per table, and writes every
 * change to the globals at once. Each row shows its lowest roll as a label. Its highest roll is an
 * editable combo whose list holds only values that keep the rows in order, or a label on a table's
 * last row. Choosing a value moves the next row's lowest roll along and rebuilds the table's
 * lists. A check box switches a table's first row off by setting its highest roll to the table's
 * floor. Form_Load keeps a copy of the rows for Cancel, and the File menu loads or saves them as
 * .rst files.
 */
#include "velmora/raceview/frmResultTableSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/RulePanels.h"
#include "velmora/tables/ResultTableFile.h"

namespace {

// The tables in the editor's order; rows are indices into g_ResultRow.
struct EditorTable {
    // Index in g_ResultRow of the table's first row; its other rows follow on in order.
    const char* caption;
    const char* prefix;     // control names: lbl<prefix>1, lbl<prefix>B1, cmb<prefix>E1 ...
    int firstRow;
    int rows;
    const char* check;      // check box name, or nullptr (weather)
    const char* firstTo;    // the "to" label of the first row
    // True for a table rolled on one die: its first row starts at 1 and is switched off at 0. A
    // two-dice table starts at 2 and is switched off at 1.
    bool oneDie;
    // One result text per row, in row order.
    std::vector<const char*> texts;
};

const std::array<EditorTable, 7>& Tables()
{
    // Built once on first use; row indices run 0 to 18 across the seven tables without gaps.
    static const std::array<EditorTable, 7> tables{{
        {"Start Speed", "SS", 0, 2, "chkSS", "Label3", false,
         {"Start Speed Safely Exceeded, +20 MPH", "Engine Stall - 0 MPH"}},
        {"Acceleration / Top Speed", "A", 2, 2, "chkAT", "Label11", false,
         {"Speed Safely Exceeded", "Engine Damage, -20 MPH This Turn AND Category Tested"}},
        {"Test Brakes", "TB", 4, 2, "chkTB", "Label7", false,
         {"Speed Safely Decreased", "Brakes Fail, Use 1 Wear AND Brake Damage"}},
        {"Chance Table", "CH", 6, 3, "chkCT", "Label19", false, {"Safely Driven", "Spin", "Crash, Out Of Race"}},
        {"Collision Avoidance Table", "CT", 9, 3, "chkCA", "Label23", false,
         {"Speed Safely Reduced", "Spin", "Crash, Out Of Race"}},
        {"Spin Damage Table", "SD", 12, 4, "chkSD", "Label29", true,
         {"No Additional Damage", "Engine Damage, -20 MPH Acceleration", "Brake Damage, -20 MPH Deceleration",
          "Engine Damage, -20 MPH Top Speed"}},
        {"Weather Table", "W", 16, 3, nullptr, nullptr, false, {"Move Left", "Steady", "Move Right"}},
    }};
    return tables;
}

const EditorTable& TableOf(int row)
{
    for (const EditorTable& t : Tables())
        if (row >= t.firstRow && row < t.firstRow + t.rows)
            return t;
    // A row outside every table falls back to the first table.
    return Tables().front();
}

// Two-row tables keep fixed lists; the last row of a two-dice car table always ends at 12.
bool FixedLists(const EditorTable& t) { return t.rows == 2; }
// True for the five two-dice tables with a check box. The spin damage and weather tables keep the
// stored highest roll for their last row.
bool LastEndsAtTwelve(const EditorTable& t) { return !t.oneDie && t.check != nullptr; }

// Weather rows run red, olive and green in row order; in the other tables the first row is green
// and the rest red.
QColor RowColour(const EditorTable& t, int k)
{
    if (t.check == nullptr) {
        static const QColor weather[3] = {QColor(192, 0, 0), QColor(128, 128, 0), QColor(0, 128, 0)};
        return weather[k];
    }
    return k == 0 ? QColor(0, 128, 0) : QColor(192, 0, 0);
}

void SetColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// A range list opens as a window of its own, where a desktop may give lists a smaller font than the dialog's:
// its rows are drawn in the dialog's words, each a line of them with room above and below as the dialog's own
// rows have.
class RangeItems : public QStyledItemDelegate {
public:
    RangeItems(const QWidget* window, QObject* parent) : QStyledItemDelegate(parent), m_window(window) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Each list row is at least the dialog font's line height plus 8 pixels tall.
        size.setHeight(std::max(size.height(), m_window->fontMetrics().height() + 8));
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = m_window->font();
        option->fontMetrics = m_window->fontMetrics();
    }

private:
    const QWidget* m_window;
};

// The combo stands on the row's highest roll, so its list opens there; a roll the list does not offer (a
// switched-off first row) is shown as text alone.
void ShowRoll(QComboBox* combo, int value)
{
    const QString text = QString::number(value);
    // findText gives -1 for a value not in the list, which leaves nothing selected; the edit text
    // still shows the number.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

}  // namespace

frmResultTableSetup::frmResultTableSetup()
{
    setObjectName("frmResultTableSetup");
    setWindowTitle("Results Table Setup");
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu("&File");
    file->setObjectName("mnuCSFile");
    QAction* load = file->addAction("&Load Results Table");
    load->setObjectName("mnuFileLoadResultsTable");
    QAction* save = file->addAction("&Save Results Table");
    save->setObjectName("mnuSaveResultsTable");
    outer->setMenuBar(menuBar);
    connect(load, &QAction::triggered, this, [this] { mnuFileLoadResultsTable_Click(); });
    connect(save, &QAction::triggered, this, [this] { mnuSaveResultsTable_Click(); });

    auto* panels = new QGridLayout;
    int index = 0;
    int checkIndex = 0;
    // Panels go two to a row in table order, so the seventh, the weather table, stands alone on
    // the fourth row.
    for (const EditorTable& t : Tables()) {
        QVBoxLayout* body = nullptr;
        QWidget* panel = CaptionPanel(this, t.caption, body, true);
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel("<b>Result</b>", panel), 0, 0);
        grid->addWidget(new QLabel("<b>Range</b>", panel), 0, 1, 1, 3);
        for (int k = 0; k < t.rows; ++k) {
            const int row = t.firstRow + k;
            const QString n = QString::number(k + 1);
            // Controls are named from the prefix and the 1-based row, for example lblSS1 and
            // lblSSB1 for the first start speed row.
            resultText[row] = NamedLabel(panel, QString("lbl%1%2").arg(t.prefix, n), t.texts[k]);
            // The outcome colours keep their meaning, darkened where they would not read on the panel.
            const QColor panelColour = resultText[row]->palette().color(QPalette::Window);
            // The outcome colour is adjusted against the label's own window colour.
            SetColour(resultText[row], theme::Readable(RowColour(t, k), panelColour));
            lowLabel[row] = NamedLabel(panel, QString("lbl%1B%2").arg(t.prefix, n));
            lowLabel[row]->setMinimumWidth(22);
            lowLabel[row]->setAlignment(Qt::AlignCenter);
            toLabel[row] = new QLabel("to", panel);
            // Only the first row's "to" label gets a name, the one given in the table list.
            if (k == 0 && t.firstTo)
                toLabel[row]->setObjectName(t.firstTo);
            grid->addWidget(resultText[row], k + 1, 0);
            grid->addWidget(lowLabel[row], k + 1, 1);
            grid->addWidget(toLabel[row], k + 1, 2);
            // Every row but the last has a combo for its highest roll; the last row's highest roll
            // is a plain label.
            if (k + 1 < t.rows) {
                auto* combo = new QComboBox(panel);
                combo->setObjectName(QString("cmb%1E%2").arg(t.prefix, n));
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setFixedWidth(58);
                // The filter on the combo's line edit puts the stored roll back when focus leaves
                // the combo.
                combo->lineEdit()->installEventFilter(this);
                combo->setProperty("resultRow", row);
                combo->setItemDelegate(new RangeItems(this, combo));
                // activated fires only for a choice the user makes, so lists rebuilt and rolls set
                // in code do not call Combo_Click again.
                connect(combo, &QComboBox::activated, this,
                        [this, row, combo](int i) { Combo_Click(row, combo->itemText(i).toInt()); });
                highCombo[row] = combo;
                grid->addWidget(combo, k + 1, 3);
            } else {
                highLabel[row] = NamedLabel(panel, QString("lbl%1E%2").arg(t.prefix, n));
                highLabel[row]->setAlignment(Qt::AlignCenter);
                grid->addWidget(highLabel[row], k + 1, 3);
            }
        }
        grid->setColumnStretch(0, 1);
        body->addLayout(grid);
        if (t.check) {
            // checkIndex counts only the tables that have a check box, so check[0] to check[5]
            // follow table order and the weather table has no entry.
            const int c = checkIndex++;
            check[c] = new QCheckBox("Disable Successful Results", panel);
            check[c]->setObjectName(t.check);
            connect(check[c], &QCheckBox::clicked, this, [this, c] { Check_Click(c); });
            body->addWidget(check[c]);
        }
        body->addStretch();
        panels->addWidget(panel, index / 2, index % 2);
        ++index;
    }
    outer->addLayout(panels);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    platform::SetCancelButton(*this, cmdCancel);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmResultTableSetup::Form_Load()
{
    adjustSize();
    PaintDialogGradient(this);
    // The dice counts are kept too, so Cancel also undoes a file loaded here.
    m_OpeningRanges = g_ResultRow;
    FillPanels();
    // Runs after the panels are filled, so a table whose first row is already off gets its box
    // ticked and the row hidden.
    Form_Activate();
}

void frmResultTableSetup::FillList(int row)
{
    QComboBox* combo = highCombo[row];
    if (!combo)
        return;
    const EditorTable& t = TableOf(row);
    const int k = row - t.firstRow;
    int from = 0, to = 0;
    // Two-row tables always offer 2 to 11, whatever the other row holds.
    if (FixedLists(t)) {
        from = 2;
        to = 11;
    } else {
        // Later lists start one above the previous row's highest roll and end one below the next
        // row's, so every row keeps at least one roll. In the Chance Table with highest rolls 5
        // and 9, the first row offers 2 to 8 and the second 6 to 11, since the last row ends at
        // 12.
        from = k == 0 ? (t.oneDie ? 1 : 2) : g_ResultRow[row - 1][2] + 1;
        const bool nextIsLast = k + 2 == t.rows;
        to = nextIsLast && LastEndsAtTwelve(t) ? 11 : g_ResultRow[row + 1][2] - 1;
    }
    combo->clear();
    for (int v = from; v <= to; ++v)
        combo->addItem(QString::number(v));
    // The current highest roll is shown even when it lies outside the rebuilt list.
    ShowRoll(combo, g_ResultRow[row][2]);
}

void frmResultTableSetup::FillPanels()
{
    for (const EditorTable& t : Tables()) {
        for (int k = 0; k < t.rows; ++k) {
            const int row = t.firstRow + k;
            resultText[row]->setText(t.texts[k]);
            lowLabel[row]->setText(QString::number(g_ResultRow[row][1]));
            FillList(row);
            if (highLabel[row])
                highLabel[row]->setText(LastEndsAtTwelve(t) ? QString("12") : QString::number(g_ResultRow[row][2]));
        }
    }
}

void frmResultTableSetup::Form_Activate()
{
    // Only the six tables with a check box are looked at. A first row whose highest roll equals
    // the switch-off value (0 on one die, 1 on two) gets its box ticked and is hidden.
    for (int c = 0; c < 6; ++c) {
        const EditorTable& t = Tables()[c];
        const bool off = g_ResultRow[t.firstRow][2] == (t.oneDie ? 0 : 1);
        // A box already ticked is left alone, and no box is unticked here.
        if (off && !check[c]->isChecked()) {
            check[c]->setChecked(true);
            Check_Click(c);
        }
    }
}

void frmResultTableSetup::Combo_Click(int row, int value)
{
    const EditorTable& t = TableOf(row);
    const int k = row - t.firstRow;
    // The value goes to g_ResultRow at once, so it is in force before OK.
    g_ResultRow[row][2] = static_cast<int16_t>(value);
    if (k + 1 < t.rows) {
        // The next row's lowest roll follows directly after, keeping the rows contiguous.
        g_ResultRow[row + 1][1] = static_cast<int16_t>(value + 1);
        lowLabel[row + 1]->setText(QString::number(value + 1));
    }
    if (k == 0) {
        const int off = t.oneDie ? 0 : 1;
        // The first row's lowest roll is the switch-off value when the row is off, otherwise one
        // above it. On two dice, choosing 5 gives 2 to 5; switching off gives 1 to 1, with the
        // next row starting at 2.
        g_ResultRow[row][1] = static_cast<int16_t>(value == off ? off : off + 1);
    }
    if (highCombo[row])
        ShowRoll(highCombo[row], value);
    // Fixed lists do not depend on neighbouring rows, so nothing needs rebuilding.
    if (FixedLists(t))
        return;
    // Every list of the table is rebuilt, because a change to one row's highest roll narrows or
    // widens both neighbours.
    for (int j = 0; j < t.rows; ++j) {
        FillList(t.firstRow + j);
        if (j > 0)
            lowLabel[t.firstRow + j]->show();
    }
    if (highLabel[t.firstRow + t.rows - 1])
        highLabel[t.firstRow + t.rows - 1]->show();
    cmdOK->setFocus();
}

void frmResultTableSetup::Check_Click(int table)
{
    const EditorTable& t = Tables()[table];
    const int row = t.firstRow;
    const bool ticked = check[table]->isChecked();
    // Ticking hides the first row's widgets; unticking shows them again.
    for (QWidget* w : std::initializer_list<QWidget*>{resultText[row], highCombo[row], lowLabel[row], toLabel[row]})
        w->setVisible(!ticked);
    // Ticked gives the switch-off value, unticked one above it: 1 or 2 on two dice, 0 or 1 on one
    // die. Going through Combo_Click moves the next row's lowest roll too.
    const int value = (t.oneDie ? 0 : 1) + (ticked ? 0 : 1);
    lowLabel[row]->setText(QString::number(value));
    Combo_Click(row, value);
}

bool frmResultTableSetup::eventFilter(QObject* watched, QEvent* event)
{
    // Typed text never changes a row: leaving the combo shows the row's highest roll again.
    if (event->type() == QEvent::FocusOut)
        for (int row = 0; row < kResultRowCount; ++row)
            if (highCombo[row] && highCombo[row]->lineEdit() == watched)
                ShowRoll(highCombo[row], g_ResultRow[row][2]);
    return QDialog::eventFilter(watched, event);
}

void frmResultTableSetup::cmdOK_Click() { platform::Unload<frmResultTableSetup>(); }

void frmResultTableSetup::cmdCancel_Click()
{
    // Puts back the rows copied in Form_Load, undoing every choice and any file loaded since.
    g_ResultRow = m_OpeningRanges;
    platform::Unload<frmResultTableSetup>();
}

namespace {
platform::FileDialogRequest TableFileRequest(bool save)
{
    platform::FileDialogRequest r;
    r.save = save;
    r.title = save ? "Save Results Table" : "Select Result Table To Load";
    r.filter = "Result Table Files (*.rst)|*.rst";
    r.defaultExt = "rst";
    r.initDir = g_AppFolder;
    // Saving asks before overwriting an existing file.
    r.overwritePrompt = true;
    return r;
}
}  // namespace

void frmResultTableSetup::mnuFileLoadResultsTable_Click()
{
    const auto chosen = platform::Dialogs().FileDialog(TableFileRequest(false));
    if (!chosen)
        return;
    // The chosen path goes to g_FilePath before the loader runs.
    g_FilePath = *chosen;
    LoadResultTableFile(RefusedTableFile::Reported);
    g_LoadError = false;  // reported by the loader; the dialog stays open on whatever the rows hold
    // The panels are refilled and the boxes ticked from whatever rows the load left.
    FillPanels();
    Form_Activate();
}

void frmResultTableSetup::mnuSaveResultsTable_Click()
{
    const auto chosen = platform::Dialogs().FileDialog(TableFileRequest(true));
    if (!chosen)
        return;
    g_FilePath = *chosen;
    SaveResultTableFile();
    // g_LoadError is cleared after a save, as after a load.
    g_LoadError = false;
}

#include "velmora/raceview/QualifyingGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/LeaderBoard.h"

using platform::FlexGrid;

namespace {

const QColor kComputerShade(192, 192, 192), kPersonShade(255, 255, 255);

// The widest a name column grows, in pixels: a name of some thirty letters fits whole, and with the driver's and
// the team's columns both this wide the widest dialog keeps to the screen. A longer name is cut with "…" and
// given whole in its cell's tip.
constexpr int kNameColumnRoom = 300;

}  // namespace

FlexGrid* NewQualifyingGrid(QWidget* parent, int widthTwips)
{
    auto* grid = new FlexGrid(parent, 1, 1, 1, 1);
    grid->setObjectName("fgSSQual");
    grid->setMinimumWidth(platform::TwipsToPixels(widthTwips) + 4);
    grid->setMinimumHeight(260);
    return grid;
}

void FillQualifyingGrid(FlexGrid& grid, const QString& format, const std::vector<QualifyingColumn>& columns,
                        const QStringList& rows, const std::function<void(int)>& shade)
{
    grid.SetRedraw(false);
    grid.SetRows(1);
    grid.Clear();
    grid.SetFormatString(format);
    for (const QString& row : rows) {
        grid.AddItem(row);
        if (shade)
            shade(grid.Rows() - 1);
    }
    // The widths are the least a column takes: a longer name widens its column rather than being cut off, up to
    // the room a name column has.
    int total = 0;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        grid.SetColWidth(c, columns[c].widthTwips);
        grid.WidenColumnToText(c);
        if (!columns[c].centred && columns[c].widthTwips > 0)
            grid.SetColWidth(c, std::min(grid.ColWidth(c),
                                         std::max(columns[c].widthTwips, platform::PixelsToTwips(kNameColumnRoom))));
        const int twips = grid.ColWidth(c);
        grid.SetColAlignment(c, columns[c].centred ? platform::flexAlignCenterCenter : platform::flexAlignLeftCenter);
        total += platform::TwipsToPixels(twips);
    }
    grid.setMinimumWidth(total + grid.verticalHeader()->width() + 2 * grid.frameWidth() +
                         grid.verticalScrollBar()->sizeHint().width());
    grid.SetRedraw(true);
    MarkCutNames(grid, 1, grid.Rows() - 1, 0, grid.Cols() - 1);
}

void FillStartingGrid(FlexGrid& grid, const std::function<QString(int)>& adjust)
{
    const int cars = std::clamp<int>(g_CarCount, 0, vdata::kMaxCars);
    QStringList rows;
    for (int p = 1; p <= cars; ++p) {
        const int k = g_RunningOrder[p];
        QString row = QString::number(p) + "\t" + g_DriverName[k] + "\t" + g_CarTeam[k] + "\t" +
                      QString::number(g_CarStartSpeed[k]);
        if (adjust)
            row += "\t" + adjust(k);
        rows << row;
    }
    std::vector<QualifyingColumn> columns = {{600, true}, {1200, false}, {1500, false}, {800, true}};
    QString format = "Grid|Driver|Team|Start";
    if (adjust) {
        columns.push_back({800, true});
        format += "|Adjust";
    }
    FillQualifyingGrid(grid, format, columns, rows, [&grid](int row) {
        grid.SetRow(row);
        grid.SetCol(1);
        grid.SetCellBackColor(g_CarIsComputer[g_RunningOrder[row]] ? kComputerShade : kPersonShade);
    });
}

QPushButton* QualifyingButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
    return b;
}

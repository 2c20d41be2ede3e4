#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QDialog;
class QPushButton;
class QWidget;
namespace platform {
class FlexGrid;
}  // namespace platform

// What the three qualifying dialogs share: their results grid and the way each fill rebuilds it.

// The results grid fgSSQual, one heading row and one fixed column, `widthTwips` wide.
platform::FlexGrid* NewQualifyingGrid(QWidget* parent, int widthTwips);

// One column of a qualifying grid: its width in twips and whether it is centred (else left).
struct QualifyingColumn {
    int widthTwips;
    bool centred;
};

// Rebuilds the grid whole: emptied, the heading set from `format`, one row per entry of `rows` (tab-separated
// cells), then the column widths and alignments. `shade` is called for each row (1-based) once it is added and
// may colour its cells.
void FillQualifyingGrid(platform::FlexGrid& grid, const QString& format, const std::vector<QualifyingColumn>& columns,
                        const QStringList& rows, const std::function<void(int row)>& shade = {});

// The start-speed and manual views: one row per grid position for the car standing there (position, driver,
// team, start speed, and the start-speed dialog's adjustment when `adjust` is given); a computer car's driver cell
// is grey, a person's white.
void FillStartingGrid(platform::FlexGrid& grid, const std::function<QString(int car)>& adjust);

// A button of a qualifying dialog.
QPushButton* QualifyingButton(QWidget* parent, const char* name, const QString& caption);

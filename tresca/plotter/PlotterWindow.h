#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tresca/plotter/modPiecePlot.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
namespace platform {
class FlexGrid;
}

namespace tresca {

// The piece picture of a plotter: reports presses and keys in the units the handlers use
// (twips within the picture; the classic button, shift and key codes).
class PlotPicture : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void(int button, int shift, float x, float y)> mouseDown;
    std::function<void(int keyCode, int shift)> keyDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The car marker: a click on it stays with it instead of reaching the picture below.
class CarMarker : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// What a plotter window keeps from one opening to the next within a run of Tresca.
struct PlotterMemory {
    explicit PlotterMemory(int rowCapacity) : record(rowCapacity) {}
    PiecePlot record;
    QString m_PlotFile;
    std::optional<double> m_CarX;  // empty until the marker is first placed
    double m_CarY = 0;
};

// Both plotter windows: a piece tree, the piece's picture with the car marker, the header of the
// piece and the grid of its spaces. "Track Plotter" pans a picture larger than its view and takes up
// to 600 rows a lane; "Track Piece Plotter" shows the picture in a fixed frame and takes up to 20.
class PlotterWindow : public QDialog {
public:
    enum class Kind { Piece, Track };

    // Start-up: the catalogue of "Track Pieces", the tree, and for the track plotter its counts and view.
    void Form_Load();
    void LoadPieceTree();
    void TreeView2_NodeClick(QTreeWidgetItem* node);
    // Reads m_PlotFile into the record and shows its header; false (reported) when it cannot be read,
    // and then nothing has changed.
    bool LoadPieceFile();

    void InitPlotGrid();
    void SizePlotGrid();
    void cmdLoadFromGrid_Click();
    void cmdSetPlotInfo_Click();
    void cmdStep_Click();
    void cmdSetNull_Click();
    void cmdWriteTIN_Click();
    void cmdWriteTIN2_Click() { cmdWriteTIN_Click(); }
    void cmbEntryLanes_Click();
    void cmbExitLanes_Click();
    void cmbMaxLanes_Click();
    void cmbMaxRows_Click();

    void DrawCar();
    void picPlot_MouseDown(int button, int shift, float x, float y);
    void picPlot_KeyDown(int keyCode, int shift);
    void Car_Click();
    void cmbCarAngle_Click() { DrawCar(); }

    void HScroll1_Change();
    void VScroll1_Change();

    PiecePlot& Record() { return m_memory.record; }
    const QString& PlotFile() const { return m_memory.m_PlotFile; }
    std::optional<double> CarX() const { return m_memory.m_CarX; }
    double CarY() const { return m_memory.m_CarY; }
    // The piece catalogue: the plotting files of "Track Pieces" as listed, by name.
    const QStringList& CatalogNames() const { return m_CatalogName; }

    // Controls, named as the window names them.
    QTreeWidget* TreeView2 = nullptr;
    QWidget* Picture1 = nullptr;  // the view: "Picture1" in the track plotter, "Frame1" in the piece plotter
    QScrollBar* HScroll1 = nullptr;  // track plotter only
    QScrollBar* VScroll1 = nullptr;
    PlotPicture* picPlot = nullptr;
    CarMarker* Car = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QComboBox* cmbEntryAngle = nullptr;
    QComboBox* cmbExitAngle = nullptr;
    QComboBox* cmbType = nullptr;
    QComboBox* cmbEntryLanes = nullptr;
    QComboBox* cmbExitLanes = nullptr;
    QComboBox* cmbMaxLanes = nullptr;
    QComboBox* cmbMaxRows = nullptr;
    QLineEdit* txtEntryCenterX = nullptr;
    QLineEdit* txtEntryCenterY = nullptr;
    QLineEdit* txtExitCenterX = nullptr;
    QLineEdit* txtExitCenterY = nullptr;
    QLabel* Image1 = nullptr;
    platform::FlexGrid* fgPlotInfo = nullptr;
    QLineEdit* txtDetailX = nullptr;
    QLineEdit* txtDetailY = nullptr;
    QComboBox* cmbApexFlag = nullptr;
    QComboBox* cmbSpeed = nullptr;
    QComboBox* cmbNull = nullptr;
    QComboBox* cmbLaneIndex = nullptr;
    QComboBox* cmbCarAngle = nullptr;
    QPushButton* cmdLoadFromGrid = nullptr;
    QPushButton* cmdSetNull = nullptr;
    QPushButton* cmdStep = nullptr;
    QPushButton* cmdWriteTIN = nullptr;
    QPushButton* cmdWriteTIN2 = nullptr;
    QPushButton* cmdSetPlotInfo = nullptr;
    QLineEdit* txtXPlot = nullptr;
    QLineEdit* txtYPlot = nullptr;
    QLineEdit* txtMouseX = nullptr;
    QLineEdit* txtMouseY = nullptr;

protected:
    PlotterWindow(Kind kind, PlotterMemory& memory, const QString& name, const QString& caption);

private:
    QWidget* BuildPieceTab();
    QWidget* BuildPlottingTab();
    QWidget* BuildPositionPanel();
    void SetScrollRanges();
    void MoveToNextRow();
    void SelectDataColumns(int row);
    void ShowCarPosition();
    // The car angle of the combo as a facing code 0..23; a value outside that range wraps round and
    // the combo is set to the wrapped value.
    int CarAngle();
    void SetCarAngle(int angle);
    void ShowPiecePicture(const QString& path);
    bool HasDataRows() const;
    int ColumnTwips(int col) const;

    Kind m_kind;
    PlotterMemory& m_memory;
    QString m_PieceFolder;  // "Track Pieces" of the program folder, without the closing "/"
    // Each listed file's name and the five items of its first line (type -1: the line could not be read).
    QStringList m_CatalogName;
    std::vector<int16_t> m_CatalogEntryAngle, m_CatalogExitAngle, m_CatalogType, m_CatalogEntryLanes,
        m_CatalogExitLanes;
};

// The memory of each window, and a fresh start of both (a new run of Tresca, for tests).
PlotterMemory& PiecePlotterMemory();
PlotterMemory& TrackPlotterMemory();
void ForgetPlotterMemory();

// A car angle of any whole value as one of the 24 facing codes.
int WrapCarAngle(double angle);

}  // namespace tresca

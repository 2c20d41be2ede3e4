#pragma once

#include <QMainWindow>
#include <array>

#include "tresca/designer/PieceCatalogue.h"
#include "tresca/designer/TrackDesign.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tresca {

class DesignSurface;

// Tresca's designer window, "Velmora Track Builder": the piece tree, the insert, delete and connect
// buttons, the two drawing surfaces (full scale on "Detail", half scale on "Zoom Out"), the track
// information tab and the status bar. The design itself lives in a TrackDesign the window shows.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain();

    void Form_Load();
    void Form_Unload();

    // Scroll a surface so that the newest piece's corner (the first piece's preview before it is placed,
    // else the cursor) comes to the middle of its viewport.
    void RepositionScrollBars1();
    void RepositionScrollBars2();

    TrackDesign& Design() { return m_Design; }
    const PieceCatalogue& Catalogue() const { return m_Catalogue; }

    // The buttons and commands.
    void cmdInsert_Click();
    void cmdInsertPreview_Click();
    void cmdDeleteLast_Click();
    void cmdClearTrack_Click();
    void cmdAlignEnds_Click();
    void cmdPreviewFullTrack_Click();
    void cmdLoadTDF_Click();
    void cmdSaveTDF_Click();
    void cmdSaveTrk_Click();
    void cmdPlot_Click();
    void LoadPieceTree();
    void TreeView1_NodeClick(QTreeWidgetItem* node);

    // The menus.
    void mnuLoadTDF_Click();
    void mnuLoadGif_Click();
    void mnuSaveTDF_Click();
    void mnuSaveTRK_Click();
    void mnuDesignClearTrack_Click();
    void mnuDesignClearTrackGif_Click();
    void mnuDesignPreviewTrack_Click();
    void mnuPlotPlotTrackPiece_Click();
    void mnuTrackPlot_Click();
    void mnuStretchDelete_Click();
    // The eight insert entries of the Stretch menu differ only in the straight they insert.
    void StretchInsert(const QString& prefix, const QString& suffix);

    // The Track Information tab.
    void SSTab1_Click(int previousTab);
    void optTrackArea_Click(int index);
    void optKerb_Click(int index);
    void chkSpanSF_Click();
    void txtTrackShortName_LostFocus();

    // Mouse events of the surfaces and their pictures. Button is 1 left, 2 right (3 both); X and Y are
    // twips of the surface the event happened on, relative to the picture (or to the drawing for the
    // surfaces' own MouseDown). Piece image i is index i on surface 1 and i + 600 on surface 2.
    void Picture2_MouseDown(int button, double x, double y);
    void Picture4_MouseDown(int button, double x, double y);
    void imgTP_MouseMove(int index, int button, double x, double y);
    void imgTP_MouseUp(int index, int button, double x, double y);
    void imgPodium_MouseDown(int button);
    void imgPodiumZ_MouseDown(int button);
    void imgPodium_MouseMove(int button, double x, double y);
    void imgPodiumZ_MouseMove(int button, double x, double y);
    void imgTrackInfo2_MouseMove(int button, double x, double y);
    void imgTrackInfo4_MouseMove(int button, double x, double y);
    void imgX2_Click();
    void imgX4_Click();

    // Controls, named as the rest of Tresca knows them.
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDeleteLast = nullptr;
    QPushButton* cmdAlignEnds = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Picture3 = nullptr;
    DesignSurface* Picture2 = nullptr;
    DesignSurface* Picture4 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll2 = nullptr;
    QScrollBar* VScroll2 = nullptr;
    QLabel* picPreview = nullptr;

    QLineEdit* txtTrackName = nullptr;
    QLineEdit* txtTrackCity = nullptr;
    QLineEdit* txtTrackCountry = nullptr;
    QLineEdit* txtTrackShortName = nullptr;
    QLineEdit* txtTrackDistance = nullptr;
    QComboBox* cmbStart = nullptr;
    QComboBox* cmbAcc = nullptr;
    QComboBox* cmbDec = nullptr;
    QComboBox* cmbTop = nullptr;
    QComboBox* cmbWear = nullptr;
    QGroupBox* framePitDetails = nullptr;
    QLineEdit* txtPitEntry = nullptr;
    QLineEdit* txtPitExit = nullptr;
    QCheckBox* chkSpanSF = nullptr;
    QLineEdit* txtTrackLength = nullptr;
    QLineEdit* txtSpeedLength = nullptr;
    QLineEdit* txtMaxLanes = nullptr;
    std::array<QRadioButton*, 4> optTrackArea{};
    QGroupBox* frameKerbColor = nullptr;
    std::array<QRadioButton*, 2> optKerb{};
    // The testing read-outs, never shown.
    QLineEdit* txtLastX = nullptr;
    QLineEdit* txtLastY = nullptr;
    QLineEdit* txtLanes = nullptr;
    QLineEdit* txtDirection = nullptr;
    std::array<QLabel*, 5> StatusPanel{};  // panels 1 .. 4

    QAction* mnuLoadTDF = nullptr;
    QAction* mnuLoadGif = nullptr;
    QAction* mnuSaveTDF = nullptr;
    QAction* mnuSaveTRK = nullptr;
    QAction* mnuDesignClearTrack = nullptr;
    QAction* mnuDesignClearTrackGif = nullptr;
    QAction* mnuDesignPreviewTrack = nullptr;
    QAction* mnuDesignMeasureArea = nullptr;
    QAction* mnuPlotPlotTrackPiece = nullptr;
    QAction* mnuTrackPlot = nullptr;
    QMenu* mnuStretch = nullptr;
    QAction* mnuStretchDelete = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildPieceColumn();
    QWidget* BuildSurfacePage(QWidget*& viewport, DesignSurface*& drawing, QScrollBar*& hBar, QScrollBar*& vBar,
                              int divisor);
    QWidget* BuildInformationPage();
    void BuildHiddenControls();
    void BuildMenus();

    // Sizes a drawing to the track area, sets its scroll ranges and places it for the bars' values.
    void FitSurface(int surface);
    void PanSurface(int surface);
    void RepositionScrollBars(int surface);
    // After any change to the chain: the tree, the buttons, the scroll bars, the read-outs. `replayed`: the chain
    // ends in a piece nobody has just chosen (a load, a save or a rebuild, whether the rebuild went through or not).
    void AfterChainChange(bool replayed);
    // The piece chosen before goes with its preview: a piece is chosen again from the tree.
    void ForgetChosenPiece();
    void ShowReadouts();
    void ShowDesignOptions();
    // Drags a picture held as a surface-1 rectangle by the rule of the surfaces.
    bool DragPicture(QRectF& rect, int surface, double x, double y);
    void RedrawSurfaces();

    TrackDesign m_Design;
    PieceCatalogue m_Catalogue;
    int m_PreviousTab = 0;
};

}  // namespace tresca

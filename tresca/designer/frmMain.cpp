/*
 * The designer's main window. It builds the piece tree, two drawing surfaces with their scroll
 * bars (Zoom Out at half scale, Detail at full scale), the Track Information tab, the menus and
 * the status bar, and passes each command to the TrackDesign it owns (m_Design) and to the shared
 * globals. A tree click loads the chosen picture into m_Design and g_SelectedPieceFile and
 * previews it. Insert, Connect Ends, the stretch commands, the kerb colour, a load and a save all
 * finish in AfterChainChange, which scrolls to the newest piece, rebuilds the tree, sets which
 * buttons are shown, and refreshes the read-outs and both surfaces. Form_Load has to run before
 * the window is used: it loads the catalogue, chooses the Medium area and clears the track.
 */
#include "tresca/designer/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/ElidedLabel.h"
#include "platform/FileError.h"
#include "platform/Forms.h"
#include "platform/NameBox.h"
#include "platform/Picture.h"
#include "platform/SeqFile.h"
#include "platform/Twips.h"
#include "platform/TypedText.h"
#include "platform/VbNum.h"
#include "tresca/designer/DesignSurface.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmFullTrackView.h"
#include "tresca/plotter/OpenPlotters.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/modFileError.h"
#include "tresca/trackfiles/modTrackDesignFile.h"
#include "tresca/trackfiles/modTrackFile.h"

namespace tresca {

namespace {

// Twips per screen pixel. TreeView1_NodeClick uses it to turn a picture's pixel size into the
// twips of m_PieceWidth and m_PieceHeight.
constexpr double kTwips = platform::kTwipsPerPixel;
// The viewport of each drawing surface, in twips.
constexpr int kViewportWidth = 10575;
// FitSurface and PanSurface centre each surface on this viewport; the scroll range is half of the
// surface's excess over it.
constexpr int kViewportHeight = 8775;
// Item data that holds each tree node's key: "R" for the root, a category key for a category, a
// piece key for a leaf. TreeView1_NodeClick reads the parent's key to tell a piece from a
// category.
constexpr int kKeyRole = Qt::UserRole;
// Form_Load names at most this many skipped piece files. With 15 skipped, 12 are named and one
// more line reads "... and 3 more".
constexpr int kMaxListedSkips = 12;
// The units of a track's short name the game shows.
constexpr int kShortNameLength = 6;

// The indexes match the order the constructor adds the pages in.
enum Tab { kTabZoomOut = 0, kTabDetail = 1, kTabInformation = 2 };

// A read-only box for values only the window writes: totals, distance, pit rows and the hidden
// cursor read-outs.
QLineEdit* ReadOut(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QComboBox* SetupList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

// "40(0)" shows the value and, in brackets, its set-up point cost.
template <size_t N>
QStringList SetupItems(const std::array<int, N>& values, int firstCost)
{
    // Item i costs firstCost + i. kWearChoices with firstCost -1 gives 3(-1), 4(0), 5(1), 6(2),
    // 7(3); the other lists start at a cost of 0.
    QStringList items;
    for (size_t i = 0; i < N; ++i)
        items << QString("%1(%2)").arg(values[i]).arg(firstCost + static_cast<int>(i));
    return items;
}

// Returns the position of a design value in its choice list, or -1 when the value is not one of
// the choices. The list then shows no selection, and its handler ignores the -1, so the design
// keeps its value.
template <size_t N>
int IndexOf(const std::array<int, N>& values, double value)
{
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value)
            return static_cast<int>(i);
    return -1;
}

// Text for the hidden cursor read-outs, formatted by platform::FormatGeneral.
QString Plain(double value) { return platform::FormatGeneral(value); }

}  // namespace

// Builds all the widgets and wires their signals; nothing is loaded from disk until Form_Load.
frmMain::frmMain()
{
    setObjectName("frmMain");
    setWindowTitle("Velmora Track Builder");

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(6, 6, 6, 2);
    row->addWidget(BuildPieceColumn());

    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName("SSTab1");
    // The Zoom Out page draws at divisor 2 into Picture3/Picture4 with the second pair of bars;
    // Detail draws at divisor 1.
    SSTab1->addTab(BuildSurfacePage(Picture3, Picture4, HScroll2, VScroll2, 2), "Zoom Out");
    SSTab1->addTab(BuildSurfacePage(Picture1, Picture2, HScroll1, VScroll1, 1), "Detail");
    SSTab1->addTab(BuildInformationPage(), "Track Information");
    SSTab1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(SSTab1, 0, Qt::AlignTop);
    row->addStretch(1);
    setCentralWidget(central);

    for (int i = 1; i <= 4; ++i) {
        // A long path or piece name is cut in its panel, never widening the window past the screen; the first
        // names the design's file, whose name is at the end of its path.
        const Qt::TextElideMode cut = i == 1 ? Qt::ElideMiddle : Qt::ElideRight;
        // Panels 1 .. 4 mirror m_StatusPanel, whose index 0 is unused, so ShowReadouts can copy
        // them by the same index.
        StatusPanel[static_cast<size_t>(i)] = new platform::ElidedLabel(this, 0, cut);
        StatusPanel[static_cast<size_t>(i)]->setText(" ");
        StatusPanel[static_cast<size_t>(i)]->setObjectName(QString("StatusBar1(%1)").arg(i));
        StatusPanel[static_cast<size_t>(i)]->setFrameShape(QFrame::StyledPanel);
        // Panels 1 and 2 each take three shares of the bar's spare width, panels 3 and 4 one share
        // each.
        statusBar()->addWidget(StatusPanel[static_cast<size_t>(i)], i == 1 || i == 2 ? 3 : 1);
    }
    statusBar()->setSizeGripEnabled(false);

    BuildHiddenControls();
    BuildMenus();

    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDeleteLast, &QPushButton::clicked, this, [this] { cmdDeleteLast_Click(); });
    connect(cmdAlignEnds, &QPushButton::clicked, this, [this] { cmdAlignEnds_Click(); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    // currentChanged reports only the tab now shown. The lambda remembers it in m_PreviousTab, so
    // SSTab1_Click learns which tab was left; its description check depends on that.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int now) {
        const int previous = m_PreviousTab;
        m_PreviousTab = now;
        SSTab1_Click(previous);
    });
    // The first two bars belong to surface 1, the last two to surface 2. Any change of value moves
    // that surface's drawing inside its viewport.
    const std::array<QScrollBar*, 4> bars = {HScroll1, VScroll1, HScroll2, VScroll2};
    for (size_t i = 0; i < bars.size(); ++i)
        connect(bars[i], &QScrollBar::valueChanged, this, [this, i] { PanSurface(i < 2 ? 1 : 2); });
}

// The left column: the piece tree takes all spare height, and the three command buttons sit below
// it at a fixed width.
QWidget* frmMain::BuildPieceColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeWidget(column);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumWidth(250);
    layout->addWidget(TreeView1, 1);
    cmdInsert = new QPushButton("Insert Track Piece", column);
    cmdInsert->setObjectName("cmdInsert");
    cmdDeleteLast = new QPushButton("Delete Last", column);
    cmdDeleteLast->setObjectName("cmdDeleteLast");
    cmdAlignEnds = new QPushButton("Connect Ends", column);
    cmdAlignEnds->setObjectName("cmdAlignEnds");
    // Each button keeps its slot while hidden: a button that moved into the place of one that just went
    // would take the second click of a double-click meant for the first.
    for (QPushButton* button : {cmdInsert, cmdDeleteLast, cmdAlignEnds}) {
        button->setMinimumHeight(30);
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        layout->addWidget(button);
    }
    column->setFixedWidth(280);
    return column;
}

// One surface page. A fixed viewport widget holds a DesignSurface that draws m_Design at 1/divisor
// scale, with one scroll bar to its right and one below it. The surface is moved inside the
// viewport by PanSurface rather than scrolled. The reference parameters receive the widgets
// created here.
QWidget* frmMain::BuildSurfacePage(QWidget*& viewport, DesignSurface*& drawing, QScrollBar*& hBar, QScrollBar*& vBar,
                                   int divisor)
{
    auto* page = new QWidget(this);
    const int w = platform::TwipsToPixels(kViewportWidth);
    const int h = platform::TwipsToPixels(kViewportHeight);
    const int bar = 17;
    const int margin = 8;
    viewport = new QWidget(page);
    viewport->setObjectName(divisor == 1 ? "Picture1" : "Picture3");
    viewport->setGeometry(margin, margin, w, h);
    viewport->setAutoFillBackground(true);
    drawing = new DesignSurface(m_Design, *this, divisor, viewport);
    drawing->setObjectName(divisor == 1 ? "Picture2" : "Picture4");
    vBar = new QScrollBar(Qt::Vertical, page);
    vBar->setObjectName(divisor == 1 ? "VScroll1" : "VScroll2");
    vBar->setGeometry(margin + w, margin, bar, h);
    hBar = new QScrollBar(Qt::Horizontal, page);
    hBar->setObjectName(divisor == 1 ? "HScroll1" : "HScroll2");
    hBar->setGeometry(margin, margin + h, w, bar);
    for (QScrollBar* b : {hBar, vBar}) {
        // Bar values are twips, because PanSurface adds them to twip offsets: a step moves the
        // drawing 100 twips and a page 500.
        b->setSingleStep(100);
        b->setPageStep(500);
    }
    // Both margins plus the viewport plus one bar, across and down, so the bars fit beside and
    // below the viewport.
    page->setFixedSize(margin * 2 + w + bar, margin * 2 + h + bar);
    return page;
}

// The Track Information tab. Each text box and set-up list writes straight into m_Design as it
// changes; ShowDesignOptions and Form_Load write the design's values back into them.
QWidget* frmMain::BuildInformationPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* details = new QGroupBox("Track Details", page);
    auto* form = new QFormLayout(details);
    txtTrackName = new QLineEdit(details);
    txtTrackName->setObjectName("txtTrackName");
    txtTrackCity = new QLineEdit(details);
    txtTrackCity->setObjectName("txtTrackCity");
    txtTrackCountry = new QLineEdit(details);
    txtTrackCountry->setObjectName("txtTrackCountry");
    txtTrackShortName = new QLineEdit(details);
    txtTrackShortName->setObjectName("txtTrackShortName");
    // The boxes hold what the track file keeps of them, so the designer sees what the game will show: a line end
    // pasted in is a blank, a '"' an "'", and the short name no more than the game shows, in whole letters.
    for (QLineEdit* box : {txtTrackName, txtTrackCity, txtTrackCountry})
        platform::MakeNameBox(box, platform::kMaxTypedTextLength);
    platform::MakeNameBox(txtTrackShortName, kShortNameLength);
    txtTrackDistance = ReadOut(details, "txtTrackDistance");
    form->addRow("Track Name:", txtTrackName);
    form->addRow("Track City:", txtTrackCity);
    form->addRow("Track Country:", txtTrackCountry);
    form->addRow("Track Short Name:", txtTrackShortName);
    form->addRow("Track Distance:", txtTrackDistance);
    grid->addWidget(details, 0, 0);

    auto* setup = new QGroupBox("Default Car Setup", page);
    auto* setupGrid = new QGridLayout(setup);
    cmbStart = SetupList(setup, "cmbStart", SetupItems(kStartChoices, 0));
    cmbAcc = SetupList(setup, "cmbAcc", SetupItems(kAccChoices, 0));
    cmbDec = SetupList(setup, "cmbDec", SetupItems(kDecChoices, 0));
    cmbTop = SetupList(setup, "cmbTop", SetupItems(kTopChoices, 0));
    // The wear list's costs start at -1, the other lists' at 0.
    cmbWear = SetupList(setup, "cmbWear", SetupItems(kWearChoices, -1));
    const std::pair<const char*, QComboBox*> lists[] = {
        {"Start", cmbStart}, {"Acc", cmbAcc}, {"Dec", cmbDec}, {"Top", cmbTop}, {"Wear", cmbWear}};
    for (int i = 0; i < 5; ++i) {
        setupGrid->addWidget(new QLabel(lists[i].first, setup), 0, i);
        setupGrid->addWidget(lists[i].second, 1, i);
    }
    grid->addWidget(setup, 0, 1, Qt::AlignTop);

    auto* misc = new QGroupBox("Misc Track Info", page);
    auto* miscForm = new QFormLayout(misc);
    txtTrackLength = ReadOut(misc, "txtTrackLength");
    txtSpeedLength = ReadOut(misc, "txtSpeedLength");
    txtMaxLanes = ReadOut(misc, "txtMaxLanes");
    miscForm->addRow("Total Rows:", txtTrackLength);
    miscForm->addRow("Speed Rows:", txtSpeedLength);
    miscForm->addRow("Max Lanes:", txtMaxLanes);
    grid->addWidget(misc, 1, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    auto* area = new QGroupBox("Track Area", page);
    auto* areaRow = new QHBoxLayout(area);
    // The radio index is the index used by SetTrackArea and g_TrackArea, 0 Small .. 3 Extra Large.
    const char* areaCaptions[] = {"Small", "Medium", "Large", "Extra Large"};
    for (int i = 0; i < 4; ++i) {
        optTrackArea[static_cast<size_t>(i)] = new QRadioButton(areaCaptions[i], area);
        optTrackArea[static_cast<size_t>(i)]->setObjectName(QString("optTrackArea(%1)").arg(i));
        areaRow->addWidget(optTrackArea[static_cast<size_t>(i)]);
        // clicked fires only on a click, not on setChecked. ShowDesignOptions can therefore mark a
        // button without resizing the drawing.
        connect(optTrackArea[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { optTrackArea_Click(i); });
    }
    right->addWidget(area);

    // Form_Load hides this group. Its row read-outs are only ever set to a blank here.
    framePitDetails = new QGroupBox("Pit Lane Details", page);
    framePitDetails->setObjectName("framePitDetails");
    auto* pitForm = new QFormLayout(framePitDetails);
    txtPitEntry = ReadOut(framePitDetails, "txtPitEntry");
    txtPitExit = ReadOut(framePitDetails, "txtPitExit");
    chkSpanSF = new QCheckBox("Span Start/Finish Line", framePitDetails);
    chkSpanSF->setObjectName("chkSpanSF");
    pitForm->addRow("Pit Entry Row:", txtPitEntry);
    pitForm->addRow("Pit Exit Row:", txtPitExit);
    pitForm->addRow(chkSpanSF);
    right->addWidget(framePitDetails);

    frameKerbColor = new QGroupBox("Track Kerb Color", page);
    frameKerbColor->setObjectName("frameKerbColor");
    auto* kerbRow = new QHBoxLayout(frameKerbColor);
    const char* kerbCaptions[] = {"Red", "Blue"};
    for (int i = 0; i < 2; ++i) {
        optKerb[static_cast<size_t>(i)] = new QRadioButton(kerbCaptions[i], frameKerbColor);
        optKerb[static_cast<size_t>(i)]->setObjectName(QString("optKerb(%1)").arg(i));
        kerbRow->addWidget(optKerb[static_cast<size_t>(i)]);
        connect(optKerb[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { optKerb_Click(i); });
    }
    right->addWidget(frameKerbColor);
    right->addStretch(1);
    grid->addLayout(right, 1, 1);
    grid->setRowStretch(2, 1);

    // textChanged also fires on setText, so filling the boxes from the design writes the same text
    // back into it.
    connect(txtTrackName, &QLineEdit::textChanged, this, [this](const QString& t) { m_Design.m_TrackName = t; });
    connect(txtTrackCity, &QLineEdit::textChanged, this, [this](const QString& t) { m_Design.m_TrackCity = t; });
    connect(txtTrackCountry, &QLineEdit::textChanged, this, [this](const QString& t) { m_Design.m_TrackCountry = t; });
    connect(txtTrackShortName, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_Design.m_TrackShortName = t; });
    // editingFinished fires on Return or when the box loses focus; either one cuts the short name
    // to whole letters.
    connect(txtTrackShortName, &QLineEdit::editingFinished, this, [this] { txtTrackShortName_LostFocus(); });
    connect(chkSpanSF, &QCheckBox::toggled, this, [this] { chkSpanSF_Click(); });
    // The index is -1 when the list loses its selection, as ShowDesignOptions does for a value not
    // in the list. The design's value is then left as it is.
    connect(cmbStart, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_Design.m_DefStart = kStartChoices[static_cast<size_t>(i)];
    });
    connect(cmbAcc, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_Design.m_DefAcc = kAccChoices[static_cast<size_t>(i)];
    });
    connect(cmbDec, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_Design.m_DefDec = kDecChoices[static_cast<size_t>(i)];
    });
    connect(cmbTop, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_Design.m_DefTop = kTopChoices[static_cast<size_t>(i)];
    });
    connect(cmbWear, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_Design.m_DefWear = static_cast<int16_t>(kWearChoices[static_cast<size_t>(i)]);
    });
    return page;
}

// Frame4 stays hidden, so its children are never shown: picPreview holds the chosen piece's
// picture, and the read-outs hold the cursor's place, lanes and direction.
void frmMain::BuildHiddenControls()
{
    // The picture of the chosen piece and the testing read-outs: never shown.
    auto* frame4 = new QWidget(this);
    frame4->setObjectName("Frame4");
    frame4->hide();
    picPreview = new QLabel(frame4);
    picPreview->setObjectName("picPreview");
    txtLastX = ReadOut(frame4, "txtLastX");
    txtLastY = ReadOut(frame4, "txtLastY");
    txtLanes = ReadOut(frame4, "txtLanes");
    txtDirection = ReadOut(frame4, "txtDirection");
}

// Builds the Load, Save, Clear, Preview and Plot menus, the Track Plot action on the bar itself,
// and the Stretch pop-up. Each action calls its handler.
void frmMain::BuildMenus()
{
    QMenu* load = menuBar()->addMenu("&Load");
    mnuLoadTDF = load->addAction("Load Design File (.tdf)", this, [this] { mnuLoadTDF_Click(); });
    mnuLoadGif = load->addAction("Load Track Graphic Background", this, [this] { mnuLoadGif_Click(); });
    QMenu* save = menuBar()->addMenu("&Save");
    mnuSaveTDF = save->addAction("Save Design File (.tdf)", this, [this] { mnuSaveTDF_Click(); });
    mnuSaveTRK = save->addAction("Save Track File (.trk)", this, [this] { mnuSaveTRK_Click(); });
    QMenu* clear = menuBar()->addMenu("&Clear");
    mnuDesignClearTrack = clear->addAction("Clear Track", this, [this] { mnuDesignClearTrack_Click(); });
    mnuDesignClearTrackGif =
        clear->addAction("Clear Track Background", this, [this] { mnuDesignClearTrackGif_Click(); });
    QMenu* preview = menuBar()->addMenu("&Preview");
    mnuDesignPreviewTrack = preview->addAction("Preview Track", this, [this] { mnuDesignPreviewTrack_Click(); });
    // Measuring runs only inside the track save.
    mnuDesignMeasureArea = preview->addAction("Measure Area");
    // The action has no handler and stays disabled.
    mnuDesignMeasureArea->setEnabled(false);
    QMenu* plot = menuBar()->addMenu("&Plot");
    mnuPlotPlotTrackPiece = plot->addAction("Plot New Track Piece", this, [this] { mnuPlotPlotTrackPiece_Click(); });
    mnuTrackPlot = menuBar()->addAction("Track Plot", this, [this] { mnuTrackPlot_Click(); });

    // The Stretch menu pops up over the marker of a chosen piece; it is not on the menu bar.
    mnuStretch = new QMenu("Stretch", this);
    mnuStretch->setObjectName("mnuStretch");
    struct Entry {
        const char* caption;
        const char* prefix;
    };
    // Each entry's prefix names a straight variant; its submenu passes that prefix and a lane
    // suffix, "_R.tpi" or "_L.tpi", to StretchInsert.
    const Entry entries[] = {{"Insert Short Straight (-2 pixels)", "S_S3_"},
                             {"Insert Standard Straight", "S_"},
                             {"Insert Long Straight (+2 pixels)", "S_L3_"},
                             {"Insert Long Straight (+10 pixels)", "S_L_"}};
    for (const Entry& e : entries) {
        QMenu* sub = mnuStretch->addMenu(e.caption);
        // Copied into a QString so each lambda keeps its own prefix.
        const QString prefix = e.prefix;
        // The standard straight's left entry reads "Inside Lane-  Left".
        const QString left = prefix == "S_" ? "Inside Lane-  Left" : "Inside Lane - Left";
        sub->addAction("Inside Lane - Right", this, [this, prefix] { StretchInsert(prefix, "_R.tpi"); });
        sub->addAction(left, this, [this, prefix] { StretchInsert(prefix, "_L.tpi"); });
    }
    // imgTP_MouseUp shows this entry only when the chosen piece allows it
    // (m_StretchDeleteVisible).
    mnuStretchDelete = mnuStretch->addAction("Delete Piece", this, [this] { mnuStretchDelete_Click(); });
}

// The catalogue is loaded first, because LoadPieceTree builds from it. The Medium area is sized
// before the clear, because ClearTrack puts the cursor and start point in the middle of the track
// area.
void frmMain::Form_Load()
{
    QStringList skipped;
    m_Catalogue = LoadCatalogue(g_AppFolder + "Track Pieces/", &skipped);
    if (!skipped.isEmpty()) {
        // One message for all of them: a damaged catalogue must not greet the designer with a box per file.
        QStringList listed = skipped.mid(0, kMaxListedSkips);
        if (skipped.size() > kMaxListedSkips)
            listed << QString("... and %1 more").arg(skipped.size() - kMaxListedSkips);
        platform::MsgBox("These track pieces are missing or corrupt and are not offered:  \n\n" + listed.join("\n"),
                         platform::vbOKOnly + platform::vbExclamation, kTrescaTitle);
    }
    // setChecked does not emit clicked, so the handler is called directly to size the drawing and
    // fit both surfaces.
    optTrackArea[1]->setChecked(true);
    optTrackArea_Click(1);
    cmdClearTrack_Click();
    LoadPieceTree();
    ShowDesignOptions();
    framePitDetails->hide();
    frameKerbColor->hide();
    // The boxes start with the design's default description texts.
    txtTrackName->setText(m_Design.m_TrackName);
    txtTrackCity->setText(m_Design.m_TrackCity);
    txtTrackCountry->setText(m_Design.m_TrackCountry);
    txtTrackShortName->setText(m_Design.m_TrackShortName);
}

// Closes the Full Track View when it is still open, so it does not outlive the designer.
void frmMain::Form_Unload()
{
    if (g_FullTrackViewOpen)
        platform::Unload<frmFullTrackView>();
}

// A window close runs the same unload as the form's own Form_Unload.
void frmMain::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QMainWindow::closeEvent(event);
}

// ---- drawing surfaces and scrolling ----

void frmMain::FitSurface(int surface)
{
    // Sizes the surface to the drawing, then gives each bar a range of plus or minus half the
    // surface's excess over the viewport, so value 0 centres the drawing. For example, a surface
    // 20575 twips wide against the 10575 viewport gives -5000 .. 5000.
    DesignSurface* drawing = surface == 1 ? Picture2 : Picture4;
    QScrollBar* h = surface == 1 ? HScroll1 : HScroll2;
    QScrollBar* v = surface == 1 ? VScroll1 : VScroll2;
    drawing->FitToDrawing();
    const QSizeF size = drawing->SurfaceSize();
    const int hRange = platform::CInt((size.width() - kViewportWidth) / 2);
    const int vRange = platform::CInt((size.height() - kViewportHeight) / 2);
    // setRange can clamp the value and emit valueChanged, which would pan with only one range set.
    // The signals are blocked, and PanSurface runs once after both ranges are set.
    const QSignalBlocker blockH(h);
    const QSignalBlocker blockV(v);
    h->setRange(-hRange, hRange);
    v->setRange(-vRange, vRange);
    PanSurface(surface);
}

// Puts the surface's left edge at -((W - viewport)/2 + value). With W = 20575, a value of 0 gives
// -5000 (centred), -5000 gives 0 (left edge shown) and 5000 gives -10000 (right edge shown); the
// vertical works the same way.
void frmMain::PanSurface(int surface)
{
    DesignSurface* drawing = surface == 1 ? Picture2 : Picture4;
    const QScrollBar* h = surface == 1 ? HScroll1 : HScroll2;
    const QScrollBar* v = surface == 1 ? VScroll1 : VScroll2;
    const QSizeF size = drawing->SurfaceSize();
    const float left = -static_cast<float>((size.width() - kViewportWidth) / 2 + h->value());
    const float top = -static_cast<float>((size.height() - kViewportHeight) / 2 + v->value());
    drawing->move(platform::TwipsToPixels(left), platform::TwipsToPixels(top));
}

// Scrolls a surface so the newest piece's corner is in the middle of the viewport. A value of x -
// W/2 makes PanSurface put the left edge at viewport/2 - x, which brings x to the centre. Near the
// drawing's edges the value is clamped to the bar's range.
void frmMain::RepositionScrollBars(int surface)
{
    const DesignSurface* drawing = surface == 1 ? Picture2 : Picture4;
    QScrollBar* h = surface == 1 ? HScroll1 : HScroll2;
    QScrollBar* v = surface == 1 ? VScroll1 : VScroll2;
    const int d = drawing->Divisor();
    // Before the first piece is placed its preview is the newest piece. The cursor lies at the preview's
    // entry, not at its corner: centring it would move the view by that much when the piece goes down.
    size_t slot = static_cast<size_t>(m_Design.m_PieceCount);
    if (slot == 0 && m_Design.m_PieceImage[1].visible)
        slot = 1;
    // The rectangle is in surface-1 twips, so dividing by the divisor gives its place on this
    // surface.
    const QRectF& newest = m_Design.m_PieceImage[slot].rect;
    int32_t x = platform::CLng(newest.left() / d);
    int32_t y = platform::CLng(newest.top() / d);
    // A corner at 0 falls back to this surface's cursor, which is already in this surface's twips
    // and needs no division.
    if (x == 0)
        x = platform::CLng(surface == 1 ? g_CursorX1 : g_CursorX2);
    if (y == 0)
        y = platform::CLng(surface == 1 ? g_CursorY1 : g_CursorY2);
    const QSizeF size = drawing->SurfaceSize();
    // Clamps to the bar's range first, so CInt only rounds values inside it.
    auto scrollTo = [](QScrollBar* bar, double t) {
        if (t < bar->minimum())
            bar->setValue(bar->minimum());
        else if (t > bar->maximum())
            bar->setValue(bar->maximum());
        else
            bar->setValue(platform::CInt(t));
    };
    scrollTo(v, y - size.height() / 2);
    scrollTo(h, x - size.width() / 2);
}

void frmMain::RepositionScrollBars1() { RepositionScrollBars(1); }

void frmMain::RepositionScrollBars2() { RepositionScrollBars(2); }

// Both surfaces repaint from m_Design; changes to the design show only after this.
void frmMain::RedrawSurfaces()
{
    Picture2->update();
    Picture4->update();
}

// ---- the chain ----

void frmMain::LoadPieceTree()
{
    // Rebuilds the tree each time. PieceTree chooses the categories and pieces from the catalogue,
    // whether the start/finish line is placed, and the cursor's lanes and direction.
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, QStringList("Track Pieces"));
    root->setData(0, kKeyRole, "R");
    const std::vector<TreeCategory> tree =
        PieceTree(m_Catalogue, g_StartFinishPlaced, m_Design.m_CursorLanes, m_Design.m_CursorDirection);
    for (const TreeCategory& category : tree) {
        auto* node = new QTreeWidgetItem(root, QStringList(category.caption));
        node->setData(0, kKeyRole, category.key);
        for (const TreeNode& piece : category.pieces) {
            auto* leaf = new QTreeWidgetItem(node, QStringList(piece.text));
            leaf->setData(0, kKeyRole, piece.key);
        }
        // The start-up tree opens its one category; the categories of a track being built stay closed.
        node->setExpanded(!g_StartFinishPlaced);
    }
    root->setExpanded(true);

    const TrackDesign& d = m_Design;
    // Insert is shown and then hidden unless the test below passes. Connect Ends is hidden here,
    // and AfterChainChange shows it again from m_AlignEndsVisible.
    cmdInsert->setVisible(true);
    cmdAlignEnds->setVisible(false);
    // Nothing is chosen from a fresh tree of an empty track; a stale choice must not start a track.
    if (d.m_LastEntryLanes != d.m_CursorLanes || d.m_LastEntryAngle != d.m_CursorDirection ||
        d.m_LastPieceType != kTypeStraight || d.m_PieceCount <= 1)
        cmdInsert->setVisible(false);
    // Reached with Insert shown only after a straight whose entry lanes and angle match the
    // cursor, in a chain of two or more pieces. The same straight (g_SelectedPieceFile is
    // unchanged) is then previewed at the new cursor, ready to be inserted again.
    if (d.m_LastPieceType == kTypeStraight && d.m_PieceCount > 1 && cmdInsert->isVisible())
        cmdInsertPreview_Click();
}

// Handles a click on a piece in the tree. It loads the piece's picture as the insert input, marks
// whether it is the start/finish piece, previews it, and scrolls both surfaces to it.
void frmMain::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    // The root leads nowhere. Any other click hides the stretch outline and marker, even a click
    // on a category.
    if (!node || node->text(0) == "Track Pieces")
        return;
    m_Design.m_StretchOutline.visible = false;
    m_Design.m_StretchMarkerVisible = false;
    RedrawSurfaces();
    const QString parentKey = node->parent() ? node->parent()->data(0, kKeyRole).toString() : QString();
    // Only a leaf whose parent carries a category key, other than the root, is a piece.
    if (!IsCategoryKey(parentKey) || parentKey == "R")
        return;

    m_Design.m_StatusPanel[4] = "  " + node->text(0) + "  ";
    const QString picturePath = NodePicture(m_Catalogue, node->text(0));
    const QImage picture = platform::ReadPicture(picturePath);
    // An unreadable picture is reported, and the previous choice and g_SelectedPieceFile stay as
    // they were.
    if (picture.isNull()) {
        ReportFileError(platform::kErrFileNotFound, picturePath);
        return;
    }
    g_SelectedPieceFile = picturePath;
    picPreview->setPixmap(QPixmap::fromImage(picture));
    m_Design.m_PreviewPicture = picture;
    // Size in twips: at 15 twips per pixel, a picture 40 pixels wide gives 600.
    m_Design.m_PieceWidth = platform::CInt(picture.width() * kTwips);
    m_Design.m_PieceHeight = platform::CInt(picture.height() * kTwips);
    // A piece under the "SF" category is the start/finish line, and it puts the cursor in the
    // middle of the track area.
    g_StartPieceChosen = parentKey == "SF";
    if (g_StartPieceChosen) {
        // Leaving the Information tab runs SSTab1_Click's description check.
        if (SSTab1->currentIndex() == kTabInformation)
            SSTab1->setCurrentIndex(kTabZoomOut);
        // Surface 1 takes half the track area and surface 2 a quarter (the half-scale middle). On
        // Medium, 40000 x 30000 gives (20000, 15000) and (10000, 7500).
        g_CursorX1 = platform::Int(m_Design.m_TrackAreaWidth / 2);
        g_CursorY1 = platform::Int(m_Design.m_TrackAreaHeight / 2.0);
        g_CursorX2 = platform::Int(m_Design.m_TrackAreaWidth / 4);
        g_CursorY2 = platform::Int(m_Design.m_TrackAreaHeight / 4.0);
    }
    cmdInsert->setVisible(true);
    // The preview shows where Insert would put the piece. Delete Last is offered only while pieces
    // are placed.
    cmdInsertPreview_Click();
    cmdDeleteLast->setVisible(m_Design.m_PieceCount > 0);
    RepositionScrollBars1();
    RepositionScrollBars2();
    ShowReadouts();
    // The focus goes to Insert, so Space or Return inserts the previewed piece.
    cmdInsert->setFocus();
}

void frmMain::cmdInsertPreview_Click()
{
    // A plotting file that cannot be read hides the preview and is reported. The view is scrolled
    // and redrawn either way.
    try {
        m_Design.PreviewPiece();
    } catch (const platform::FileError& e) {
        m_Design.HidePreview();
        ReportFileError(static_cast<int16_t>(e.Number()), e.Path());
    }
    RepositionScrollBars1();
    RepositionScrollBars2();
    RedrawSurfaces();
}

void frmMain::cmdInsert_Click()
{
    // False covers both a refusal (InsertPiece has already shown the length message) and a file
    // error. Only a piece actually placed refreshes the window, and it keeps the choice, since
    // replayed is false.
    bool inserted = false;
    try {
        inserted = m_Design.InsertPiece();
    } catch (const platform::FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), e.Path());
    }
    if (inserted)
        AfterChainChange(false);
}

// Refreshes the window after the chain has changed. replayed is true when the last piece came from
// a rebuild, a load or an exchange rather than from the tree.
void frmMain::AfterChainChange(bool replayed)
{
    // A button hidden while it has the keyboard would pass it to its neighbour: a second Space on Insert would
    // press Delete Last and take away the piece just put down. The keyboard goes to the pieces instead.
    QWidget* const keyboard = focusWidget();
    RepositionScrollBars1();
    RepositionScrollBars2();
    // LoadPieceTree may preview the same straight again; a replayed chain then has that preview
    // taken away.
    LoadPieceTree();
    // The last piece a rebuild or a load replayed was chosen by nobody just now.
    if (replayed)
        ForgetChosenPiece();
    cmdAlignEnds->setVisible(m_Design.m_AlignEndsVisible);
    cmdDeleteLast->setVisible(m_Design.m_PieceCount > 0);
    for (QPushButton* button : {cmdInsert, cmdDeleteLast, cmdAlignEnds})
        if (keyboard == button && button->isHidden())
            TreeView1->setFocus();
    ShowReadouts();
    RedrawSurfaces();
}

// Hides the preview slot and Insert until a piece is chosen from the tree again.
void frmMain::ForgetChosenPiece()
{
    // Kept, the button would insert a piece nobody sees where it would go.
    m_Design.HidePreview();
    cmdInsert->setVisible(false);
}

// Copies the totals, distance, cursor values and status panel texts from m_Design into the
// widgets.
void frmMain::ShowReadouts()
{
    const TrackDesign& d = m_Design;
    txtTrackLength->setText(QString::number(d.m_TotalRows));
    txtSpeedLength->setText(QString::number(d.m_SpeedRows));
    txtMaxLanes->setText(QString::number(d.m_MaxLanes));
    txtTrackDistance->setText(d.TrackDistanceText());
    txtLanes->setText(QString::number(d.m_CursorLanes));
    txtDirection->setText(QString::number(d.m_CursorDirection));
    txtLastX->setText(Plain(g_CursorX1));
    txtLastY->setText(Plain(g_CursorY1));
    for (int i = 1; i <= 4; ++i)
        StatusPanel[static_cast<size_t>(i)]->setText(d.m_StatusPanel[static_cast<size_t>(i)]);
}

// Writes the design's set-up, Span S/F flag, kerb colour and track area into the controls. The
// range checks keep an out-of-range global from indexing past the radio arrays.
void frmMain::ShowDesignOptions()
{
    const TrackDesign& d = m_Design;
    cmbStart->setCurrentIndex(IndexOf(kStartChoices, d.m_DefStart));
    cmbAcc->setCurrentIndex(IndexOf(kAccChoices, d.m_DefAcc));
    cmbDec->setCurrentIndex(IndexOf(kDecChoices, d.m_DefDec));
    cmbTop->setCurrentIndex(IndexOf(kTopChoices, d.m_DefTop));
    cmbWear->setCurrentIndex(IndexOf(kWearChoices, d.m_DefWear));
    chkSpanSF->setChecked(d.m_SpanSF == 1);
    if (g_KerbColor >= 0 && g_KerbColor <= 1)
        optKerb[static_cast<size_t>(g_KerbColor)]->setChecked(true);
    if (g_TrackArea >= 0 && g_TrackArea <= 3)
        optTrackArea[static_cast<size_t>(g_TrackArea)]->setChecked(true);
}

// After the piece goes, LoadPieceTree may preview a straight, but ForgetChosenPiece then hides
// that preview and Insert. Nothing can be inserted until a piece is chosen.
void frmMain::cmdDeleteLast_Click()
{
    m_Design.DeleteLast();
    LoadPieceTree();
    ForgetChosenPiece();
    cmdDeleteLast->setVisible(m_Design.m_PieceCount > 0);
    ShowReadouts();
    RedrawSurfaces();
}

void frmMain::cmdClearTrack_Click()
{
    // The Full Track View is closed because it showed the old chain. The Information tab is then
    // opened.
    m_Design.ClearTrack();
    if (platform::IsLoaded<frmFullTrackView>())
        platform::Unload<frmFullTrackView>();
    cmdDeleteLast->setVisible(false);
    LoadPieceTree();
    SSTab1->setCurrentIndex(kTabInformation);
    ShowReadouts();
    RedrawSurfaces();
}

// A rebuild that fails leaves the design as the load or the rebuild before it left it, whose last piece was replayed
// too: whether it goes through or not, a piece is chosen again afterwards.
void frmMain::cmdAlignEnds_Click()
{
    // The result is not checked: success or failure, the last piece counts as replayed, as the
    // comment above explains.
    m_Design.ConnectEnds();
    AfterChainChange(true);
}

void frmMain::StretchInsert(const QString& prefix, const QString& suffix)
{
    // A refused or missing straight has already been reported by the design; the window refreshes
    // either way.
    m_Design.InsertStretchStraight(prefix, suffix);
    AfterChainChange(true);
}

void frmMain::mnuStretchDelete_Click()
{
    m_Design.DeleteStretchPiece();
    AfterChainChange(true);
}

// ---- the track information tab ----

void frmMain::SSTab1_Click(int previousTab)
{
    // Leaving the Information tab with an empty or blank description text returns to that tab and
    // shows the message; the tab is set again after the modal box closes. Each time that tab is
    // left, the pit row read-outs are cleared to a blank.
    if (previousTab == kTabInformation) {
        if (!m_Design.DescriptionComplete()) {
            SSTab1->setCurrentIndex(kTabInformation);
            platform::MsgBox(kIncompleteDescriptionMessage, platform::vbOKOnly + platform::vbCritical, kTrescaTitle);
            SSTab1->setCurrentIndex(kTabInformation);
        }
        txtPitEntry->setText(" ");
        txtPitExit->setText(" ");
    }
    update();
}

// A new area changes the drawing's size, so both surfaces are refitted and their scroll ranges
// reset.
void frmMain::optTrackArea_Click(int index)
{
    m_Design.SetTrackArea(index);
    FitSurface(1);
    FitSurface(2);
    RedrawSurfaces();
}

void frmMain::optKerb_Click(int index)
{
    // SetKerbColor can refuse and keep the old colour. The radio is set from g_KerbColor, so it
    // shows the colour actually in force.
    m_Design.SetKerbColor(index);
    optKerb[static_cast<size_t>(g_KerbColor)]->setChecked(true);
    AfterChainChange(true);
}

void frmMain::chkSpanSF_Click()
{
    // The design keeps the flag as 1 or 0, and the pit read-outs are cleared.
    m_Design.m_SpanSF = chkSpanSF->isChecked() ? 1 : 0;
    txtPitEntry->setText(" ");
    txtPitExit->setText(" ");
}

void frmMain::txtTrackShortName_LostFocus()
{
    // Cut to whole letters: half of one outside the 16-bit range would be saved as a broken letter.
    if (txtTrackShortName->text().size() > kShortNameLength)
        txtTrackShortName->setText(platform::LeftWhole(txtTrackShortName->text(), kShortNameLength));
}

// ---- files ----

void frmMain::mnuLoadTDF_Click() { cmdLoadTDF_Click(); }

// The loader fills m_Design. The boxes, options, area and chain view are refreshed when it loaded
// or when it changed g_WorkFilePath, even if the load did not finish. Switching to Zoom Out
// afterwards runs the description check whenever Information was showing.
void frmMain::cmdLoadTDF_Click()
{
    const QString before = g_WorkFilePath;
    const bool loaded = ::tresca::cmdLoadTDF_Click(m_Design);
    if (loaded || g_WorkFilePath != before) {
        const QSignalBlocker blockName(txtTrackName);
        txtTrackName->setText(m_Design.m_TrackName);
        txtTrackCity->setText(m_Design.m_TrackCity);
        txtTrackCountry->setText(m_Design.m_TrackCountry);
        txtTrackShortName->setText(m_Design.m_TrackShortName);
        ShowDesignOptions();
        optTrackArea_Click(g_TrackArea);
        AfterChainChange(true);
    }
    SSTab1->setCurrentIndex(kTabZoomOut);
}

void frmMain::mnuSaveTDF_Click() { cmdSaveTDF_Click(); }

// The save can change the status panels (the first names the design's file), so the read-outs are
// refreshed.
void frmMain::cmdSaveTDF_Click()
{
    ::tresca::cmdSaveTDF_Click(m_Design);
    ShowReadouts();
}

void frmMain::mnuSaveTRK_Click()
{
    // None of the editing marks and no preview may end up in the track picture.
    m_Design.HideEditMarks();
    m_Design.HidePreview();
    RedrawSurfaces();
    cmdSaveTrk_Click();
}

// An incomplete description first brings the Information tab forward. The track save measures the
// area and resizes the drawing, so both surfaces are refitted afterwards.
void frmMain::cmdSaveTrk_Click()
{
    if (!m_Design.DescriptionComplete())
        SSTab1->setCurrentIndex(kTabInformation);
    ::tresca::cmdSaveTrk_Click(m_Design);
    FitSurface(1);
    FitSurface(2);
    AfterChainChange(true);
}

// Asks for a background picture. The filter lists description|pattern pairs, and a cancelled
// dialog changes nothing. A file that is not a picture is reported as a type mismatch and leaves
// the background as it was.
void frmMain::mnuLoadGif_Click()
{
    platform::FileDialogRequest request;
    request.title = "Load Track Graphic Background";
    request.filter = "Graphics File (*.gif)|*.gif|Bitmap File (*.bmp)|*.bmp|JPEG File (*.jpg)|*.jpg";
    request.defaultExt = "gif";
    request.initDir = g_AppFolder;
    const std::optional<QString> chosen = platform::Dialogs().FileDialog(request);
    if (!chosen)
        return;
    if (!m_Design.LoadBackground(*chosen))
        ReportFileError(platform::kErrTypeMismatch, *chosen);
    RedrawSurfaces();
}

void frmMain::mnuDesignClearTrack_Click() { cmdClearTrack_Click(); }

void frmMain::mnuDesignClearTrackGif_Click()
{
    m_Design.ClearBackground();
    RedrawSurfaces();
}

void frmMain::mnuDesignPreviewTrack_Click() { cmdPreviewFullTrack_Click(); }

// Renders the full-scale drawing to Temp.bmp in the program folder, loads it into the Full Track
// View, overlays the information box and runs the view modally. The inner block ends the wait
// cursor before any dialog appears. g_FullTrackViewOpen is set before the view runs and cleared by
// its Form_Unload.
void frmMain::cmdPreviewFullTrack_Click()
{
    const QString path = g_AppFolder + "Temp.bmp";
    {
        platform::WaitCursor wait;
        SSTab1->setCurrentIndex(kTabDetail);
        if (!platform::SaveBitmap(m_Design.RenderTrackPicture(), path)) {
            ReportSaveError(path);
            return;
        }
    }
    frmFullTrackView& view = platform::Form<frmFullTrackView>();
    // An unreadable file discards the half-made view before reporting.
    if (!view.LoadPicture(path)) {
        platform::Unload<frmFullTrackView>();
        ReportFileError(platform::kErrPathFileAccess, path);
        return;
    }
    view.ShowTrackInfo(m_Design);
    // Opened over the designer, as the plotters and the dialogs are, not wherever the screen's middle is.
    view.setParent(this, view.windowFlags() | Qt::Dialog);
    g_FullTrackViewOpen = true;
    platform::Dialogs().RunModal(view);
    platform::Unload<frmFullTrackView>();
}

void frmMain::mnuPlotPlotTrackPiece_Click() { cmdPlot_Click(); }

// The piece plotter and the track plotter open over this window.
void frmMain::cmdPlot_Click() { OpenPiecePlotter(this); }

void frmMain::mnuTrackPlot_Click() { OpenTrackPlotter(this); }

// ---- the mouse on the surfaces ----

bool frmMain::DragPicture(QRectF& rect, int surface, double x, double y)
{
    // x, y is the pointer inside the picture, and DragRule puts the picture's centre there. A
    // picture 600 wide grabbed at x = 500 moves 200 to the right; if an edge would leave the
    // surface, nothing moves.
    if (surface == 1)
        return TrackDesign::DragRule(rect, rect.topLeft() + QPointF(x, y), Picture2->SurfaceSize());
    // On surface 2 the picture is half the size at half the place; its surface-1 copy follows at twice.
    QRectF half(rect.topLeft() / 2, rect.size() / 2);
    // For example, a 600 x 400 picture at (1000, 800) becomes 300 x 200 at (500, 400). The rule is
    // tested against surface 2's size, and the move is doubled back into surface-1 twips.
    if (!TrackDesign::DragRule(half, half.topLeft() + QPointF(x, y), Picture4->SurfaceSize()))
        return false;
    rect.moveTo(half.topLeft() * 2);
    return true;
}

// A left click on an empty spot of surface 1 puts the podium down there, but only while none is
// placed.
void frmMain::Picture2_MouseDown(int button, double x, double y)
{
    if (button != 1 || m_Design.m_PodiumPlaced)
        return;
    m_Design.PlacePodium(QPointF(x, y));
    RedrawSurfaces();
}

void frmMain::Picture4_MouseDown(int button, double x, double y)
{
    if (button != 1 || m_Design.m_PodiumPlaced)
        return;
    // Surface-2 positions are half scale, so they are doubled into the surface-1 twips that
    // PlacePodium takes.
    m_Design.PlacePodium(QPointF(2 * x, 2 * y));
    RedrawSurfaces();
}

void frmMain::imgPodium_MouseDown(int button)
{
    // A right click on the placed podium removes it.
    if (button != 2 || !m_Design.m_PodiumPlaced)
        return;
    m_Design.RemovePodium();
    RedrawSurfaces();
}

// The podium on surface 2 shares the surface-1 handler.
void frmMain::imgPodiumZ_MouseDown(int button) { imgPodium_MouseDown(button); }

void frmMain::imgPodium_MouseMove(int button, double x, double y)
{
    // A left-button drag moves a placed podium on surface 1 (imgPodium) and redraws only when
    // DragRule allowed the move.
    if (button == 1 && m_Design.m_PodiumPlaced && DragPicture(m_Design.m_Podium.rect, 1, x, y))
        RedrawSurfaces();
}

void frmMain::imgPodiumZ_MouseMove(int button, double x, double y)
{
    if (button == 1 && m_Design.m_PodiumPlaced && DragPicture(m_Design.m_Podium.rect, 2, x, y))
        RedrawSurfaces();
}

// The panel's handle can be dragged at any time; there is no placed flag to check.
void frmMain::imgTrackInfo2_MouseMove(int button, double x, double y)
{
    if (button == 1 && DragPicture(m_Design.m_TrackInfo.rect, 1, x, y))
        RedrawSurfaces();
}

void frmMain::imgTrackInfo4_MouseMove(int button, double x, double y)
{
    if (button == 1 && DragPicture(m_Design.m_TrackInfo.rect, 2, x, y))
        RedrawSurfaces();
}

// Only the single piece of a one-piece chain can be dragged: image 1 on surface 1 or image 601 on
// surface 2, both moving m_PieceImage[1].
void frmMain::imgTP_MouseMove(int index, int button, double x, double y)
{
    if (button != 1 || m_Design.m_PieceCount != 1 || (index != 1 && index != 1 + kMaxShownPieces))
        return;
    if (DragPicture(m_Design.m_PieceImage[1].rect, index == 1 ? 1 : 2, x, y))
        RedrawSurfaces();
}

// Surface-1 images are numbered 1 .. count and surface-2 images from 600 up to count + 600; a
// release on any other image is ignored.
void frmMain::imgTP_MouseUp(int index, int button, double, double)
{
    const int count = m_Design.m_PieceCount;
    if (!(index <= count || (index >= kMaxShownPieces && index <= count + kMaxShownPieces)))
        return;
    // Releasing the left button over the only piece fixes its corner as the chain's start: the
    // start point becomes its entry and the cursor its exit. Delete Last is then offered and
    // Insert withdrawn.
    if (button == 1 && count == 1) {
        m_Design.DropFirstPiece(m_Design.m_PieceImage[1].rect.topLeft());
        ShowReadouts();
        RepositionScrollBars1();
        RepositionScrollBars2();
        cmdDeleteLast->setVisible(true);
        cmdInsert->setVisible(false);
    } else if (button == 2) {
        // A right release chooses a piece for the stretch commands; a surface-2 image is mapped
        // back, so 605 becomes piece 5.
        m_Design.SelectPiece(index > kMaxShownPieces ? index - kMaxShownPieces : index);
        mnuStretchDelete->setVisible(m_Design.m_StretchDeleteVisible);
    }
    RedrawSurfaces();
}

// Clicking the stretch marker on either surface pops the Stretch menu up under the pointer.
void frmMain::imgX2_Click() { mnuStretch->popup(QCursor::pos()); }

void frmMain::imgX4_Click() { mnuStretch->popup(QCursor::pos()); }

}  // namespace tresca

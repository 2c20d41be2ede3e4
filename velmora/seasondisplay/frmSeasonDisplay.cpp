/*
 * Shows the season in a six-tab dialog: standings, track schedule, car ratings, settings, driver
 * roster and the dice result tables. Form_Load fills the tabs from shared state. Command1_Click
 * then rereads the season file into m_tables, works out the standings and fills the standings
 * grid. The ratings grid and the result tables refill whenever their tab is chosen. A track or
 * season file that fails to load sets g_LoadError, and ShowSeasonDisplay then never shows the
 * window; the buttons open a stored race, start the next race or close.
 */
#include "velmora/seasondisplay/frmSeasonDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/FileError.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/RichTextBox.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/seasondisplay/SeasonReport.h"
#include "velmora/common/Theme.h"
#include "velmora/tables/Highlights.h"

namespace {

// Grey marks a computer-driven car and white a human one, in the cells and in the legends alike.
const QColor kGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);

// A boxed label filled with `colour` and with black text, so the legend matches the shaded cells
// it explains.
QLabel* Legend(const QString& text, const QColor& colour)
{
    auto* l = new QLabel(text);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    // Room inside the frame: contents margins would move the frame itself in onto the words.
    l->setMargin(4);
    return l;
}

QHBoxLayout* Legends()
{
    auto* row = new QHBoxLayout;
    row->addWidget(Legend("Human Driver", kWhite), 0, Qt::AlignVCenter);
    row->addWidget(Legend("AI Driver", kGrey), 0, Qt::AlignVCenter);
    row->addStretch();
    return row;
}

// Names and headings of any length are shown whole.
void WidenGrids(QWidget& w)
{
    for (platform::FlexGrid* g : w.findChildren<platform::FlexGrid*>())
        g->WidenColumnsToText();
}

platform::FlexGrid* Grid(const char* name)
{
    auto* g = new platform::FlexGrid(nullptr, 2, 2, 1, 0);
    g->setObjectName(name);
    return g;
}

QGroupBox* Frame(const QString& caption, QLayout* layout)
{
    auto* box = new QGroupBox(caption);
    box->setLayout(layout);
    return box;
}

QWidget* Page(QLayout* layout)
{
    auto* w = new QWidget;
    w->setLayout(layout);
    return w;
}

QCheckBox* Check(const char* name, const QString& text)
{
    auto* c = new QCheckBox(text);
    c->setObjectName(name);
    return c;
}

// The seven frames of the result tables tab: title, first row, rows, and the result texts.
struct TableFrame {
    const char* title;
    // first is the slot in lblLow, lblHigh, cmbHigh, lblResult and g_ResultRow; each frame must
    // list exactly `rows` results, because one method walks the results and the other the rows.
    int first, rows;
    int lastHighFixed;  // the last row ends at 12 (or -1: at its stored highest roll)
    std::initializer_list<const char*> results;
};

// The frames fill slots 0 to 18 with no gap. ShowResultTablesTab knows the spin damage table by
// first 12 and the weather table by first 16, so moving or resizing a frame means changing both
// places.
const TableFrame kFrames[] = {
    {"Start Speed", 0, 2, 12, {"Start Speed Safely Exceeded, +20 MPH", "Engine Stall - 0 MPH"}},
    {"Acceleration / Top Speed", 2, 2, 12, {"Speed Safely Exceeded", "Engine Damage, -20 MPH This Turn AND Category Tested"}},
    {"Test Brakes", 4, 2, 12, {"Speed Safely Decreased", "Brakes Fail, Use 1 Wear AND Brake Damage"}},
    {"Chance Table", 6, 3, 12, {"Safely Driven", "Spin", "Crash, Out Of Race"}},
    {"Collision Avoidance Table", 9, 3, 12, {"Speed Safely Reduced", "Spin", "Crash, Out Of Race"}},
    {"Spin Damage Table", 12, 4, -1,
     {"No Additional Damage", "Engine Damage, -20 MPH Acceleration", "Brake Damage, -20 MPH Deceleration",
      "Engine Damage, -20 MPH Top Speed"}},
    {"Weather Table", 16, 3, -1, {"Move Left", "Steady", "Right"}},
};

}  // namespace

frmSeasonDisplay::frmSeasonDisplay(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmSeasonDisplay");
    setWindowTitle("Season Information");
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu("&File");
    mnuFileSaveBoxScore = file->addAction("&Save Season Report");
    mnuFileExit = file->addAction("E&xit");
    outer->setMenuBar(bar);

    lblSeasonName = new QLabel;
    lblSeasonName->setObjectName("lblSeasonName");
    QFont title = lblSeasonName->font();
    title.setPointSize(12);
    title.setBold(true);
    lblSeasonName->setFont(title);
    // The line takes the window's width, whatever the season is called: a long name is cut to it.
    lblSeasonName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(lblSeasonName);

    // Tab order is relied on elsewhere: 0 standings, 1 track information, 2 car configuration, 3
    // settings, 4 roster, 5 result tables. SSTab1_Click refills by these numbers.
    SSTab1 = new QTabWidget;
    SSTab1->setObjectName("SSTab1");
    SSTab1->addTab(BuildStandingsTab(), "Standings");

    fgSeason = Grid("fgSeason");
    SSTab1->addTab(Page(new QVBoxLayout), "Track Information");
    // Tab 1's page and its only group box are reached through the tab widget, so fgSeason lands
    // inside the Track Selection frame.
    SSTab1->widget(1)->layout()->addWidget(Frame("Track Selection", new QVBoxLayout));
    SSTab1->widget(1)->findChild<QGroupBox*>()->layout()->addWidget(fgSeason);

    fgRatings = Grid("fgRatings");
    cmbCarSetupPoints = new QComboBox;
    // Setup points from 4 to 12; SSTab1_Click selects g_SetupPoints, and a value outside the list
    // leaves the selection as it was.
    for (int i = 4; i <= 12; ++i)
        cmbCarSetupPoints->addItem(QString::number(i));
    auto* ratings = new QVBoxLayout;
    auto* ratingsFrame = new QVBoxLayout;
    ratingsFrame->addWidget(fgRatings);
    ratings->addWidget(Frame("Car Configurations", ratingsFrame), 1);
    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(cmbCarSetupPoints);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame("Setup Points", pointsRow));
    // The list is as wide as the frame's caption, which is drawn bold: a list only as wide as its numbers
    // would cut it.
    QFont bold = cmbCarSetupPoints->font();
    bold.setBold(true);
    cmbCarSetupPoints->setMinimumWidth(QFontMetrics(bold).horizontalAdvance("Setup Points"));
    bottom->addLayout(Legends(), 1);
    ratings->addLayout(bottom);
    SSTab1->addTab(Page(ratings), "Car Configuration");

    SSTab1->addTab(BuildSettingsTab(), "&Additional Settings");

    fgDrivers = Grid("fgDrivers");
    cmbSeasonDrivers = new QComboBox;
    auto* roster = new QVBoxLayout;
    auto* rosterTop = new QHBoxLayout;
    rosterTop->addWidget(new QLabel("Drivers:"));
    rosterTop->addWidget(cmbSeasonDrivers);
    rosterTop->addStretch();
    roster->addLayout(rosterTop);
    roster->addWidget(fgDrivers, 1);
    roster->addLayout(Legends());
    auto* rosterPage = new QVBoxLayout;
    rosterPage->addWidget(Frame("Driver Setup", roster));
    SSTab1->addTab(Page(rosterPage), "Driver Roster");

    SSTab1->addTab(BuildResultTablesTab(), "Results Tables");
    outer->addWidget(SSTab1, 1);

    // Hidden fields that Command2_Click fills with the pole, most-laps-led and fastest-lap car
    // numbers of the race it opens.
    Pole = new QLineEdit(this);
    Most = new QLineEdit(this);
    Fast = new QLineEdit(this);
    for (auto [box, name] : {std::pair{Pole, "Pole"}, {Most, "Most"}, {Fast, "Fast"}}) {
        box->setObjectName(name);
        box->hide();
    }
    Command3 = new QPushButton("Start Next Race");
    Command3->setObjectName("Command3");
    Command4 = new QPushButton("Close");
    Command4->setObjectName("Command4");
    // Close applies nothing: it only hands the main window its Season menu back as the window goes.
    platform::SetCancelButton(*this, Command4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    outer->addLayout(buttons);
    resize(960, 660);

    // Connections come after every tab is built: Command1, Command2, cmbType and fgDriverStandings
    // exist only once BuildStandingsTab has run.
    connect(mnuFileSaveBoxScore, &QAction::triggered, this, [this] { mnuFileSaveBoxScore_Click(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(cmbType, &QComboBox::activated, this, [this] { cmbType_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { SSTab1_Click(tab); });
    connect(fgDriverStandings, &platform::FlexGrid::Click, this, [this] { fgDriverStandings_Click(); });
    // The roster sorts ascending on each click; the ratings grid sorts names and teams ascending
    // and the numeric columns descending.
    connect(fgDrivers, &platform::FlexGrid::Click, this, [this] { fgDrivers->Sort(platform::flexSortGenericAscending); });
    connect(fgRatings, &platform::FlexGrid::Click, this, [this] {
        fgRatings->Sort(fgRatings->Col() <= 1 ? platform::flexSortGenericAscending
                                              : platform::flexSortGenericDescending);
    });
}

QWidget* frmSeasonDisplay::BuildStandingsTab()
{
    fgDriverStandings = Grid("fgDriverStandings");
    cmbType = new QComboBox;
    cmbType->setObjectName("cmbType");
    cmbType->addItems({"Driver", "Team"});
    Command2 = new QPushButton("Race Results");
    Command2->setObjectName("Command2");
    Command1 = new QPushButton("Load");
    Command1->setObjectName("Command1");
    // Load stays hidden; Form_Load calls its handler directly.
    Command1->hide();
    rtbBoxScore = new platform::RichTextBox;
    rtbBoxScore->setObjectName("rtbBoxScore");
    rtbBoxScore->setReadOnly(true);
    rtbBoxScore->setMaximumHeight(110);

    auto* frame = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(cmbType);
    top->addWidget(Command2);
    top->addWidget(Command1);
    top->addStretch();
    top->addLayout(Legends());
    frame->addLayout(top);
    frame->addWidget(fgDriverStandings, 1);
    frame->addWidget(rtbBoxScore);
    auto* page = new QVBoxLayout;
    page->addWidget(Frame("Season Standings", frame));
    return Page(page);
}

QWidget* frmSeasonDisplay::BuildSettingsTab()
{
    chkLOS = Check("chkLOS", "Load Recommended Setup based on Track");
    chkLOSRnd = Check("chkLOSRnd", "Randomize AI Car Setup");
    chkManDRE = Check("chkManDRE", "Allow Manual Dice Roll Entry");
    Check1 = Check("Check1", "Disable \"Undo\" feature");
    CheckAllowRequal = Check("CheckAllowRequal", "Random Start Speed Requalifying (Single Race Mode)");
    chkABF = Check("chkABF", "Blue Flag cars being lapped");
    chkASIT = Check("chkASIT", "Allow Slipstreaming in curves");
    chkPLC = Check("chkPLC", "Prevent lane changing in curves");
    chkAAFES = Check("chkAAFES", "Allow Acceleration from curve exit");
    chkDTESSC = Check("chkDTESSC", "Allow Curve Entry as a result of Slipstream");
    chkWeatherEnabled = Check("chkWeatherEnabled", "Enable Weather ");
    auto column = [](std::initializer_list<QWidget*> ws) {
        auto* l = new QVBoxLayout;
        for (QWidget* w : ws)
            l->addWidget(w);
        return l;
    };
    // Index 0 of each pair is the locked or accumulating choice and index 1 the other; Form_Load
    // picks by that index.
    optDamageLock = {new QRadioButton("Accumulate Car Damage from race to race"),
                     new QRadioButton("Repair cars to original performance for each race")};
    optConfigLock = {new QRadioButton("Lock Car Configuration for all races"),
                     new QRadioButton("Allow Car Configuration changes prior to each race")};
    optPointStructure = {new QRadioButton("2003 Formula One     10 - 8 - 6 - 5 - 4 - 3 - 2 - 1"),
                         new QRadioButton("2002 Formula One     10 - 6 - 4 - 3 - 2 - 1"), new QRadioButton("Custom")};
    cmbQualifying = new QComboBox;
    cmbQualifying->setEditable(true);
    cmbQualifying->addItems({"Start Speed", "Single Lap", "Manually Set Starting Grid"});

    auto* points = new QGridLayout;
    // The presets span grid rows 0 to 2. The place boxes fill rows 3 and 4, five per row, with a
    // label at each even column and its box next to it: 7th has row 4, label column 2, box column
    // 3.
    for (int i = 0; i < 3; ++i)
        points->addWidget(optPointStructure[static_cast<size_t>(i)], i, 0, 1, 6);
    const char* places[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
    for (int i = 1; i <= 10; ++i) {
        // txtPS is indexed 1 to 10 to match g_PointStructure; slot 0 is never set.
        txtPS[static_cast<size_t>(i)] = new QLineEdit;
        txtPS[static_cast<size_t>(i)]->setMaximumWidth(40);
        points->addWidget(new QLabel(places[i - 1]), 3 + (i - 1) / 5, ((i - 1) % 5) * 2);
        points->addWidget(txtPS[static_cast<size_t>(i)], 3 + (i - 1) / 5, ((i - 1) % 5) * 2 + 1);
    }
    PSPole = new QLineEdit;
    PSLeadLap = new QLineEdit;
    PSFastLap = new QLineEdit;
    PSLeadMost = new QLineEdit;
    int col = 0;
    for (auto [box, label] : {std::pair{PSPole, "Qualified 1st"}, {PSLeadLap, "Lead 1+ Laps"},
                              {PSFastLap, "Fastest Lap"}, {PSLeadMost, "Lead Most Laps"}}) {
        box->setMaximumWidth(40);
        points->addWidget(new QLabel(label), 5, col);
        points->addWidget(box, 5, col + 1);
        col += 2;
    }

    auto* grid = new QGridLayout;
    grid->addWidget(Frame("AI Car Setup", column({chkLOS, chkLOSRnd})), 0, 0);
    grid->addWidget(Frame("Dice Roll", column({chkManDRE})), 1, 0);
    grid->addWidget(Frame("Undo Race Turn", column({Check1})), 2, 0);
    grid->addWidget(Frame("Car Damage Locking", column({optDamageLock[0], optDamageLock[1]})), 3, 0);
    grid->addWidget(Frame("Car Configuration Locking", column({optConfigLock[0], optConfigLock[1]})), 4, 0);
    // The points frame spans rows 0 to 2 on the right, and the rules frame rows 4 and 5.
    grid->addWidget(Frame("Point Structure Options", points), 0, 1, 3, 1);
    grid->addWidget(Frame("Qualifying Method", column({cmbQualifying, CheckAllowRequal})), 3, 1);
    grid->addWidget(Frame("Rules Options", column({chkABF, chkASIT, chkPLC, chkAAFES, chkDTESSC})), 4, 1, 2, 1);
    grid->addWidget(Frame("Weather", column({chkWeatherEnabled})), 5, 0);
    return Page(grid);
}

QWidget* frmSeasonDisplay::BuildResultTablesTab()
{
    auto* grid = new QGridLayout;
    int n = 0;
    for (const TableFrame& f : kFrames) {
        auto* rows = new QGridLayout;
        rows->addWidget(new QLabel("<b>Range</b>"), 0, 0, 1, 3);
        rows->addWidget(new QLabel("<b>Result</b>"), 0, 3);
        for (int i = 0; i < f.rows; ++i) {
            const size_t k = static_cast<size_t>(f.first + i);
            lblLow[k] = new QLabel;
            // Only one of the two upper bounds goes into the layout; the window owns the other.
            lblHigh[k] = new QLabel(this);
            lblResult[k] = new QLabel;
            cmbHigh[k] = new QComboBox(this);
            cmbHigh[k]->setEditable(true);
            cmbHigh[k]->setMaximumWidth(56);
            rows->addWidget(lblLow[k], i + 1, 0);
            rows->addWidget(new QLabel("to"), i + 1, 1);
            // Every row but the last takes an editable list as its upper bound, and the last takes
            // a fixed label; the unused one of each pair is hidden.
            const bool list = i < f.rows - 1;
            rows->addWidget(list ? static_cast<QWidget*>(cmbHigh[k]) : lblHigh[k], i + 1, 2);
            (list ? static_cast<QWidget*>(lblHigh[k]) : cmbHigh[k])->hide();
            rows->addWidget(lblResult[k], i + 1, 3);
        }
        rows->setColumnStretch(3, 1);
        // Two frames per grid row: the seven frames take four rows, with the weather table alone
        // in the last.
        grid->addWidget(Frame(f.title, rows), n / 2, n % 2);
        ++n;
    }
    return Page(grid);
}

void frmSeasonDisplay::Form_Load()
{
    g_LoadError = false;
    PaintDialogGradient(this);
    cmbSeasonDrivers->clear();
    for (int i = 1; i <= g_SeasonDrivers; ++i)
        cmbSeasonDrivers->addItem(QString::number(i));
    cmbSeasonDrivers->setCurrentText(QString::number(g_SeasonDrivers));
    FillScheduleGrid();
    FillDriversGrid();
    // The ratings grid is filled before the season file is reread, from whatever m_tables holds;
    // choosing its tab refills it.
    FillRatingsGrid();
    for (int i = 1; i <= 10; ++i)
        txtPS[static_cast<size_t>(i)]->setText(QString::number(g_PointStructure[i]));
    PSPole->setText(QString::number(g_PolePoints));
    PSLeadLap->setText(QString::number(g_LeadLapPoints));
    PSFastLap->setText(QString::number(g_FastLapPoints));
    PSLeadMost->setText(QString::number(g_LeadMostPoints));
    SyncPointStructureOption();
    chkWeatherEnabled->setChecked(g_WeatherOn);
    optConfigLock[g_LockCars ? 0 : 1]->setChecked(true);
    optDamageLock[g_AccumulateDamage ? 0 : 1]->setChecked(true);
    Check1->setChecked(g_UndoDisabled);
    chkManDRE->setChecked(g_ManualDiceEntry);
    chkLOS->setChecked(g_LoadOptimumSetup);
    chkLOSRnd->setChecked(g_RandomizeOptimumSetup);
    chkDTESSC->setChecked(g_NoSlipstreamCurveEntry);
    chkAAFES->setChecked(g_AccelFromExitSpace);
    chkABF->setChecked(g_BlueFlag);
    chkASIT->setChecked(g_SlipstreamInCurves);
    chkPLC->setChecked(g_NoLaneChangeInCurves);
    Command3->setText(g_SeasonRaceInProgress ? "Resume Current Race" : "Start Next Race");
    // The qualifying list is editable, so a stored method that is not among its items still shows
    // as text.
    cmbQualifying->setCurrentText(g_QualifyingMethod);
    CheckAllowRequal->setChecked(g_AllowRequalify);
    CheckAllowRequal->setVisible(g_QualifyingMethod == "Start Speed");
    SSTab1->setCurrentIndex(0);
    // Each opening clears a next-race request left from before; only Command3_Click sets it.
    g_NextRaceRequested = false;
    // A failed track read in FillScheduleGrid leaves g_LoadError set, and then the season file is
    // not reread at all.
    if (!g_LoadError)
        Command1_Click();
    WidenGrids(*this);
}

void frmSeasonDisplay::Form_Activate()
{
    // With a load error, the window closes itself as rejected as soon as it is activated.
    if (g_LoadError)
        reject();
}

void frmSeasonDisplay::FillScheduleGrid()
{
    g_LoadError = false;
    fgSeason->SetRows(2);
    fgSeason->Clear();
    fgSeason->SetCols(8);
    // The header of each race's track file gives the track name. The first failure reports the
    // file, sets g_LoadError and stops, leaving the later races out of the grid.
    for (int i = 1; i <= g_SeasonRaces; ++i) {
        TrackHeader h;
        try {
            h = ReadTrackHeader(g_SeasonRaceTrack[i]);
        } catch (const platform::FileError& e) {
            ReportFileError(static_cast<int16_t>(e.Number()), g_SeasonRaceTrack[i]);
            g_LoadError = true;
            return;
        }
        const QString laps = g_SeasonRaceLaps[i];
        // A closed pit lane fills the last three columns with "Pit", "Lane", "Closed". An open one
        // shows the minimum stops (0 when repair only), the repair flag and the turns in pit.
        QStringList pit{"Pit", "Lane", "Closed"};
        if (g_SeasonRacePitLogic[i]) {
            const QString stops = g_SeasonRaceRepairOnly[i]
                                      ? QString("0")
                                      : QString::number(MinStops(laps, g_SeasonRaceStartAllot[i], g_SeasonRaceReplenish[i]));
            pit = {stops, g_SeasonRaceRepairOnly[i] ? "True" : "False", QString::number(g_SeasonRaceTurnsInPit[i])};
        }
        // The abbreviation is padded and then cut to exactly six characters. Miles are laps times
        // miles per lap to one decimal: 50 laps of 2.5 miles show "125.0".
        QStringList cells{QString::number(i), h.name, g_SeasonRaceAbbrev[i].leftJustified(6, ' ').left(6), laps,
                          FixedDecimals(laps.toDouble() * g_SeasonRaceMiles[i], 1)};
        fgSeason->AddItem((cells + pit).join('\t'));
        // Races already run are greyed; the row is i + 1 because the blank row 1 is still there.
        if (i < g_SeasonRaceNo)
            platform::ShadeCells(*fgSeason, i + 1, 0, 7, kGrey);
    }
    fgSeason->SetRow(0);
    fgSeason->SetCol(0);
    // The blank row goes only when a race was added, and the headings are set after the rows.
    if (fgSeason->Rows() > 2)
        fgSeason->RemoveItem(1);
    fgSeason->SetFormatString("Race|Track|Abbrev|Laps|Miles|Min Stops|Repair Only|Turn/Pit");
    const int widths[] = {600, 3900, 800, 600, 600, 900, 900, 900};
    for (int c = 0; c < 8; ++c) {
        fgSeason->SetColWidth(c, widths[c]);
        fgSeason->SetColAlignment(c, c == 1 || c == 2 ? platform::flexAlignLeftCenter : platform::flexAlignCenterCenter);
    }
}

void frmSeasonDisplay::FillDriversGrid()
{
    fgDrivers->SetRows(2);
    fgDrivers->Clear();
    fgDrivers->SetCols(5);
    for (int i = 1; i <= g_SeasonDrivers; ++i) {
        QString code, lap, race, risk;
        // Only the lap, race and risk texts go into the grid.
        DescribeAIPlan(static_cast<int16_t>(i), code, lap, race, risk);
        fgDrivers->AddItem(QStringList{g_DriverName[i], g_CarTeam[i], lap, race, risk}.join('\t'));
        fgDrivers->SetRow(i + 1);
        fgDrivers->SetCol(0);
        fgDrivers->SetCellBackColor(g_CarIsComputer[i] ? kGrey : kWhite);
    }
    // With no drivers, the blank row stays as the only body row.
    if (g_SeasonDrivers > 0)
        fgDrivers->RemoveItem(1);
    fgDrivers->SetFormatString("Driver|Team|Lap Profile|Race Profile|SS/C/D/CA");
    const int widths[] = {1500, 1500, 1000, 1000, 1200};
    for (int c = 0; c < 5; ++c) {
        fgDrivers->SetColWidth(c, widths[c]);
        fgDrivers->SetColAlignment(c, c < 2 ? platform::flexAlignLeftCenter : platform::flexAlignCenterCenter);
    }
}

void frmSeasonDisplay::FillRatingsGrid()
{
    fgRatings->SetRows(2);
    fgRatings->Clear();
    fgRatings->SetCols(9);
    fgRatings->SetFormatString("Driver|Team|Points|Start|Acc|Dec|Top|WrLap|DRM");
    for (int i = 1; i <= g_SeasonDrivers; ++i) {
        int points = 0;
        // Points come from m_tables over the races already run, so they are current only once
        // ComputeStandingsTables has run.
        for (int r = 1; r < g_SeasonRaceNo && r <= 40; ++r)
            points += m_tables.driverRacePoints[r][i];
        QStringList cells{g_DriverName[i], g_CarTeam[i], QString::number(points)};
        for (int v : {g_CarStartSpeed[i], g_CarAccel[i], g_CarDecel[i], g_CarTopSpeed[i], g_CarWearPerLap[i], g_CarDRM[i]})
            cells << QString::number(v);
        fgRatings->AddItem(cells.join('\t'));
        // Computer cars are greyed across columns 0 to 3: name, team, points and start.
        if (g_CarIsComputer[i])
            platform::ShadeCells(*fgRatings, i + 1, 0, 3, kGrey);
    }
    for (int c = 0; c < 9; ++c) {
        fgRatings->SetColWidth(c, c < 2 ? 1500 : 600);
        fgRatings->SetColAlignment(c, c < 2 ? platform::flexAlignLeftCenter : platform::flexAlignCenterCenter);
    }
    if (g_SeasonDrivers > 0)
        fgRatings->RemoveItem(1);
    // Sorted from row 1 on column 2, so the most points come first; the cursor then goes back to
    // the top left.
    fgRatings->SetRow(0);
    fgRatings->SetCol(2);
    fgRatings->SetRow(1);
    fgRatings->Sort(platform::flexSortGenericDescending);
    fgRatings->SetRow(0);
    fgRatings->SetCol(0);
    fgRatings->Refresh();
}

void frmSeasonDisplay::ShowResultTablesTab()
{
    // g_ResultRow keeps each row's low roll at [k][1] and its high roll at [k][2].
    auto low = [](int k) { return static_cast<int>(g_ResultRow[static_cast<size_t>(k)][1]); };
    auto high = [](int k) { return static_cast<int>(g_ResultRow[static_cast<size_t>(k)][2]); };
    for (const TableFrame& f : kFrames) {
        int n = 0;
        for (const char* result : f.results) {
            const int k = f.first + n;
            const size_t s = static_cast<size_t>(k);
            lblResult[s]->setText(result);
            const bool firstRow = n == 0;
            const bool weather = f.first == 16;
            // Weather rows run red, olive, green in order; in every other table the first row is
            // green and the rest red.
            const QColor colour = weather ? (n == 0 ? QColor(192, 0, 0) : n == 1 ? QColor(128, 128, 0) : QColor(0, 128, 0))
                                          : firstRow ? QColor(0, 128, 0) : QColor(192, 0, 0);
            // The outcome colours sit on a white patch of their own, darkened where white needs it.
            theme::KeepInk(lblResult[s]);
            QPalette p = lblResult[s]->palette();
            p.setColor(QPalette::Window, kWhite);
            p.setColor(QPalette::WindowText, theme::Readable(colour, kWhite));
            lblResult[s]->setPalette(p);
            lblResult[s]->setAutoFillBackground(true);
            lblResult[s]->setContentsMargins(4, 1, 4, 1);
            lblLow[s]->setText(QString::number(low(k)));
            const bool last = n == f.rows - 1;
            if (last) {
                // Tables with lastHighFixed 12 end at 12; spin damage and weather show their
                // stored highest roll.
                lblHigh[s]->setText(QString::number(f.lastHighFixed > 0 ? f.lastHighFixed : high(k)));
            } else {
                // A list offers the rolls between its neighbours' ends; the spin damage table rolls one die.
                const bool spin = f.first == 12;
                // A list runs from one past the previous row's high (2 on a first row, 1 for spin
                // damage) to one below the next row's high. In a two-dice table the row before the
                // last reaches 11, since the last row ends at 12. Example: chance highs 7, 10, 12
                // offer 2 to 9 on the first row and 8 to 11 on the second.
                const int from = firstRow ? (spin ? 1 : 2) : high(k - 1) + 1;
                const int to = !spin && n == f.rows - 2 ? 11 : high(k + 1) - 1;
                cmbHigh[s]->clear();
                for (int v = from; v <= to; ++v)
                    cmbHigh[s]->addItem(QString::number(v));
                // The list is editable, so the stored high shows even if it falls outside the
                // range offered.
                cmbHigh[s]->setCurrentText(QString::number(high(k)));
            }
            ++n;
        }
    }
}

void frmSeasonDisplay::SSTab1_Click(int tab)
{
    // Ratings refill on tab 2 and the result tables on tab 5 every time they are chosen; setup
    // points are reselected on every tab change.
    if (tab == 2)
        FillRatingsGrid();
    cmbCarSetupPoints->setCurrentText(QString::number(g_SetupPoints));
    if (tab == 5)
        ShowResultTablesTab();
    WidenGrids(*this);
}

void frmSeasonDisplay::Command1_Click()
{
    g_LoadError = false;
    // Race Results hides because the grid is refilled, and the type goes back to Driver so the
    // list matches the grid built next.
    Command2->hide();
    cmbType->setCurrentText("Driver");
    // A failed reread returns and leaves the previous standings on screen.
    if (!ReloadSeasonTables(m_tables))
        return;
    chkLOSRnd->setChecked(g_RandomizeOptimumSetup);
    chkLOS->setChecked(g_LoadOptimumSetup);
    chkLOSRnd->setVisible(g_LoadOptimumSetup);
    // A long name gives way to how far the season has gone.
    theme::ShowCut(lblSeasonName, "Season: " + g_SeasonName,
                   " (" + QString::number(g_SeasonRaceNo - 1) + " of " + QString::number(g_SeasonRaces) +
                       " races complete)");
    ComputeStandingsTables(m_tables);
    FillStandingsGrid();
    // Start Next Race hides once every race of the season has been run.
    Command3->setVisible(g_SeasonRaceNo <= g_SeasonRaces);
}

void frmSeasonDisplay::Command2_Click()
{
    // The clicked column less the leading columns gives the race: the driver grid has Driver,
    // Team, Total and then races, so its column 3 is race 1; the team grid's column 2 is race 1.
    const int n = fgDriverStandings->Col() - (cmbType->currentText() == "Driver" ? 2 : 1);
    if (n < 1 || n > 40)
        return;
    g_ArchiveResultFile = SeasonRaceResultFile(n);
    Pole->setText(QString::number(m_tables.racePoleCar[n]));
    Most->setText(QString::number(m_tables.raceMostLapsLed[n]));
    Fast->setText(QString::number(m_tables.raceFastLapCar[n]));
    ShowArchiveBoxScoreWindow(g_ArchiveResultFile);
    // A stored race that cannot be read closes only its own window: the season stays on screen.
    g_LoadError = false;
}

void frmSeasonDisplay::Command3_Click()
{
    g_NextRaceRequested = true;
    if (g_SeasonRaceInProgress)
        g_ShowSeasonDisplay = false;
    accept();
}

void frmSeasonDisplay::Command4_Click()
{
    if (platform::IsLoaded<frmMain>())
        platform::Form<frmMain>().mnuSeasonLevel->setEnabled(true);
    accept();
}

// Exit closes as rejected and, unlike Close, leaves the main window's Season menu as it is.
void frmSeasonDisplay::mnuFileExit_Click() { reject(); }

void frmSeasonDisplay::cmbType_Click()
{
    FillStandingsGrid();
    // The selected column no longer maps to the same race, so Race Results hides.
    Command2->hide();
}

void frmSeasonDisplay::FillStandingsGrid()
{
    if (cmbType->currentText() == "Team")
        FillTeamStandingsGrid(*fgDriverStandings, m_tables);
    else
        FillDriverStandingsGrid(*fgDriverStandings, m_tables);
    // The fill sets its columns narrower than most names: every fill widens them again.
    fgDriverStandings->WidenColumnsToText();
}

void frmSeasonDisplay::fgDriverStandings_Click()
{
    platform::FlexGrid& g = *fgDriverStandings;
    const int col = g.Col();
    const bool drivers = cmbType->currentText() == "Driver";
    // Drivers sort descending only on their total; teams sort descending on every column but the
    // name.
    const int totalCol = drivers ? 2 : 1;
    const bool descending = drivers ? col == totalCol : col != 0;
    g.SetRow(1);
    g.SetCol(col);
    g.Sort(descending ? platform::flexSortGenericDescending : platform::flexSortGenericAscending);
    // Race Results shows only for a race column, one past the total.
    Command2->setVisible(col > totalCol);
    g.SetRow(1);
    g.SetCol(col);
    // After the sort, the whole clicked column is selected, from row 1 to the last row.
    g.SetRowSel(g.Rows() - 1);
}

void frmSeasonDisplay::SyncPointStructureOption()
{
    // The presets as ten places, with 0 for the unpaid ones. 10, 6, 4, 3, 2, 1 and four zeros
    // selects the 2002 option; any other structure selects Custom.
    const int f1_2003[] = {10, 8, 6, 5, 4, 3, 2, 1, 0, 0};
    const int f1_2002[] = {10, 6, 4, 3, 2, 1, 0, 0, 0, 0};
    auto matches = [](const int* preset) {
        for (int i = 1; i <= 10; ++i)
            if (g_PointStructure[i] != preset[i - 1])
                return false;
        return true;
    };
    optPointStructure[matches(f1_2003) ? 0 : matches(f1_2002) ? 1 : 2]->setChecked(true);
}

void frmSeasonDisplay::mnuFileSaveBoxScore_Click()
{
    // The report fills this grid with the driver and then the team standings. The grid is hidden
    // meanwhile and refilled with the chosen type afterwards, whether or not the report was built.
    fgDriverStandings->SetVisible(false);
    const bool built = BuildSeasonReport(m_tables, *fgDriverStandings, *rtbBoxScore);
    if (built) {
        platform::FileDialogRequest request;
        request.save = true;
        request.title = "Select Destination for Box Score";
        request.filter = "HTML File (*.html)|*.html";
        request.defaultExt = "html";
        // The dialog starts in the main window's race snapshot folder when that window is loaded.
        if (platform::IsLoaded<frmMain>())
            request.initDir = platform::Form<frmMain>().cdSaveRaceSnapshot.initDir;
        // Without a chosen path the page is not moved; MoveReportPageTo tells the player itself
        // when saving fails.
        if (const auto path = platform::Dialogs().FileDialog(request)) {
            g_FilePath = *path;
            MoveReportPageTo(g_FilePath);
        }
    }
    FillStandingsGrid();
    fgDriverStandings->SetVisible(true);
}

void ShowSeasonDisplay()
{
    frmSeasonDisplay window;
    // The window is filled before it runs, and a load error returns before it is ever shown.
    window.Form_Load();
    if (g_LoadError)
        return;
    platform::Dialogs().RunModal(window);
}

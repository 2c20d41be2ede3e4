/*
 * Builds a season setup: a schedule of races picked from a track-file browser, a driver roster
 * with car ratings, and rule and option choices. The constructor builds four tab pages and then
 * wires their controls to handlers. Form_Load fills every list from the globals, and any later
 * handler may assume that has happened. Races live in m_Races and m_RaceTrackName from slot 1 up,
 * with slot 0 kept as swap space, while drivers and cars live in the 1-based global car arrays.
 * Most handlers write their choice straight into a global. Saving writes a new season file from
 * those globals and the schedule, and only then offers Start Season.
 */
#include "velmora/setup/frmSeasonSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/FileError.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/NameBox.h"
#include "platform/Paths.h"
#include "platform/RichTextBox.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "velmora/common/FolderList.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/data/RaceBounds.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/RaceTableDialogs.h"
#include "velmora/setup/PointStructureOptions.h"
#include "velmora/setup/SetupControls.h"
#include "velmora/setup/SetupDialogs.h"
#include "velmora/tables/Highlights.h"

namespace {

// Sets the box from code rather than by a click. Qt still emits toggled when the state changes, so
// a box tied to a global in ConnectHandlers writes that global again.
void Tick(QCheckBox* box, bool on) { box->setChecked(on); }

// Selects an item of a list and runs the list's handler even when the item was already shown.
template <class Handler>
void Select(QComboBox* box, const QString& text, Handler handler)
{
    // findText needs an exact match, so a text missing from the list leaves both the box and the
    // handler untouched.
    const int index = box->findText(text);
    if (index < 0)
        return;
    // Qt emits no change signal when the index stays the same, so the handler is called directly
    // here. For example, Select "1" on a box already showing "1" still runs it once. The other
    // branch relies on the box's own change signal to reach the handler.
    if (box->currentIndex() == index)
        handler();
    else
        box->setCurrentIndex(index);
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title)
{
    // Each of these helpers parents the new widget, so Qt's parent-child ownership deletes it with
    // the dialog, and gives it the object name passed in.
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a QDialog an auto-default button becomes the default when it takes focus, so Enter would
    // press whichever button was last focused.
    b->setAutoDefault(false);
    return b;
}

// A small picture button (arrow up, arrow down, delete) with its meaning as a tip.
QPushButton* PictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, const QString& tip)
{
    auto* b = Button(parent, name, QString());
    // Takes the icon from the parent's current style, so it matches the look of the rest of the
    // dialog.
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tip);
    return b;
}

platform::FlexGrid* Grid(QWidget* parent, const char* name)
{
    auto* g = new platform::FlexGrid(parent, 2, 2, 1, 0);
    g->setObjectName(name);
    return g;
}

void Layout(platform::FlexGrid* grid, const QString& header, std::initializer_list<int> widths,
            std::initializer_list<int> alignments)
{
    // Sets the header row's texts, then the designed widths in twips, then alignments, column by
    // column from 0. A shorter width or alignment list leaves the remaining columns as they were.
    grid->SetFormatString(header);
    int col = 0;
    for (int w : widths)
        grid->SetColWidth(col++, w);
    col = 0;
    for (int a : alignments)
        grid->SetColAlignment(col++, a);
    // The widths as designed, widened where a text would be cut off.
    const QFontMetrics metrics = grid->fontMetrics();
    // Measures every row, heading row 0 included, so a caption also widens its column.
    for (int c = 0; c < grid->Cols(); ++c) {
        int pixels = 0;
        for (int r = 0; r < grid->Rows(); ++r)
            pixels = std::max<int>(pixels, metrics.horizontalAdvance(grid->TextMatrix(r, c)));
        // Adds 14 pixels of margin and converts to twips, and never narrows a column. For example,
        // a widest text of 86 px asks for 100 × kTwipsPerPixel twips, which is used only if it is
        // wider than the current width.
        grid->SetColWidth(c, std::max(grid->ColWidth(c), (pixels + 14) * platform::kTwipsPerPixel));
    }
}

// Empties a grid down to its heading and one blank row.
void ClearGrid(platform::FlexGrid* grid)
{
    // Row 0 is the heading. Callers then AddItem their rows after the blank row 1 and remove that
    // blank, so data row n ends up on grid row n.
    grid->SetRows(2);
    grid->Clear();
}

void SelectRow(platform::FlexGrid* grid, int row, int lastCol)
{
    // The current row is set as well as the selection, because the move and delete handlers read
    // Row() to find their target.
    grid->SetRow(row);
    grid->SetCol(0);
    grid->SetRowSel(row);
    grid->SetColSel(lastCol);
}

// The stretch of a start allotment list: a third of the race up to six tenths of it.
void FillStartAllotment(QComboBox* box, int laps)
{
    // For 30 laps the bounds are CInt(10.52) = 11 and Int(18.5) = 18. For 10 laps they are
    // CInt(3.84) = 4 and Int(6.5) = 6.
    FillNumbers(box, platform::CInt(laps * 0.334 + 0.5), static_cast<int>(platform::Int(laps * 0.6 + 0.5)));
}

// The race distance is laps times track length. For example, 12 laps of a 0.5-mile track gives 6
// miles, shown to one decimal.
QString MilesText(int laps, double milesPerLap) { return platform::FormatFixed(laps * milesPerLap, 1); }

}  // namespace

frmSeasonSetup::frmSeasonSetup()
{
    setObjectName("frmSeasonSetup");
    setWindowTitle("Season Setup");

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    // Tab order matters: SSTab1_Click treats index 1 as the roster and index 2 as car
    // configuration.
    SSTab1->addTab(BuildTrackTab(), "Track Information");
    SSTab1->addTab(BuildRosterTab(), "Driver Roster");
    SSTab1->addTab(BuildCarTab(), "Car Configuration");
    SSTab1->addTab(BuildSettingsTab(), "&Additional Settings");

    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel("Season Name:", this));
    txtCurrentSeasonName = new QLineEdit(this);
    txtCurrentSeasonName->setObjectName("txtCurrentSeasonName");
    txtCurrentSeasonName->setMinimumWidth(320);
    strip->addWidget(txtCurrentSeasonName);
    strip->addStretch(1);
    // Start Season is hidden by Form_Load and shown only after Save Season has written a file.
    cmdOK = Button(this, "cmdOK", "Start Season");
    Command3 = Button(this, "Command3", "Save Season");
    Command4 = Button(this, "Command4", "Close");
    // Close leaves the season as it stands and answers "Cancel".
    platform::SetCancelButton(*this, Command4);
    strip->addWidget(cmdOK);
    strip->addWidget(Command3);
    strip->addWidget(Command4);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(SSTab1, 1);
    outer->addLayout(strip);
    resize(1240, 690);
    // Runs last, because every handler it connects dereferences the member widgets built above.
    ConnectHandlers();
}

QWidget* frmSeasonSetup::BuildTrackTab()
{
    auto* page = new QWidget;

    auto* selection = Group(page, "frameTrackSelection", "Track Selection");
    Drive1 = Combo(selection, "Drive1");
    // One entry per root QDir reports. On systems without drive letters this is just the file
    // system root.
    for (const QFileInfo& drive : QDir::drives())
        Drive1->addItem(drive.absoluteFilePath());
    Dir1 = new QListWidget(selection);
    Dir1->setObjectName("Dir1");
    File1 = new QListWidget(selection);
    File1->setObjectName("File1");
    rtbTrackInfo = new platform::RichTextBox(selection);
    rtbTrackInfo->setObjectName("rtbTrackInfo");
    // Read-only because it only previews the header of the track file clicked in File1.
    rtbTrackInfo->setReadOnly(true);
    auto* ls = new QGridLayout(selection);
    ls->addWidget(Drive1, 0, 0);
    ls->addWidget(Dir1, 1, 0);
    ls->addWidget(File1, 0, 1, 2, 1);
    ls->addWidget(rtbTrackInfo, 0, 2, 2, 1);

    auto* distance = Group(page, "frameRaceDistance", "Race Distance");
    cmbTotalLaps = Combo(distance, "cmbTotalLaps");
    txtMiles = new QLineEdit(distance);
    txtMiles->setObjectName("txtMiles");
    txtMiles->setReadOnly(true);
    txtMiles->setMaximumWidth(90);
    auto* ld = new QGridLayout(distance);
    ld->addWidget(new QLabel("Laps", distance), 0, 0);
    ld->addWidget(cmbTotalLaps, 0, 1);
    ld->addWidget(new QLabel("Miles", distance), 1, 0);
    ld->addWidget(txtMiles, 1, 1);

    auto* abbreviation = Group(page, "frameAbbreviation", "Abbreviation");
    txtTrkAbbrev = new QLineEdit(abbreviation);
    txtTrkAbbrev->setObjectName("txtTrkAbbrev");
    // The abbreviation typed here is cut or padded to six characters when a race is added.
    platform::MakeNameBox(txtTrkAbbrev, kLongestSeasonAbbrev);  // whole letters, as the season file keeps them
    (new QVBoxLayout(abbreviation))->addWidget(txtTrkAbbrev);

    // The two pit panels share one place: the allotment panel lies beneath the pit-rule panel, out of sight.
    picPitStops = Group(page, "picPitStops", "Pit Stops (Race Length >= 10 laps)");
    auto* beneath = new QWidget(picPitStops);
    beneath->hide();
    // Frame14 sits inside the always-hidden "beneath" widget. Its boxes are still filled, ticked
    // and read by the handlers, so their values matter even though they are not seen.
    Frame14 = new QWidget(beneath);
    Frame14->setObjectName("Frame14");
    chkPitLaneOpen = Check(Frame14, "chkPitLaneOpen", "Pit Lane Open");
    Frame15 = Group(Frame14, "Frame15", QString());
    cmbStartAllotment = Combo(Frame15, "cmbStartAllotment");
    cmbPitReplenishment = Combo(Frame15, "cmbPitReplenishment");
    // Placeholder ranges only: FillStartAllotment refills the start list from the race length once
    // laps are chosen.
    FillNumbers(cmbStartAllotment, 1, 20);
    FillNumbers(cmbPitReplenishment, 1, 20);
    auto* l15 = new QGridLayout(Frame15);
    l15->addWidget(new QLabel("Start - Max Wear Allotment (Laps)", Frame15), 0, 0);
    l15->addWidget(cmbStartAllotment, 0, 1);
    l15->addWidget(new QLabel("Pit Stop - Max Wear Replenishment (Laps)", Frame15), 1, 0);
    l15->addWidget(cmbPitReplenishment, 1, 1);
    auto* l14 = new QVBoxLayout(Frame14);
    l14->addWidget(chkPitLaneOpen);
    l14->addWidget(Frame15);

    Frame17 = Group(picPitStops, "Frame17", QString());
    chkPitLaneOpen2 = Check(Frame17, "chkPitLaneOpen2", "Pit Lane Open");
    Frame18 = Group(Frame17, "Frame18", QString());
    cmbTurnsInPit = Combo(Frame18, "cmbTurnsInPit");
    // The minimum pit duration is offered as 1 to 10.
    FillNumbers(cmbTurnsInPit, 1, 10);
    chkPitLaneRepairOnly = Check(Frame18, "chkPitLaneRepairOnly", "Repair Only");
    cmbMinPitStops = Combo(Frame18, "cmbMinPitStops");
    // Zero is the repair-only choice, which chkPitLaneRepairOnly_Click selects and then hides.
    FillNumbers(cmbMinPitStops, 0, 5);
    lblMinPitStops = new QLabel("Min Required Pit Stops", Frame18);
    lblMinPitStops->setObjectName("lblMinPitStops");
    auto* l18 = new QGridLayout(Frame18);
    l18->addWidget(new QLabel("Min Pit Duration", Frame18), 0, 0);
    l18->addWidget(cmbTurnsInPit, 0, 1);
    l18->addWidget(chkPitLaneRepairOnly, 1, 0, 1, 2);
    l18->addWidget(lblMinPitStops, 2, 0);
    l18->addWidget(cmbMinPitStops, 2, 1);
    auto* l17 = new QVBoxLayout(Frame17);
    l17->addWidget(chkPitLaneOpen2);
    l17->addWidget(Frame18);
    l17->addStretch(1);
    auto* lp = new QVBoxLayout(picPitStops);
    lp->addWidget(Frame17);
    lp->addStretch(1);
    // The frame keeps its place while hidden, so that the race length showing or hiding it moves nothing else.
    QSizePolicy place = picPitStops->sizePolicy();
    place.setRetainSizeWhenHidden(true);
    picPitStops->setSizePolicy(place);

    Command1 = Button(page, "Command1", "Add Track To Season Schedule");
    // Row 0 holds the headings, and race n appears on row n.
    fgSeason = Grid(page, "fgSeason");
    cmdMoveRaceUp = PictureButton(page, "cmdMoveRaceUp", QStyle::SP_ArrowUp, "Move the race up");
    cmdMoveRaceDown = PictureButton(page, "cmdMoveRaceDown", QStyle::SP_ArrowDown, "Move the race down");
    cmdRaceDelete = PictureButton(page, "cmdRaceDelete", QStyle::SP_TrashIcon, "Delete the race");

    auto* options = new QVBoxLayout;
    options->addWidget(distance);
    options->addWidget(abbreviation);
    options->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(selection, 3);
    top->addLayout(options);
    top->addWidget(picPitStops, 1);
    auto* moves = new QVBoxLayout;
    moves->addWidget(cmdMoveRaceUp);
    moves->addWidget(cmdMoveRaceDown);
    moves->addWidget(cmdRaceDelete);
    moves->addStretch(1);
    auto* schedule = new QGridLayout;
    schedule->addWidget(Command1, 0, 0, Qt::AlignLeft);
    schedule->addWidget(fgSeason, 1, 0);
    schedule->addLayout(moves, 1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top, 2);
    layout->addLayout(schedule, 3);
    return page;
}

QWidget* frmSeasonSetup::BuildRosterTab()
{
    auto* page = new QWidget;
    auto* frame = Group(page, "frameDriverSetup", "Driver Setup");
    cmdAddDriver = Button(frame, "cmdAddDriver", "Add Driver");
    Command6 = Button(frame, "Command6", "Change Team File");
    cmdLoadCRS = Button(frame, "cmdLoadCRS", "Load Car Setup File");
    cmdDriverUp = PictureButton(frame, "cmdDriverUp", QStyle::SP_ArrowUp, "Move the driver up");
    cmdDriverDown = PictureButton(frame, "cmdDriverDown", QStyle::SP_ArrowDown, "Move the driver down");
    cmdDriverDelete = PictureButton(frame, "cmdDriverDelete", QStyle::SP_TrashIcon, "Delete the driver");
    cmbSeasonDrivers = Combo(frame, "cmbSeasonDrivers");
    fgDrivers = Grid(frame, "fgDrivers");
    txtDriver = new QLineEdit(frame);
    txtDriver->setObjectName("txtDriver");
    platform::MakeNameBox(txtDriver, vdata::kMaxNameLength);  // what the season file keeps and reads back
    cmbTeams = Combo(frame, "cmbTeams");
    Command8 = Button(frame, "Command8", "Update Driver Roster");

    auto* commands = new QHBoxLayout;
    commands->addWidget(new QLabel("Drivers:", frame));
    commands->addWidget(cmbSeasonDrivers);
    commands->addSpacing(20);
    for (QPushButton* b : {cmdAddDriver, Command6, cmdLoadCRS})
        commands->addWidget(b);
    commands->addStretch(1);
    auto* moves = new QVBoxLayout;
    moves->addWidget(cmdDriverUp);
    moves->addWidget(cmdDriverDown);
    moves->addWidget(cmdDriverDelete);
    moves->addStretch(1);
    auto* edit = new QGridLayout;
    edit->addWidget(new QLabel("Driver:", frame), 0, 0);
    edit->addWidget(txtDriver, 0, 1);
    edit->addWidget(new QLabel("Team:", frame), 1, 0);
    edit->addWidget(cmbTeams, 1, 1);
    edit->addWidget(Command8, 2, 1, Qt::AlignLeft);
    edit->setRowStretch(3, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(fgDrivers, 2);
    body->addLayout(moves);
    body->addLayout(edit, 1);
    auto* lf = new QVBoxLayout(frame);
    lf->addLayout(commands);
    lf->addLayout(body, 1);
    (new QVBoxLayout(page))->addWidget(frame);
    return page;
}

QWidget* frmSeasonSetup::BuildCarTab()
{
    auto* page = new QWidget;
    auto* frame = Group(page, "frameCarConfigurations", "Car Configurations");
    cmdLoadCRS2 = Button(frame, "cmdLoadCRS2", "Load Car Setup File");
    cmdAddDriver2 = Button(frame, "cmdAddDriver2", "Add Driver");
    fgRatings = Grid(frame, "fgRatings");
    auto* points = Group(frame, "framePoints", "Points");
    cmbCarSetupPoints = Combo(points, "cmbCarSetupPoints");
    // The setup points choice runs from 4 to 12 and is written to g_SetupPoints when picked.
    FillNumbers(cmbCarSetupPoints, 4, 12);
    (new QVBoxLayout(points))->addWidget(cmbCarSetupPoints);
    auto* commands = new QHBoxLayout;
    commands->addWidget(cmdLoadCRS2);
    commands->addWidget(cmdAddDriver2);
    commands->addStretch(1);
    commands->addWidget(points);
    auto* lf = new QVBoxLayout(frame);
    lf->addLayout(commands);
    lf->addWidget(fgRatings, 1);
    (new QVBoxLayout(page))->addWidget(frame);
    return page;
}

QWidget* frmSeasonSetup::BuildSettingsTab()
{
    auto* body = new QWidget;
    auto* weather = Group(body, "frameWeather", "Weather");
    chkWeatherEnabled = Check(weather, "chkWeatherEnabled", "Enable Weather ");
    (new QVBoxLayout(weather))->addWidget(chkWeatherEnabled);

    auto* rules = Group(body, "frameRulesOptions", "Rules Options");
    auto* lr = new QVBoxLayout(rules);
    chkDTESSC = Check(rules, "chkDTESSC", "Allow Curve Entry as a result of Slipstream");
    chkAAFES = Check(rules, "chkAAFES", "Allow Acceleration from curve exit space");
    chkABF = Check(rules, "chkABF", "Blue Flag cars being lapped");
    chkASIT = Check(rules, "chkASIT", "Allow Slipstreaming in curves");
    chkPLC = Check(rules, "chkPLC", "Prevent lane changing in curves");
    for (QCheckBox* c : {chkDTESSC, chkAAFES, chkABF, chkASIT, chkPLC})
        lr->addWidget(c);

    auto* qualifying = Group(body, "frameQualifying", "Qualifying Method");
    cmbQualifying = Combo(qualifying, "cmbQualifying");
    // These texts are compared literally in Form_Load and cmbQualifying_Click, so renaming one
    // changes which method the saved global matches.
    cmbQualifying->addItems({"Start Speed", "Single Lap", "Manually Set Starting Grid"});
    CheckAllowRequal = Check(qualifying, "CheckAllowRequal", "Random Start Speed Requalifying (Single Race Mode)");
    auto* lq = new QVBoxLayout(qualifying);
    lq->addWidget(cmbQualifying);
    lq->addWidget(CheckAllowRequal);

    auto* tables = Group(body, "frameResultTables", "Race Results Tables");
    Command5 = Button(tables, "Command5", "Modify Results Tables");
    (new QVBoxLayout(tables))->addWidget(Command5);

    auto* ai = Group(body, "frameAICarSetup", "AI Car Setup");
    chkLOS = Check(ai, "chkLOS", "Load Recommended Setup based on Track");
    chkLOSRnd = Check(ai, "chkLOSRnd", "Randomize AI Car Setup");
    auto* la = new QVBoxLayout(ai);
    la->addWidget(chkLOS);
    la->addWidget(chkLOSRnd);

    auto* dice = Group(body, "frameDiceRoll", "Dice Roll");
    chkManDRE = Check(dice, "chkManDRE", "Allow Manual Dice Roll Entry");
    (new QVBoxLayout(dice))->addWidget(chkManDRE);

    auto* undo = Group(body, "frameUndo", "Undo Race Turn");
    Check1 = Check(undo, "Check1", "Disable \"Undo\" feature");
    (new QVBoxLayout(undo))->addWidget(Check1);

    frameDamageLock = Group(body, "frameDamageLock", "Car Damage Locking");
    // Index 0 means accumulate damage, and optDamageLock_Click sets g_AccumulateDamage only for
    // index 0.
    optDamageLock[0] = new QRadioButton("Accumulate Car Damage from race to race", frameDamageLock);
    optDamageLock[1] = new QRadioButton("Repair cars to original performance for each race", frameDamageLock);
    frameConfigLock = Group(body, "frameConfigLock", "Car Configuration Locking");
    optConfigLock[0] = new QRadioButton("Lock Car Configuration for all races", frameConfigLock);
    optConfigLock[1] = new QRadioButton("Allow Car Configuration changes prior to each race", frameConfigLock);
    auto* ldl = new QVBoxLayout(frameDamageLock);
    auto* lcl = new QVBoxLayout(frameConfigLock);
    for (int i = 0; i < 2; ++i) {
        // The names follow the control-array form, for example "optDamageLock(1)".
        optDamageLock[i]->setObjectName(QString("optDamageLock(%1)").arg(i));
        optConfigLock[i]->setObjectName(QString("optConfigLock(%1)").arg(i));
        ldl->addWidget(optDamageLock[i]);
        lcl->addWidget(optConfigLock[i]);
    }
    // These checks are set before ConnectHandlers, so no handler runs for them. Form_Load sets the
    // matching globals itself.
    optConfigLock[0]->setChecked(true);
    optDamageLock[1]->setChecked(true);

    picFrame = new PointStructureOptions(body);

    auto* columns = new QHBoxLayout(body);
    // Each column stacks its group boxes top-down, with a stretch under them so they keep their
    // natural heights.
    auto column = [columns](std::initializer_list<QWidget*> widgets) {
        auto* v = new QVBoxLayout;
        for (QWidget* w : widgets)
            v->addWidget(w);
        v->addStretch(1);
        columns->addLayout(v);
    };
    column({weather, rules, qualifying, tables});
    column({ai, dice, undo, frameConfigLock, frameDamageLock});
    column({picFrame});
    // The settings page scrolls when the dialog is smaller than the page. setWidgetResizable lets
    // the body grow to fill the view.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no background fill on the viewport or the body, what the dialog paints behind them
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    return scroll;
}

void frmSeasonSetup::ConnectHandlers()
{
    OnPick(this, cmbTotalLaps, &frmSeasonSetup::cmbTotalLaps_Click);
    OnPick(this, cmbMinPitStops, &frmSeasonSetup::cmbMinPitStops_Click);
    OnPick(this, cmbStartAllotment, &frmSeasonSetup::cmbStartAllotment_Click);
    OnPick(this, cmbQualifying, &frmSeasonSetup::cmbQualifying_Click);
    OnPick(this, cmbCarSetupPoints, &frmSeasonSetup::cmbCarSetupPoints_Click);
    OnPick(this, cmbSeasonDrivers, &frmSeasonSetup::cmbSeasonDrivers_Click);
    // The drive list reacts to any index change, including one made from code.
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });

    OnTick(this, chkPitLaneOpen, &frmSeasonSetup::chkPitLaneOpen_Click);
    OnTick(this, chkPitLaneOpen2, &frmSeasonSetup::chkPitLaneOpen2_Click);
    OnTick(this, chkPitLaneRepairOnly, &frmSeasonSetup::chkPitLaneRepairOnly_Click);
    OnTick(this, chkWeatherEnabled, &frmSeasonSetup::chkWeatherEnabled_Click);
    OnTick(this, chkLOS, &frmSeasonSetup::chkLOS_Click);
    // Boxes that set their setting the moment they are clicked.
    const std::pair<QCheckBox*, bool*> settings[] = {
        {chkABF, &g_BlueFlag},           {chkASIT, &g_SlipstreamInCurves},     {chkPLC, &g_NoLaneChangeInCurves},
        {chkAAFES, &g_AccelFromExitSpace}, {chkDTESSC, &g_NoSlipstreamCurveEntry}, {chkLOSRnd, &g_RandomizeOptimumSetup},
        {chkManDRE, &g_ManualDiceEntry}, {Check1, &g_UndoDisabled},            {CheckAllowRequal, &g_AllowRequalify}};
    for (const auto& [box, setting] : settings)
        connect(box, &QCheckBox::toggled, this, [setting = setting](bool on) { *setting = on; });

    for (int i = 0; i < 2; ++i) {
        // toggled fires for both the button going off and the one going on. Only the button
        // turning on calls the handler, so each choice runs the handler once.
        connect(optConfigLock[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optConfigLock_Click(i);
        });
        connect(optDamageLock[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optDamageLock_Click(i);
        });
    }

    OnClick(this, Command1, &frmSeasonSetup::Command1_Click);
    OnClick(this, cmdRaceDelete, &frmSeasonSetup::cmdRaceDelete_Click);
    OnClick(this, cmdMoveRaceUp, &frmSeasonSetup::cmdMoveRaceUp_Click);
    OnClick(this, cmdMoveRaceDown, &frmSeasonSetup::cmdMoveRaceDown_Click);
    OnClick(this, cmdAddDriver, &frmSeasonSetup::cmdAddDriver_Click);
    // The Add Driver button on the car tab shares the roster's handler, as the second car-setup
    // loader does below.
    OnClick(this, cmdAddDriver2, &frmSeasonSetup::cmdAddDriver_Click);
    OnClick(this, cmdDriverDelete, &frmSeasonSetup::cmdDriverDelete_Click);
    OnClick(this, cmdDriverUp, &frmSeasonSetup::cmdDriverUp_Click);
    OnClick(this, cmdDriverDown, &frmSeasonSetup::cmdDriverDown_Click);
    OnClick(this, Command8, &frmSeasonSetup::Command8_Click);
    OnClick(this, Command6, &frmSeasonSetup::Command6_Click);
    OnClick(this, cmdLoadCRS, &frmSeasonSetup::cmdLoadCRS_Click);
    OnClick(this, cmdLoadCRS2, &frmSeasonSetup::cmdLoadCRS_Click);
    OnClick(this, Command5, &frmSeasonSetup::Command5_Click);
    OnClick(this, Command3, &frmSeasonSetup::Command3_Click);
    OnClick(this, cmdOK, &frmSeasonSetup::cmdOK_Click);
    OnClick(this, Command4, &frmSeasonSetup::Command4_Click);

    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // An entry that yields no folder, an empty string, is ignored.
        const QString folder = FolderOfEntry(item);
        if (!folder.isEmpty())
            SetDirPath(folder);
    });
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });
    connect(fgDrivers, &platform::FlexGrid::Click, this, [this] { fgDrivers_Click(); });
    connect(fgRatings, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        // The handler reads Row() and Col(), so the double-clicked cell is made current first.
        fgRatings->SetRow(row);
        fgRatings->SetCol(col);
        fgRatings_DblClick();
    });
    // Switching tabs rebuilds the grid of the tab now shown from the globals.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
}

// ---- opening ----

void frmSeasonSetup::Form_Load()
{
    // The error flag is cleared here and set again only if the team list fails below.
    g_LoadError = false;
    PaintDialogGradient(this);
    // Stays hidden until a save succeeds.
    cmdOK->hide();
    FillNumbers(cmbTotalLaps, 1, 100);
    // Fills the driver count list and shows the number of cars in the loaded car file.
    ShowDriverCount(g_CarFileCount);
    txtCurrentSeasonName->setText(g_SeasonName);
    ShowNumber(cmbCarSetupPoints, g_SetupPoints);

    // The lock choices are reset to locked cars with repaired damage, matching the radio buttons
    // set just below.
    g_LockCars = true;
    g_AccumulateDamage = false;
    optConfigLock[0]->setChecked(true);
    optDamageLock[1]->setChecked(true);
    // The starting race length is 5 laps, which falls below the 10-lap pit threshold checked
    // further down.
    cmbTotalLaps->setCurrentText("5");
    for (QPushButton* b : {cmdRaceDelete, cmdMoveRaceUp, cmdMoveRaceDown})
        b->hide();

    g_TeamFile = g_DefaultTeamFile;
    // Without a team list the dialog cannot be used. The error names a missing file or an access
    // failure, depending on whether the file exists. The rest of the setup is skipped, and
    // Form_Activate then unloads the dialog.
    if (!FillTeamList(cmbTeams, g_TeamFile)) {
        ReportFileError(QFileInfo::exists(g_TeamFile) ? platform::kErrPathFileAccess : platform::kErrFileNotFound,
                        g_TeamFile);
        g_LoadError = true;
        m_OpeningFailed = true;
        return;
    }

    // Browses the tracks folder, or the application folder when no tracks folder is set.
    SetDirPath(g_TracksFolder.isEmpty() ? g_AppFolder : g_TracksFolder);
    m_RaceCount = 0;
    // Add Track waits for a track file to be clicked, and Update Driver Roster waits for a driver
    // row to be clicked.
    Command1->setEnabled(false);
    Command8->setEnabled(false);

    FillSeasonRaces();
    // Lays out the schedule grid with its headings even when the season has no races yet.
    Layout(fgSeason, "Race|Track|Abbrev|Laps|Miles|Min Stops|Repair Only|Turn/Pit",
           {600, 4000, 800, 600, 600, 900, 900, 900}, {4, 1, 1, 4, 4, 4, 4, 4});
    FillSeasonDrivers();
    FillSeasonRatings();
    picFrame->FillFromGlobals();
    SSTab1->setCurrentIndex(0);

    Tick(chkLOSRnd, g_RandomizeOptimumSetup);
    Tick(chkDTESSC, g_NoSlipstreamCurveEntry);
    Tick(chkAAFES, g_AccelFromExitSpace);
    Tick(chkABF, g_BlueFlag);
    Tick(chkASIT, g_SlipstreamInCurves);
    Tick(chkPLC, g_NoLaneChangeInCurves);
    Tick(chkLOS, g_LoadOptimumSetup);
    chkLOSRnd->setVisible(chkLOS->isChecked());
    // A stored method ending in "!" is mapped to the list's text. A text not found gives -1, which
    // max turns into index 0, "Start Speed".
    const QString method = g_QualifyingMethod == "Manually Set Starting Grid!" ? "Manually Set Starting Grid"
                                                                                : g_QualifyingMethod;
    cmbQualifying->setCurrentIndex(std::max<int>(0, cmbQualifying->findText(method)));
    Tick(CheckAllowRequal, g_AllowRequalify);
    CheckAllowRequal->setVisible(cmbQualifying->currentText() == "Start Speed");

    Tick(chkPitLaneOpen, g_PitLaneOpen);
    Tick(chkPitLaneOpen2, g_PitLaneOpen);
    // Both pit panels follow the stored pit-lane setting before the race length is considered.
    Frame15->setVisible(g_PitLaneOpen);
    Frame17->setVisible(g_PitLaneOpen);
    if (!g_PitLaneOpen)
        Frame18->hide();

    FillStartAllotment(cmbStartAllotment, g_RaceLaps);
    // The stored allotments are shown only when they apply: pit lane open, not repair-only, and a
    // stored race of at least 10 laps. Otherwise the bounds from FillStartAllotment stand.
    if (g_PitLaneOpen && !g_PitRepairOnly && g_RaceLaps >= 10) {
        ShowNumber(cmbStartAllotment, g_StartAllotment);
        ShowNumber(cmbPitReplenishment, g_PitReplenishment);
    }
    ShowNumber(cmbCarSetupPoints, g_SetupPoints);
    // Uses the laps shown in the list, not g_RaceLaps. With the 5 set above, both pit boxes are
    // hidden and unticked.
    if (LapsShown() < 10) {
        chkPitLaneOpen->hide();
        Tick(chkPitLaneOpen, false);
        chkPitLaneOpen2->hide();
        Tick(chkPitLaneOpen2, false);
    } else {
        chkPitLaneOpen->show();
        // A stored allotment of 0 starts at half the race. For 20 laps that is 10.
        if (g_StartAllotment == 0)
            ShowNumber(cmbStartAllotment, platform::CInt(LapsShown() / 2.0));
    }
    // Run last so the shared pit place reflects every visibility change made above.
    ShowPitStopsFrame();
}

void frmSeasonSetup::Form_Activate()
{
    // Only a failed opening closes the dialog: later failures leave the season being put together as it is.
    if (m_OpeningFailed)
        platform::Unload<frmSeasonSetup>();
}

// ---- track browser ----

void frmSeasonSetup::Drive1_Change()
{
    const QString drive = Drive1->currentText();
    // A drive that does not read as a folder, such as one that is not ready, is ignored and the
    // current folder stays.
    if (!drive.isEmpty() && QFileInfo(drive).isDir())
        SetDirPath(drive);
}

void frmSeasonSetup::SetDirPath(const QString& folder)
{
    const QFileInfo info(folder);
    // A path that is not a folder leaves m_dirPath and both lists as they were.
    if (!info.isDir())
        return;
    // The trailing separator lets File1_Click append a file name directly: folder "C:/Tracks"
    // becomes "C:/Tracks/", and then "C:/Tracks/name".
    m_dirPath = platform::WithSlash(info.absoluteFilePath());
    // Folders are listed relative to the chosen drive, or to the file system root when no drive is
    // chosen.
    FillFolderList(Dir1, m_dirPath, Drive1->currentText().isEmpty() ? QDir::rootPath() : Drive1->currentText());
    Dir1_Change();
}

void frmSeasonSetup::Dir1_Change()
{
    // Lists the track files of the folder just set.
    FillTrackFileList(File1, m_dirPath);
}

void frmSeasonSetup::File1_Click()
{
    g_LoadError = false;
    // Add Track is offered only while the schedule has room.
    if (m_RaceCount < kSeasonMaxRaces)
        Command1->setEnabled(true);
    if (QListWidgetItem* item = File1->currentItem()) {
        const QString path = m_dirPath + item->text();
        try {
            const TrackHeader h = ReadTrackHeader(path);
            // The path is recorded only after the header reads, so Command1_Click adds only a
            // track that opened.
            m_TrackPath = path;
            ShowTrackPreview(rtbTrackInfo, h);
            // The abbreviation box takes g_TrackShortName as it stands after the header was read
            // and shown.
            txtTrkAbbrev->setText(g_TrackShortName);
        } catch (const platform::FileError& e) {
            // The preview and the track that would be added stay those of the last good track.
            ReportFileError(static_cast<int16_t>(e.Number()), path);
            g_LoadError = true;
        }
    }
    // Recomputed even after a failed read, from the laps shown and g_TrackMiles as they stand.
    ShowMiles();
}

void frmSeasonSetup::File1_DblClick()
{
    // Adds the clicked track at once. Command1_Click still applies its own checks on room and a
    // chosen track.
    Command1_Click();
    ShowMiles();
}

// ---- race distance and pit stops ----

int16_t frmSeasonSetup::LapsShown() const { return Number(cmbTotalLaps); }

// Shows the distance of the laps chosen on the track last read.
void frmSeasonSetup::ShowMiles() { txtMiles->setText(MilesText(LapsShown(), g_TrackMiles)); }

void frmSeasonSetup::cmbTotalLaps_Click()
{
    const int laps = LapsShown();
    // The replenishment list is emptied and refilled only when a start allotment is picked.
    cmbPitReplenishment->clear();
    FillStartAllotment(cmbStartAllotment, laps);
    // Races under 10 laps have no pit stops, so both pit boxes are hidden and unticked, and the
    // rule panel is hidden.
    if (laps < 10) {
        chkPitLaneOpen->hide();
        Tick(chkPitLaneOpen, false);
        chkPitLaneOpen2->hide();
        Tick(chkPitLaneOpen2, false);
        Frame17->hide();
    } else {
        chkPitLaneOpen->show();
        chkPitLaneOpen2->show();
        // Races of 10 laps or more start with half the race as allotment. For example, 30 laps
        // gives 15, which is also stored in g_StartAllotment.
        const int half = platform::CInt(laps / 2.0);
        ShowNumber(cmbStartAllotment, half);
        g_StartAllotment = static_cast<int16_t>(half);
        Frame17->show();
    }
    // Compares as text. For the list's values 0 to 5 this holds for every count but "0".
    if (cmbMinPitStops->currentText() > "0")
        SetPitAllotmentForStops(laps, Number(cmbMinPitStops));
    ShowMiles();
    ShowPitStopsFrame();
}

void frmSeasonSetup::cmbMinPitStops_Click() { SetPitAllotmentForStops(LapsShown(), Number(cmbMinPitStops)); }

void frmSeasonSetup::cmbStartAllotment_Click()
{
    const int a = Number(cmbStartAllotment);
    // The replenishment can be no more than the laps left after the start allotment, nor more than
    // the allotment itself, and is at least 1. For example, 30 laps and an allotment of 12 give
    // min(18, 12) = 12, with the list running from Int(6.5) = 6 to 12. 20 laps and an allotment of
    // 15 give 5. An allotment equal to the race gives 1.
    const int n = std::max(1, std::min(LapsShown() - a, a));
    FillNumbers(cmbPitReplenishment, static_cast<int>(platform::Int(n * 0.5 + 0.5)), n);
    ShowNumber(cmbPitReplenishment, n);
}

// Shows the allotment lists only while the pit lane is ticked open.
void frmSeasonSetup::chkPitLaneOpen_Click() { Frame15->setVisible(chkPitLaneOpen->isChecked()); }

void frmSeasonSetup::chkPitLaneOpen2_Click()
{
    // Checks the stored repair-only global, not the box in the panel.
    if (chkPitLaneOpen2->isChecked() && !g_PitRepairOnly) {
        Frame18->show();
        // A duration that was never set defaults to 5 turns.
        if (g_MinPitDuration == 0)
            g_MinPitDuration = 5;
        // Choosing "1" through Select always reruns the stop handler, so the allotments are
        // recomputed for one stop.
        Select(cmbMinPitStops, "1", [this] { cmbMinPitStops_Click(); });
        // The list offers 1 to 10: a duration outside it shows the nearest it offers.
        ShowNumber(cmbTurnsInPit, g_MinPitDuration);
    } else {
        Frame18->hide();
        // A closed pit lane means the whole race as allotment with nothing replenished, the same
        // rule that Command1_Click stores.
        g_StartAllotment = LapsShown();
        g_PitReplenishment = 0;
    }
    ShowPitStopsFrame();
}

void frmSeasonSetup::chkPitLaneRepairOnly_Click()
{
    const bool repairOnly = chkPitLaneRepairOnly->isChecked();
    // Repair-only means no required stops, so it selects "0" and hides that choice. Unticking
    // selects one stop again. Either way the stop handler runs.
    Select(cmbMinPitStops, repairOnly ? "0" : "1", [this] { cmbMinPitStops_Click(); });
    cmbMinPitStops->setVisible(!repairOnly);
    lblMinPitStops->setVisible(!repairOnly);
}

void frmSeasonSetup::chkWeatherEnabled_Click() { SetPitLaneForWeather(chkWeatherEnabled->isChecked()); }

void frmSeasonSetup::SetPitLaneForWeather(bool weatherOn)
{
    if (weatherOn) {
        // Tyres must be changeable in the rain, whatever the race length.
        Frame18->show();
        // Ticking from code opens the pit lane and sets repair-only even when the race is under 10
        // laps.
        Tick(chkPitLaneOpen2, true);
        chkPitLaneOpen2->show();
        Tick(chkPitLaneRepairOnly, true);
    } else if (LapsShown() < 10) {
        Tick(chkPitLaneOpen2, false);
        chkPitLaneOpen2->hide();
        Frame18->hide();
    }
    ShowPitStopsFrame();
}

void frmSeasonSetup::ShowPitStopsFrame()
{
    // The shared place shows only while the pit-rule panel is up and holds something: with a short race a
    // captioned frame, or the panel's own captionless one, with nothing in it only puzzles.
    const bool holdsSomething = chkPitLaneOpen2->isVisibleTo(Frame17) || Frame18->isVisibleTo(Frame17);
    // isVisibleTo looks only at hidden flags up to the given ancestor, so the result does not
    // depend on whether picPitStops or its tab is showing right now.
    picPitStops->setVisible(Frame17->isVisibleTo(picPitStops) && holdsSomething);
}

// ---- rules and options ----

void frmSeasonSetup::cmbQualifying_Click()
{
    // Stores the list's text exactly as shown. Form_Load maps the stored "!" form back onto it.
    g_QualifyingMethod = cmbQualifying->currentText();
    CheckAllowRequal->setVisible(g_QualifyingMethod == "Start Speed");
}

// The setup points are saved the moment they are picked.
void frmSeasonSetup::cmbCarSetupPoints_Click() { g_SetupPoints = Number(cmbCarSetupPoints); }

void frmSeasonSetup::chkLOS_Click()
{
    g_LoadOptimumSetup = chkLOS->isChecked();
    // Randomizing is offered only when recommended setups are loaded.
    chkLOSRnd->setVisible(g_LoadOptimumSetup);
}

void frmSeasonSetup::optConfigLock_Click(int index)
{
    // Locked cars may either carry damage or be repaired, so the damage choice is enabled.
    if (index == 0) {
        g_LockCars = true;
        frameDamageLock->setEnabled(true);
        return;
    }
    g_LockCars = false;
    g_AccumulateDamage = false;
    // Unlocked cars always start repaired. Checking index 1 fires optDamageLock_Click(1) if it was
    // off, which keeps g_AccumulateDamage false.
    optDamageLock[1]->setChecked(true);
    frameDamageLock->setEnabled(false);
}

// Index 0 carries damage from race to race, and index 1 repairs.
void frmSeasonSetup::optDamageLock_Click(int index) { g_AccumulateDamage = index == 0; }

// Opens the results-table setup.
void frmSeasonSetup::Command5_Click() { ShowResultTableSetup(); }

// ---- schedule ----

void frmSeasonSetup::Command1_Click()
{
    // The track list's double-click reaches here too, button or no button.
    if (m_RaceCount >= kSeasonMaxRaces || m_TrackPath.isEmpty())
        return;
    // Races are numbered from 1, and slot 0 of both arrays is kept as swap space for SwapRaces.
    const int n = ++m_RaceCount;
    UpdateRaceButtons();
    // The laps shown become the race length used by the pit rules below.
    g_RaceLaps = LapsShown();
    SeasonRace& race = m_Races[static_cast<size_t>(n)];
    // Takes the track name from the global left by the last header read.
    m_RaceTrackName[static_cast<size_t>(n)] = g_TrackName;
    race.milesPerLap = g_TrackMiles;
    race.trackFile = m_TrackPath;
    race.laps = QString::number(g_RaceLaps);
    // The abbreviation is cut or padded to exactly six characters. For example, "AB" becomes "AB"
    // followed by four spaces.
    race.abbrev = txtTrkAbbrev->text().left(6).leftJustified(6, ' ');
    race.pitLaneOpen = chkPitLaneOpen2->isChecked();
    // The race's pit rules are worked out here, and the pit globals are left holding them too.
    if (chkPitLaneOpen2->isChecked()) {
        g_PitLaneOpen = true;
        // Repair-only stops replenish nothing, so the whole race is the allotment.
        if (chkPitLaneRepairOnly->isChecked()) {
            g_PitRepairOnly = true;
            g_StartAllotment = g_RaceLaps;
            g_PitReplenishment = 0;
        } else {
            // Otherwise the required stops follow from the allotment and replenishment globals.
            g_MinPitStops = MinimumPitStops(g_RaceLaps, g_StartAllotment, g_PitReplenishment, false);
            g_PitRepairOnly = false;
        }
    } else {
        g_PitRepairOnly = false;
        g_PitLaneOpen = false;
        g_StartAllotment = g_RaceLaps;
        g_PitReplenishment = 0;
    }
    // The turns in pit are taken from the list even for a closed pit lane. FillSeasonRaces shows
    // them only for an open one.
    race.turnsInPit = Number(cmbTurnsInPit);
    race.repairOnly = g_PitRepairOnly;
    race.startAllot = g_StartAllotment;
    race.replenish = g_PitReplenishment;
    // The grid is rebuilt only when a file is selected. Either way the race is stored and appears
    // at the next rebuild.
    if (File1->currentItem()) {
        FillSeasonRaces();
        // Selects the new race across all eight columns, 0 to 7.
        SelectRow(fgSeason, n, 7);
    }
    if (m_RaceCount >= kSeasonMaxRaces)
        Command1->setEnabled(false);
}

void frmSeasonSetup::cmdRaceDelete_Click()
{
    // Grid row n shows race n, so the selected row gives the race number directly. The heading row
    // and blank rows are rejected below.
    m_SelRace = static_cast<int16_t>(fgSeason->Row());
    if (m_SelRace < 1 || m_SelRace > m_RaceCount)
        return;
    // Later races shift down one slot. For example, deleting race 2 of 4 moves race 3 to 2 and
    // race 4 to 3. The old copy in slot 4 lies beyond the new count and is never shown.
    for (int i = m_SelRace; i < m_RaceCount; ++i) {
        m_Races[static_cast<size_t>(i)] = m_Races[static_cast<size_t>(i + 1)];
        m_RaceTrackName[static_cast<size_t>(i)] = m_RaceTrackName[static_cast<size_t>(i + 1)];
    }
    --m_RaceCount;
    FillSeasonRaces();
}

void frmSeasonSetup::SwapRaces(int a, int b)
{
    // Slot 0 holds race a while race b takes its place.
    m_Races[0] = m_Races[static_cast<size_t>(a)];
    m_Races[static_cast<size_t>(a)] = m_Races[static_cast<size_t>(b)];
    m_Races[static_cast<size_t>(b)] = m_Races[0];
    m_RaceTrackName[0] = m_RaceTrackName[static_cast<size_t>(a)];
    m_RaceTrackName[static_cast<size_t>(a)] = m_RaceTrackName[static_cast<size_t>(b)];
    m_RaceTrackName[static_cast<size_t>(b)] = m_RaceTrackName[0];
    FillSeasonRaces();
    // Selects the moved race in its new row, so repeated clicks keep moving the same race.
    SelectRow(fgSeason, b, 5);
}

void frmSeasonSetup::cmdMoveRaceUp_Click()
{
    const int r = fgSeason->Row();
    // The first race cannot move up, and the heading row or a blank row is rejected.
    if (r <= 1 || r > m_RaceCount)
        return;
    m_SelRace = static_cast<int16_t>(r - 1);
    SwapRaces(r, m_SelRace);
}

void frmSeasonSetup::cmdMoveRaceDown_Click()
{
    const int r = fgSeason->Row();
    // The last race cannot move down.
    if (r < 1 || r >= m_RaceCount)
        return;
    m_SelRace = static_cast<int16_t>(r + 1);
    SwapRaces(r, m_SelRace);
}

void frmSeasonSetup::FillSeasonRaces()
{
    ClearGrid(fgSeason);
    for (int r = 1; r <= m_RaceCount; ++r) {
        const SeasonRace& race = m_Races[static_cast<size_t>(r)];
        // Laps are kept as text, so they are converted back to a number for the miles and stop
        // columns.
        const int laps = platform::CInt(platform::Val(race.laps));
        QStringList cells{QString::number(r), m_RaceTrackName[static_cast<size_t>(r)], race.abbrev, race.laps,
                          MilesText(laps, race.milesPerLap)};
        // A closed pit lane spreads "Pit Lane Closed" across the last three columns.
        if (!race.pitLaneOpen)
            cells << "Pit" << "Lane" << "Closed";
        else if (race.repairOnly)
            cells << "0" << "True" << QString::number(race.turnsInPit);
        else
            cells << QString::number(MinimumPitStops(laps, race.startAllot, race.replenish, false)) << "False"
                  << QString::number(race.turnsInPit);
        fgSeason->AddItem(cells.join('\t'));
    }
    // Removes the blank row left by ClearGrid once races were added, so race r lies on row r.
    if (fgSeason->Rows() > 2)
        fgSeason->RemoveItem(1);
    Layout(fgSeason, "Race|Track|Abbrev|Laps|Miles|Min Stops|Repair Only|Turn/Pit",
           {600, 3900, 800, 600, 600, 900, 900, 900}, {4, 1, 1, 4, 4, 4, 4, 4});
    UpdateRaceButtons();
}

void frmSeasonSetup::UpdateRaceButtons()
{
    // Deleting needs one race, and moving needs two.
    cmdRaceDelete->setVisible(m_RaceCount >= 1);
    cmdMoveRaceUp->setVisible(m_RaceCount > 1);
    cmdMoveRaceDown->setVisible(m_RaceCount > 1);
}

// ---- roster and cars ----

void frmSeasonSetup::UpdateDriverButtons()
{
    // The roster size is the count shown in the drivers list.
    const int count = Number(cmbSeasonDrivers);
    cmdDriverDelete->setVisible(count > 0);
    cmdDriverUp->setVisible(count > 1);
    cmdDriverDown->setVisible(count > 1);
}

void frmSeasonSetup::ShowDriverCount(int count)
{
    // The list offers counts from 1 up to the current number.
    FillNumbers(cmbSeasonDrivers, 1, count);
    ShowNumber(cmbSeasonDrivers, count);
}

void frmSeasonSetup::FillSeasonDrivers()
{
    ClearGrid(fgDrivers);
    // The count is held to the size of the car arrays.
    const int count = std::clamp<int>(Number(cmbSeasonDrivers), 0, vdata::kMaxCars);
    // Car arrays are 1-based, so car n lands on row n once the blank row is removed.
    for (int car = 1; car <= count; ++car)
        fgDrivers->AddItem(g_DriverName[car] + "\t" + g_CarTeam[car]);
    if (count > 0)
        fgDrivers->RemoveItem(1);
    Layout(fgDrivers, "Driver|Team", {3300, 3300}, {1, 1});
    // Update stays off until a driver row is clicked again.
    Command8->setEnabled(false);
    UpdateDriverButtons();
}

void frmSeasonSetup::FillSeasonRatings()
{
    // Redraw is paused while rows are rebuilt, so the grid repaints once at the end.
    fgRatings->SetRedraw(false);
    ClearGrid(fgRatings);
    const QString header = "Driver|Team|Acc|Dec|Top|WrLap|Start|DRM|Lap Profile|Race Profile";
    fgRatings->SetFormatString(header);
    const int count = std::clamp<int>(Number(cmbSeasonDrivers), 0, vdata::kMaxCars);
    for (int16_t car = 1; car <= count; ++car) {
        QString code, lapWord, raceWord, risks;
        // Fills the lap and race profile words shown in the last two columns.
        DescribeAIPlan(car, code, lapWord, raceWord, risks);
        fgRatings->AddItem(QStringList{g_DriverName[car], g_CarTeam[car], QString::number(g_CarAccel[car]),
                                       QString::number(g_CarDecel[car]), QString::number(g_CarTopSpeed[car]),
                                       QString::number(g_CarWearPerLap[car]), QString::number(g_CarStartSpeed[car]),
                                       QString::number(g_CarDRM[car]), lapWord, raceWord}
                               .join('\t'));
        // Computer-driven cars are shaded grey across all ten columns.
        if (g_CarIsComputer[car])
            platform::ShadeCells(*fgRatings, fgRatings->Rows() - 1, 0, 9, QColor(192, 192, 192));
    }
    Layout(fgRatings, header, {1500, 1500, 700, 700, 700, 700, 700, 700, 1000, 1000}, {1, 1, 4, 4, 4, 4, 4, 4, 4, 4});
    if (count > 0)
        fgRatings->RemoveItem(1);
    // The current cell goes back to the heading, so a stale row does not remain current.
    fgRatings->SetRow(0);
    fgRatings->SetCol(0);
    fgRatings->Refresh();
    fgRatings->SetRedraw(true);
}

void frmSeasonSetup::cmdAddDriver_Click()
{
    // The roster is capped at kMaxCars, and the button's answer is kept in g_MsgAnswer.
    if (g_CarFileCount >= vdata::kMaxCars) {
        g_MsgAnswer = QString::number(
            platform::MsgBox("Races cannot have more then 40 drivers.", platform::vbOKOnly, "Driver Limit"));
        return;
    }
    ++g_CarFileCount;
    ShowDriverCount(g_CarFileCount);
    // The new driver takes the next car number.
    g_CarCount = g_CarFileCount;
    ShowNumber(cmbCarSetupPoints, g_SetupPoints);
    const int car = g_CarCount;
    // A new car starts with fixed default ratings and profiles and no risks.
    g_CarStartSpeed[car] = 40;
    g_CarAccel[car] = 20;
    g_CarDecel[car] = 20;
    g_CarTopSpeed[car] = 140;
    g_CarWearPerLap[car] = 4;
    g_CarIsComputer[car] = false;
    g_CarExtraProfile[car] = 2;
    g_CarRaceProfile[car] = 2;
    g_CarLapProfile[car] = 2;
    // Copies the previous car's graphic, or slot 0 when this is the first car.
    g_CarGraphic[car] = g_CarGraphic[car - 1];
    g_DriverName[car] = "New Driver";
    g_CarDRM[car] = 2;
    g_CarTeam[car] = " ";
    g_RiskStartSpeed[car] = g_RiskCornering[car] = g_RiskDecel[car] = 0;
    g_RiskCollisionAvoid[car] = g_RiskAccel[car] = g_RiskTopSpeed[car] = 0;
    g_CarRainTyres[car] = false;
    // Both grids are rebuilt, so each tab shows the new driver.
    FillSeasonRatings();
    FillSeasonDrivers();
}

void frmSeasonSetup::cmdDriverDelete_Click()
{
    const int c = Number(cmbSeasonDrivers);
    m_SelDriver = static_cast<int16_t>(fgDrivers->Row());
    // A season races at least one driver: the list of driver counts starts at 1.
    if (m_SelDriver < 1 || m_SelDriver > c || c <= 1)
        return;
    // Names and teams after the deleted row shift up by one. The last slot is blanked below.
    for (int i = m_SelDriver; i < c; ++i) {
        g_DriverName[i] = g_DriverName[i + 1];
        g_CarTeam[i] = g_CarTeam[i + 1];
    }
    g_DriverName[c] = " ";
    g_CarTeam[c] = " ";
    // The list now shows one fewer driver, and the grid is rebuilt from that count.
    ShowNumber(cmbSeasonDrivers, c - 1);
    FillSeasonDrivers();
}

void frmSeasonSetup::cmdDriverUp_Click()
{
    const int r = fgDrivers->Row();
    // The first driver cannot move up, and the heading row is rejected.
    if (r < 2 || r > Number(cmbSeasonDrivers))
        return;
    m_SelDriver = static_cast<int16_t>(r - 1);
    // The names and teams of the two rows are exchanged. SelectRow then keeps the moved driver
    // selected.
    std::swap(g_DriverName[r], g_DriverName[m_SelDriver]);
    std::swap(g_CarTeam[r], g_CarTeam[m_SelDriver]);
    FillSeasonDrivers();
    SelectRow(fgDrivers, m_SelDriver, 1);
}

void frmSeasonSetup::cmdDriverDown_Click()
{
    const int r = fgDrivers->Row();
    // The last driver cannot move down.
    if (r < 1 || r >= Number(cmbSeasonDrivers))
        return;
    m_SelDriver = static_cast<int16_t>(r + 1);
    std::swap(g_DriverName[r], g_DriverName[m_SelDriver]);
    std::swap(g_CarTeam[r], g_CarTeam[m_SelDriver]);
    FillSeasonDrivers();
    SelectRow(fgDrivers, m_SelDriver, 1);
}

void frmSeasonSetup::fgDrivers_Click()
{
    const int r = fgDrivers->Row();
    if (r < 1 || r > Number(cmbSeasonDrivers))
        return;
    // A team missing from the list leaves the team choice as it was.
    const int team = cmbTeams->findText(g_CarTeam[r]);
    if (team >= 0)
        cmbTeams->setCurrentIndex(team);
    txtDriver->setText(g_DriverName[r]);
    // Update is offered only once a driver row has been clicked.
    Command8->setEnabled(true);
}

void frmSeasonSetup::Command8_Click()
{
    const int r = fgDrivers->Row();
    if (r < 1 || r > Number(cmbSeasonDrivers))
        return;
    // Writes the edits to the row that is current now, so clicking another row first redirects
    // them.
    g_CarTeam[r] = cmbTeams->currentText();
    g_DriverName[r] = txtDriver->text();
    FillSeasonDrivers();
}

void frmSeasonSetup::Command6_Click()
{
    platform::FileDialogRequest request;
    request.title = "Select Team File To Load";
    request.filter = "Team Files (*.tms)|*.tms";
    request.defaultExt = "tms";
    request.initDir = g_AppFolder;
    const auto chosen = platform::Dialogs().FileDialog(request);
    if (!chosen) {
        // Cancel is reported through g_DialogChoice.
        g_DialogChoice = "Cancel";
        return;
    }
    FillTeamList(cmbTeams, *chosen);  // a file that cannot be read leaves the list empty, silently
}

void frmSeasonSetup::fgRatings_DblClick()
{
    const int r = fgRatings->Row();
    if (r < 1 || r > Number(cmbSeasonDrivers))
        return;
    // Car Setup opens on the double-clicked driver's car.
    g_CarSetupStartCar = static_cast<int16_t>(r);
    ShowCarSetup();
    // Locked to this car for this opening only: every later opener of Car Setup means the whole field.
    g_CarSetupStartCar = 0;
    // Car Setup can change the field, so the counts, points and ratings are read again afterwards.
    g_CarCount = g_CarFileCount;
    ShowDriverCount(g_CarCount);
    ShowNumber(cmbCarSetupPoints, g_SetupPoints);
    FillSeasonRatings();
}

void frmSeasonSetup::cmdLoadCRS_Click()
{
    g_LoadError = false;
    platform::FileDialogRequest request;
    request.title = "Select Car File To Load";
    request.filter = "Car Setup Files (*.crs)|*.crs";
    request.defaultExt = "crs";
    request.initDir = g_AppFolder;
    const auto chosen = platform::Dialogs().FileDialog(request);
    if (!chosen)
        return;
    // The chosen path is kept in g_FilePath before loading.
    g_FilePath = *chosen;
    if (!LoadCarFile(g_FilePath))
        return;  // reported; the roster stays as it was
    // A loaded file may bring a different number of cars, so the count, points and both grids
    // follow it.
    g_CarCount = g_CarFileCount;
    ShowDriverCount(g_CarCount);
    ShowNumber(cmbCarSetupPoints, g_SetupPoints);
    FillSeasonRatings();
    FillSeasonDrivers();
}

// Changing the driver count redraws the roster at that count.
void frmSeasonSetup::cmbSeasonDrivers_Click() { FillSeasonDrivers(); }

void frmSeasonSetup::SSTab1_Click()
{
    // Index 2 is the car tab and index 1 the roster, following the order in which the tabs were
    // added.
    if (SSTab1->currentIndex() == 2)
        FillSeasonRatings();
    else if (SSTab1->currentIndex() == 1)
        FillSeasonDrivers();
}

// ---- commands ----

bool frmSeasonSetup::SaveSeasonFile(const QString& path)
{
    SeasonFileImage season;
    // The header starts from the globals, and the fields below override parts of it.
    season.TakeHeaderFromGlobals();
    season.name = txtCurrentSeasonName->text();
    season.races = m_RaceCount;
    season.drivers = std::clamp<int16_t>(Number(cmbSeasonDrivers), 0, vdata::kMaxCars);
    // A new season starts at its first race.
    season.nextRace = 1;
    // The weather box reaches the global only when a season is saved.
    g_WeatherOn = chkWeatherEnabled->isChecked();
    season.weatherOn = g_WeatherOn;
    for (int r = 1; r <= m_RaceCount; ++r) {
        // A reference, so the closed-lane values below are written back into m_Races as well as
        // into the file.
        SeasonRace& race = m_Races[static_cast<size_t>(r)];
        if (!race.pitLaneOpen) {
            // A closed pit lane stands in the file with the whole race as allotment and replenishment.
            const int16_t laps = platform::CInt(platform::Val(race.laps));
            race.startAllot = laps;
            race.replenish = laps;
        }
        season.schedule.push_back(race);
    }
    season.TakeCarsFromGlobals();
    // One empty results entry and one empty bonus entry per race, because no race has been run
    // yet.
    season.places.assign(static_cast<size_t>(m_RaceCount), {});
    season.bonus.assign(static_cast<size_t>(m_RaceCount), {});
    season.tables = g_ResultRow;
    season.tail = SeasonTail::FromGlobals();
    // A new season file never starts mid-race.
    season.tail.raceInProgress = false;
    return WriteSeasonFile(path, season, SeasonWriteStyle::NewSeason);
}

void frmSeasonSetup::Command3_Click()
{
    platform::FileDialogRequest request;
    request.save = true;
    request.title = "Save Season File As";
    request.filter = "Season Setup Files (*.sea)|*.sea";
    request.defaultExt = "sea";
    // The dialog opens in the application folder's Season folder.
    request.initDir = g_AppFolder + "Season";
    request.overwritePrompt = true;
    const auto chosen = platform::Dialogs().FileDialog(request);
    if (!chosen)
        return;
    // "Start Season" is offered only for a season that is safely on disk, and starts exactly that file.
    cmdOK->hide();
    // A failed save leaves Start Season hidden and the current season globals unchanged.
    if (!SaveSeasonFile(*chosen))
        return;
    // Every global that names the current season points at the file just written.
    g_FilePath = *chosen;
    g_SeasonFolder = SeasonFolderOf(*chosen);
    g_SeasonFileChosen = *chosen;
    g_SeasonTitle = SeasonTitleOf(*chosen);
    g_SeasonFile = *chosen;
    cmdOK->show();
    // The main window's season menu is enabled only if that window is loaded.
    if (platform::IsLoaded<frmMain>())
        platform::Form<frmMain>().mnuSeasonLevel->setEnabled(true);
}

void frmSeasonSetup::cmdOK_Click()
{
    // Reports the choice before accept closes the dialog.
    g_DialogChoice = "Start Season";
    accept();
}

void frmSeasonSetup::Command4_Click()
{
    // Reports "Cancel", unlike the close box, which leaves the answer as it was.
    g_DialogChoice = "Cancel";
    QDialog::reject();
}

// The window's close box leaves the answer as it was.
void frmSeasonSetup::reject() { QDialog::reject(); }

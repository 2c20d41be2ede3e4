/*
 * Edits the set-up of each car in shared per-car arrays, one car at a time as chosen in the car
 * list. Form_Load snapshots the EditedState globals, fills the lists and shows the first car.
 * After that, option buttons, risk boxes and name boxes write straight into the shown car's
 * entries as they change. After each priced change, CountDesignPoints recounts the car's design
 * points, warns when they pass the maximum and, through RefreshCarSetupForm, enables only what the
 * remaining points allow. OK keeps the edits and sets g_SetupConfirmed; any other close goes
 * through reject, which restores the snapshot.
 */
#include "velmora/setup/frmCarSetup.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <tuple>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "platform/NameBox.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/VbNum.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/setup/modDesignPoints.h"

namespace {

// Everything the dialog and its commands can change, so that Cancel can put all of it back: the set-ups,
// the race state a car file load clears, the tyres a randomise clears, the counts and the maximum.
auto EditedState()
{
    // std::tie gives a tuple of references, so assigning a tuple of values to the result writes
    // every listed global at once, as reject does.
    return std::tie(g_CarPitStrategy, g_CarDRM, g_CarStartSpeed, g_CarAccel, g_CarDecel, g_CarWearPerLap,
                    g_CarTopSpeed, g_CarWearsLeft, g_CarPrevSpeed, g_CarIsComputer, g_CarLapProfile,
                    g_CarRaceProfile, g_RiskStartSpeed, g_RiskCornering, g_RiskDecel, g_RiskCollisionAvoid,
                    g_RiskAccel, g_RiskTopSpeed, g_CarExtraProfile, g_CarProfileA, g_CarProfileB, g_DriverName,
                    g_CarTeam, g_CarGraphic, g_CarRainTyres, g_CarApexCurve, g_CarApexLimit, g_CarApexEntrySpeed,
                    g_CarCornerCheckMark, g_CarApexEntered, g_CarSlipTarget, g_CarSpeedMoved, g_CarStintLaps,
                    g_CarStintLapsLeft, g_CarFileCount, g_CarCount, g_SetupPoints, g_LastCarFile, g_TrackOptStart,
                    g_TrackOptAccel, g_TrackOptDecel, g_TrackOptTop, g_TrackOptWear, g_TrackOptDRM);
}

auto CopyOf(auto refs)
{
    // make_tuple decays each reference to its value type, giving a snapshot that later edits to
    // the globals do not touch.
    return std::apply([](auto&... r) { return std::make_tuple(r...); }, refs);
}

constexpr const char* kStatusPrefix = "Most Recent Car File Loaded:  ";
constexpr int kPictureWidth = 150;
constexpr int kPictureHeight = 96;

template <std::size_t N>
std::array<QRadioButton*, N> OptionGroup(QWidget* parent, const char* name, const QStringList& captions,
                                          std::function<void(int)> handler)
{
    std::array<QRadioButton*, N> buttons{};
    auto* group = new QButtonGroup(parent);
    // Buttons are named name(i) and given id i in one exclusive group. toggled also fires for the
    // button being cleared, so only the newly checked one runs the handler with its index.
    for (int i = 0; i < static_cast<int>(N); ++i) {
        buttons[i] = new QRadioButton(captions[i], parent);
        buttons[i]->setObjectName(QString("%1(%2)").arg(name).arg(i));
        group->addButton(buttons[i], i);
        QObject::connect(buttons[i], &QRadioButton::toggled, parent, [handler, i](bool on) {
            if (on)
                handler(i);
        });
    }
    return buttons;
}

// Checks button `index` (none when it is outside the group), as a click would.
template <std::size_t N>
void SelectOption(const std::array<QRadioButton*, N>& buttons, int index)
{
    // setChecked on a button that is already checked emits nothing, so its handler runs only when
    // the choice changes.
    if (index >= 0 && index < static_cast<int>(N)) {
        buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group will not clear its last checked button, so exclusivity is lifted while
    // every button is cleared. Clearing runs no handler, because handlers fire only on being
    // checked.
    QButtonGroup* group = buttons[0]->group();
    group->setExclusive(false);
    for (QRadioButton* b : buttons)
        b->setChecked(false);
    group->setExclusive(true);
}

int16_t WholeNumber(const QString& text) { return platform::CInt(platform::Val(text)); }

PerCar<int16_t>& RiskArray(int k)
{
    // The order matches m_RiskBoxes: start speed, cornering, deceleration, collision avoid,
    // acceleration, top speed. k must be 0 to 5.
    static PerCar<int16_t>* const arrays[6] = {&g_RiskStartSpeed,     &g_RiskCornering, &g_RiskDecel,
                                               &g_RiskCollisionAvoid, &g_RiskAccel,     &g_RiskTopSpeed};
    return *arrays[k];
}

}  // namespace

struct frmCarSetup::SavedState {
    // The type is whatever CopyOf returns for the EditedState tuple, so a global added there is
    // also added to the snapshot.
    decltype(CopyOf(EditedState())) values;
};

frmCarSetup::frmCarSetup()
{
    setObjectName("frmCarSetup");
    setWindowTitle("Car Setup");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 0, 6, 0);
    outer->setSpacing(4);

    // Menus.
    menuBar = new QMenuBar(this);
    auto action = [this](QMenu* menu, const char* name, const QString& caption, void (frmCarSetup::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    mnuCSFile = menuBar->addMenu("&File");
    mnuCSFile->setObjectName("mnuCSFile");
    mnuFileLoadCarFile = action(mnuCSFile, "mnuFileLoadCarFile", "&Load Car File", &frmCarSetup::mnuFileLoadCarFile_Click);
    mnuSaveCarFile = action(mnuCSFile, "mnuSaveCarFile", "&Save Car File", &frmCarSetup::mnuSaveCarFile_Click);
    mnuActionCarSetup = menuBar->addMenu("&Car Setup Actions");
    mnuActionCarSetup->setObjectName("mnuActionCarSetup");
    QMenu* aiOnly = mnuActionCarSetup->addMenu("AI Cars Only");
    mnuCSActionsRandomize = action(aiOnly, "mnuCSActionsRandomize", "&Randomize AI Car Setup",
                                   &frmCarSetup::mnuCSActionsRandomize_Click);
    mnuCSActionsCopyAllAIOnly = action(aiOnly, "mnuCSActionsCopyAllAIOnly", "Copy Current Setup to AI Cars",
                                       &frmCarSetup::mnuCSActionsCopyAllAIOnly_Click);
    mnuCSActionsRandomizeTrack = action(aiOnly, "mnuCSActionsRandomizeTrack", "Load AI Car Setup based on &Track",
                                        &frmCarSetup::mnuCSActionsRandomizeTrack_Click);
    QMenu* allCars = mnuActionCarSetup->addMenu("Human and AI Cars");
    mnuCSActionsRandomizeAllCars = action(allCars, "mnuCSActionsRandomizeAllCars", "Randomize Human and AI Car Setup",
                                          &frmCarSetup::mnuCSActionsRandomizeAllCars_Click);
    mnuCSActionsCopyAll = action(allCars, "mnuCSActionsCopyAll", "&Copy Current Setup to Human and AI Cars",
                                 &frmCarSetup::mnuCSActionsCopyAll_Click);
    mnuCSActionsLoadTrack = action(allCars, "mnuCSActionsLoadTrack", "Load Human and AI Car Setups based on Track",
                                   &frmCarSetup::mnuCSActionsLoadTrack_Click);
    mnuActionDriverProfiles = menuBar->addMenu("&Driver Profile Actions");
    mnuActionDriverProfiles->setObjectName("mnuActionDriverProfiles");
    mnuCSActionsRandomizeDrivers = action(mnuActionDriverProfiles, "mnuCSActionsRandomizeDrivers",
                                          "Randomize AI &Driver Profiles",
                                          &frmCarSetup::mnuCSActionsRandomizeDrivers_Click);
    mnuActionsCopyDriverProfile = action(mnuActionDriverProfiles, "mnuActionsCopyDriverProfile",
                                         "Copy Current &Driver Profile to All Cars",
                                         &frmCarSetup::mnuActionsCopyDriverProfile_Click);
    mnuChgTeamFile = menuBar->addAction("Change &Team File");
    mnuChgTeamFile->setObjectName("mnuChgTeamFile");
    connect(mnuChgTeamFile, &QAction::triggered, this, [this] { mnuChgTeamFile_Click(); });
    outer->setMenuBar(menuBar);

    // The dialog's areas scroll when the screen is too small for them; the buttons stay in sight below.
    auto* scroll = new QScrollArea(this);
    // The body is resized to the area's width, and neither it nor the viewport fills a background,
    // so what the dialog paints behind them shows through.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setSpacing(6);
    BuildCarInformation(body, grid);
    BuildPerformance(body, grid);
    BuildDriverProfile(body, grid);
    BuildCarGraphic(body, grid);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption, void (frmCarSetup::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // With autoDefault off, focusing a button does not make it the one Enter presses.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        buttons->addWidget(b);
        return b;
    };
    Command2 = button("Command2", "Load Car File", &frmCarSetup::Command2_Click);
    Command3 = button("Command3", "Save Car File", &frmCarSetup::Command3_Click);
    Command5 = button("Command5", "Randomize Computer Cars", &frmCarSetup::Command5_Click);
    Command6 = button("Command6", "Copy Current To All Cars", &frmCarSetup::Command6_Click);
    buttons->addStretch(1);
    picOnline1 = new QLabel("Online", this);
    picOnline1->setObjectName("picOnline1");
    buttons->addWidget(picOnline1);
    cmdOK = button("cmdOK", "OK", &frmCarSetup::cmdOK_Click);
    Command4 = button("Command4", "Cancel", &frmCarSetup::Command4_Click);
    platform::SetCancelButton(*this, Command4);
    outer->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);
    outer->addWidget(StatusBar1);

    resize(1180, 690);
}

frmCarSetup::~frmCarSetup() = default;

void frmCarSetup::BuildCarInformation(QWidget* parent, QGridLayout* grid)
{
    auto* box = new QGroupBox("Car Information", parent);
    auto* l = new QGridLayout(box);
    cmbCurrentCar = new QComboBox(box);
    cmbCurrentCar->setObjectName("cmbCurrentCar");
    cmbCurrentCar->setMinimumWidth(70);
    txtDriver = new QLineEdit(box);
    txtDriver->setObjectName("txtDriver");
    // What the car and race files keep and read back.
    platform::MakeNameBox(txtDriver, kMaxNameLength);
    cmbTeams = new QComboBox(box);
    cmbTeams->setObjectName("cmbTeams");
    // Editable with NoInsert: a typed team name is kept as the car's team but never added to the
    // list.
    cmbTeams->setEditable(true);
    platform::MakeNameBox(cmbTeams->lineEdit(), kMaxNameLength);
    cmbTeams->setInsertPolicy(QComboBox::NoInsert);
    cmbTeams->setCompleter(nullptr);  // what is typed is what is stored
    cmbTeams->setMinimumWidth(200);
    UsedDesignPoints = new QLineEdit(box);
    UsedDesignPoints->setObjectName("UsedDesignPoints");
    MaxDesignPoints = new QLineEdit(box);
    MaxDesignPoints->setObjectName("MaxDesignPoints");
    for (QLineEdit* e : {UsedDesignPoints, MaxDesignPoints}) {
        e->setReadOnly(true);
        e->setMaximumWidth(50);
        e->setAlignment(Qt::AlignCenter);
    }
    cmdAddDriver = new QPushButton("Add Driver", box);
    cmdAddDriver->setObjectName("cmdAddDriver");
    cmdAddDriver->setAutoDefault(false);
    l->addWidget(new QLabel("Car", box), 0, 0);
    l->addWidget(cmbCurrentCar, 0, 1);
    l->addWidget(cmdAddDriver, 0, 2, 1, 2);
    l->addWidget(new QLabel("Driver", box), 1, 0);
    l->addWidget(txtDriver, 1, 1, 1, 3);
    l->addWidget(new QLabel("Team", box), 2, 0);
    l->addWidget(cmbTeams, 2, 1, 1, 3);
    l->addWidget(new QLabel("Used Design Points", box), 3, 0, 1, 2);
    l->addWidget(UsedDesignPoints, 3, 2);
    l->addWidget(new QLabel("Max Design Points", box), 4, 0, 1, 2);
    l->addWidget(MaxDesignPoints, 4, 2);
    l->setRowStretch(5, 1);
    grid->addWidget(box, 0, 0);

    // Clearing or refilling the list emits index -1, which is ignored.
    connect(cmbCurrentCar, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            cmbCurrentCar_Click();
    });
    connect(txtDriver, &QLineEdit::textChanged, this, [this] { txtDriver_Change(); });
    // Typing goes through cmbTeams_Change, which turns commas into spaces; choosing an item goes
    // through cmbTeams_Click.
    connect(cmbTeams, &QComboBox::editTextChanged, this, [this] { cmbTeams_Change(); });
    connect(cmbTeams, &QComboBox::textActivated, this, [this] { cmbTeams_Click(); });
    connect(cmdAddDriver, &QPushButton::clicked, this, [this] { cmdAddDriver_Click(); });
}

void frmCarSetup::BuildPerformance(QWidget* parent, QGridLayout* grid)
{
    // Each value sits in the row of its price, so the grid itself shows what every choice costs.
    auto* box = new QGroupBox("Performance", parent);
    auto* l = new QGridLayout(box);
    l->setHorizontalSpacing(14);
    l->setVerticalSpacing(2);
    l->addWidget(new QLabel("Set Up Points", box), 0, 0);
    // Rows 1 to 7 stand for costs -1 to 5, under the heading row 0.
    const QStringList costs{"- 1", "0", "1", "2", "3", "4", "5"};
    for (int r = 0; r < costs.size(); ++r)
        l->addWidget(new QLabel(costs[r], box), r + 1, 0, Qt::AlignCenter);
    const QStringList heads{"Start Speed", "Accel", "Decel", "Top Speed", "Wear / Lap", "Die Roll Mod"};
    for (int c = 0; c < heads.size(); ++c)
        l->addWidget(new QLabel(heads[c], box), 0, c + 1);

    // Button i of a group goes to row i + firstCost + 2, so the group's first button sits in the
    // row of cost firstCost. For example, optTopSpeed's sixth button, 240, lands in row 7 (cost
    // 5), and optWearPerLap's first, 3, lands in row 1 (cost -1).
    auto place = [&](auto& buttons, int column, int firstCost) {
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            l->addWidget(buttons[i], i + firstCost + 1 + 1, column);
    };
    optStartSpeed = OptionGroup<3>(box, "optStartSpeed", {"40", "60", "80"}, [this](int i) { optStartSpeed_Click(i); });
    optAcceleration = OptionGroup<4>(box, "optAcceleration", {"20", "40", "60", "80"},
                                     [this](int i) { optAcceleration_Click(i); });
    optDeceleration = OptionGroup<4>(box, "optDeceleration", {"20", "40", "60", "80"},
                                     [this](int i) { optDeceleration_Click(i); });
    optTopSpeed = OptionGroup<6>(box, "optTopSpeed", {"140", "160", "180", "200", "220", "240"},
                                 [this](int i) { optTopSpeed_Click(i); });
    optWearPerLap = OptionGroup<5>(box, "optWearPerLap", {"3", "4", "5", "6", "7"},
                                   [this](int i) { optWearPerLap_Click(i); });
    optDieRollModifier = OptionGroup<4>(box, "optDieRollModifier", {"+2", "0", "-1", "-2"},
                                        [this](int i) { optDieRollModifier_Click(i); });
    place(optStartSpeed, 1, 0);
    place(optAcceleration, 2, 0);
    place(optDeceleration, 3, 0);
    place(optTopSpeed, 4, 0);
    place(optWearPerLap, 5, -1);
    place(optDieRollModifier, 6, -1);
    grid->addWidget(box, 0, 1, 1, 2);
}

void frmCarSetup::BuildDriverProfile(QWidget* parent, QGridLayout* grid)
{
    auto column = [](QGroupBox* g, auto& buttons) {
        auto* l = new QVBoxLayout(g);
        for (QRadioButton* b : buttons)
            l->addWidget(b);
        l->addStretch(1);
    };
    Frame10 = new QGroupBox("Driver", parent);
    Frame10->setObjectName("Frame10");
    optAI = OptionGroup<2>(Frame10, "optAI", {"Human", "Computer"}, [this](int i) { optAI_Click(i); });
    column(Frame10, optAI);
    Frame13 = new QGroupBox("Pit Strategy", parent);
    Frame13->setObjectName("Frame13");
    optPitStops = OptionGroup<2>(Frame13, "optPitStops", {"Less Stops", "More Stops"},
                                 [this](int i) { optPitStops_Click(i); });
    column(Frame13, optPitStops);
    Frame8 = new QGroupBox("Lap Profile", parent);
    Frame8->setObjectName("Frame8");
    OptLP = OptionGroup<3>(Frame8, "OptLP", {"Aggressive Early In Lap", "Steady Entire Lap", "Aggressive Late In Lap"},
                           [this](int i) { OptLP_Click(i); });
    column(Frame8, OptLP);
    Frame9 = new QGroupBox("Race Profile (Multi-Lap Race)", parent);
    Frame9->setObjectName("Frame9");
    optRP = OptionGroup<3>(Frame9, "optRP", {"Aggressive Early Laps", "Steady All Laps", "Aggressive Late Laps"},
                           [this](int i) { optRP_Click(i); });
    column(Frame9, optRP);

    Frame11 = new QGroupBox("Risk Profile (Table Roll %)", parent);
    Frame11->setObjectName("Frame11");
    auto* rl = new QGridLayout(Frame11);
    rl->setVerticalSpacing(2);
    const char* names[6] = {"cmbRSS", "cmbRC", "cmbRD", "cmbRCA", "cmbRA", "cmbRT"};
    const QStringList captions{"Start Speed", "Cornering", "Deceleration", "Collision Avoid", "Acceleration",
                               "Top Speed"};
    QComboBox** boxes[6] = {&cmbRSS, &cmbRC, &cmbRD, &cmbRCA, &cmbRA, &cmbRT};
    for (int k = 0; k < 6; ++k) {
        auto* c = new QComboBox(Frame11);
        c->setObjectName(names[k]);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->setMaximumWidth(70);
        *boxes[k] = c;
        m_RiskBoxes[k] = c;
        // The boxes fill two columns of three, k 0-2 in grid columns 0-2 and k 3-5 in columns 3-5,
        // each as caption, box and % sign.
        const int row = k % 3, col = (k / 3) * 3;
        rl->addWidget(new QLabel(captions[k], Frame11), row, col);
        rl->addWidget(c, row, col + 1);
        rl->addWidget(new QLabel("%", Frame11), row, col + 2);
        // A picked item stores its value at once; typed text is stored when the box's editor
        // finishes editing.
        connect(c, &QComboBox::textActivated, this, [this, k] { cmbRisk_Click(k); });
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, k] { cmbRisk_LostFocus(k); });
    }

    auto* row = new QHBoxLayout;
    for (QGroupBox* frame : {Frame10, Frame13, Frame8, Frame9}) {
        // Captions are drawn bold, wider than the options under them: each frame keeps room for its whole caption.
        QFont bold = frame->font();
        bold.setBold(true);
        frame->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(frame->title()) + 30);
        row->addWidget(frame);
    }
    row->addWidget(Frame11, 1);
    grid->addLayout(row, 1, 0, 1, 3);
}

void frmCarSetup::BuildCarGraphic(QWidget* parent, QGridLayout* grid)
{
    auto* box = new QGroupBox("Car Graphic", parent);
    auto* l = new QGridLayout(box);
    List1 = new QListWidget(box);
    List1->setObjectName("List1");
    List1->setMaximumWidth(180);
    File1 = new QListWidget(box);
    File1->setObjectName("File1");
    File1->setViewMode(QListView::IconMode);
    File1->setIconSize(QSize(72, 46));
    File1->setGridSize(QSize(104, 78));
    File1->setResizeMode(QListView::Adjust);
    File1->setMovement(QListView::Static);
    File1->setWordWrap(true);
    Command1 = new QPushButton("Select", box);
    Command1->setObjectName("Command1");
    Command1->setAutoDefault(false);
    auto picture = [box](const char* name) {
        auto* p = new QLabel(box);
        p->setObjectName(name);
        p->setFixedSize(kPictureWidth, kPictureHeight);
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::StyledPanel);
        return p;
    };
    Picture1 = picture("Picture1");
    Picture2 = picture("Picture2");
    l->addWidget(new QLabel("Picture Sets", box), 0, 0);
    l->addWidget(List1, 1, 0, 4, 1);
    l->addWidget(new QLabel("Pictures", box), 0, 1);
    l->addWidget(File1, 1, 1, 4, 1);
    l->addWidget(new QLabel("Preview", box), 0, 2);
    l->addWidget(Picture1, 1, 2);
    l->addWidget(new QLabel("Current Selection", box), 2, 2);
    l->addWidget(Picture2, 3, 2);
    l->addWidget(Command1, 4, 2);
    l->setColumnStretch(1, 1);
    box->setMinimumHeight(250);
    grid->addWidget(box, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);

    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    // Refilling or clearing the list emits row -1, which is ignored.
    connect(File1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            File1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// ---- opening ----

void frmCarSetup::Form_Load()
{
    PaintDialogGradient(this);
    // An online game disables the car-file and bulk-action menus, the team file change and Add
    // Driver.
    picOnline1->setVisible(g_OnlineGame);
    for (QMenu* m : {mnuCSFile, mnuActionCarSetup, mnuActionDriverProfiles})
        m->menuAction()->setEnabled(!g_OnlineGame);
    mnuChgTeamFile->setEnabled(!g_OnlineGame);
    cmdAddDriver->setEnabled(!g_OnlineGame);
    // Reset on each opening; cmdOK_Click sets it again.
    g_SetupConfirmed = false;

    // Taken before anything below changes the globals, so reject restores the EditedState values
    // as they were at opening.
    m_Saved = std::make_unique<SavedState>(SavedState{CopyOf(EditedState())});
    g_LoadError = false;
    m_Opened = false;
    m_BulkUpdate = false;

    const QString cars = "Car Setup Files (*.crs)|*.crs";
    const QString folder = platform::WithSlash(g_AppFolder).chopped(1);
    cdLoadCars = {"Select Car File To Load", cars, ".crs", folder};
    cdSaveCarFile = {"Save Car File", cars, ".crs", folder};
    cdLoadTmsFile = {"Select Team File To Load", "Team Files (*.tms)|*.tms", ".tms", folder};
    cdLoadTrack = {"Select Track To Load", "Track Definition Files (*.trk)|*.trk", ".trk", g_AppFolder + "Tracks"};

    // The default team file is used at each opening, whatever an earlier team file change chose.
    g_TeamFile = g_DefaultTeamFile;
    cmbTeams->clear();
    for (int k = 0; k < 6; ++k)
        m_RiskBoxes[k]->clear();
    // Start speed risk offers 0 to 100 in steps of 5; the other five risks offer 0 to 25.
    for (int v = 0; v <= 100; v += 5)
        cmbRSS->addItem(QString::number(v));
    for (QComboBox* c : {cmbRCA, cmbRC, cmbRD, cmbRT, cmbRA})
        for (int v = 0; v <= 25; ++v)
            c->addItem(QString::number(v));

    QStringList teams;
    // A team file that cannot be read is reported and flagged. Returning here leaves the car list
    // empty, and Form_Activate then unloads the dialog before it is shown.
    if (!ReadTeamFile(g_TeamFile, teams)) {
        ReportFileError(53, g_TeamFile);
        g_LoadError = true;
        return;
    }
    cmbTeams->addItems(teams);

    {
        // The list is filled with signals blocked and no row current, so no set's pictures are
        // listed until cmbCurrentCar_Click picks the car's set.
        const QSignalBlocker quiet(List1);
        List1->clear();
        List1->addItems(QDir(g_CarFileFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
        List1->setCurrentRow(-1);
    }

    Command1->setEnabled(false);
    // The maximum is fixed for this opening, and each car's count is compared with it.
    m_MaxPoints = g_SetupPoints;

    FillCarList(g_CarFileCount);
    int first = 1;
    // When the caller gives a start car, the dialog opens on it with the car, driver and team
    // choices locked.
    if (g_CarSetupStartCar > 0) {
        first = g_CarSetupStartCar;
        cmbCurrentCar->setEnabled(false);
        txtDriver->setEnabled(false);
        cmbTeams->setEnabled(false);
    }
    // The car is selected with signals blocked and then shown by one explicit call, so it is shown
    // exactly once. Because m_Opened is still false then, the points check neither refuses to show
    // the car nor warns.
    if (cmbCurrentCar->findText(QString::number(first)) >= 0) {
        const QSignalBlocker pick(cmbCurrentCar);
        cmbCurrentCar->setCurrentText(QString::number(first));
    }
    cmbCurrentCar_Click();
    m_Opened = true;

    // Online, the shown car is made a human driver, and the driver group and car list are locked.
    // Car 1's flag is cleared directly, since checking optAI[0] runs optAI_Click only when it was
    // not already checked.
    if (g_OnlineGame) {
        optAI[0]->setChecked(true);
        g_CarIsComputer[1] = false;
        Frame10->setEnabled(false);
        cmbCurrentCar->setEnabled(false);
    }
}

void frmCarSetup::Form_Activate()
{
    // This must run after Form_Load: a failed load unloads the dialog here, and ShowModal then
    // does not run it.
    if (g_LoadError) {
        platform::Unload<frmCarSetup>();
        return;
    }
    SetStatusText();
    // Focus goes to the car list only when the player may change cars.
    if (cmbCurrentCar->isEnabled() && !g_OnlineGame)
        cmbCurrentCar->setFocus();
}

void frmCarSetup::SetStatusText() { StatusPanel1->setText(kStatusPrefix + g_LastCarFile); }

void frmCarSetup::FillCarList(int count)
{
    // Signals are blocked so that refilling shows no car; each caller shows one afterwards.
    const QSignalBlocker quiet(cmbCurrentCar);
    cmbCurrentCar->clear();
    for (int n = 1; n <= count; ++n)
        cmbCurrentCar->addItem(QString::number(n));
}

int frmCarSetup::ShownCar() const
{
    const int n = cmbCurrentCar->currentText().toInt();
    // 0 stands for no car, either an empty list or text outside 1..kMaxCars, so handlers that
    // write a car's values then do nothing.
    return n >= 1 && n <= vdata::kMaxCars ? n : 0;
}

void frmCarSetup::ShowCar(int n)
{
    const int index = cmbCurrentCar->findText(QString::number(n));
    if (index < 0)
        return;  // a car the list does not offer is never shown
    // setCurrentIndex emits only on a change, so showing the car already selected needs the direct
    // call.
    if (index != cmbCurrentCar->currentIndex())
        cmbCurrentCar->setCurrentIndex(index);  // runs cmbCurrentCar_Click
    else
        cmbCurrentCar_Click();
}

void frmCarSetup::ShowFirstCar()
{
    ShowCar(1);
    if (cmbCurrentCar->isEnabled() && m_Opened)
        cmbCurrentCar->setFocus();
}

void frmCarSetup::FocusCarChoice()
{
    if (m_Opened && cmbCurrentCar->isEnabled())
        cmbCurrentCar->setFocus();
}

// ---- showing a car ----

void frmCarSetup::cmbCurrentCar_Click()
{
    const int n = ShownCar();
    // The points are counted first so the check below sees the newly selected car's total. After
    // opening, a car over the maximum leaves the previous car's options on display, and
    // CountDesignPoints has already warned and disabled the car list and OK.
    CountDesignPoints();
    if (n == 0 || (m_Opened && m_UsedPoints > m_MaxPoints))
        return;

    // m_ShowingCar makes File1_Click load the found picture into Picture2 as well as the preview;
    // File1_Click clears it again.
    m_ShowingCar = true;
    SplitPicturePath(g_CarGraphic[n]);
    {
        // The set's pictures are listed afresh so the car's own picture is always shown in both boxes.
        List1->setCurrentRow(-1);
        const auto sets = List1->findItems(m_PictureSet, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!sets.isEmpty())
            List1->setCurrentItem(sets.first());
        // When the car's picture is not in its set, both pictures are cleared rather than left
        // showing another car's.
        const auto files = File1->findItems(m_PictureFile, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!files.isEmpty()) {
            File1->setCurrentItem(files.first());
        } else {
            Picture1->clear();
            Picture2->clear();
        }
    }
    m_ShowingCar = false;

    // Each SelectOption checks a button as a click would, so its handler stores the button's value
    // back into the car and recounts the points. A position outside the group leaves no button
    // checked.
    SelectOption(optAcceleration, ItemPosition(PricedItem::Accel, g_CarAccel[n]));
    SelectOption(optDeceleration, ItemPosition(PricedItem::Decel, g_CarDecel[n]));
    SelectOption(optStartSpeed, ItemPosition(PricedItem::StartSpeed, g_CarStartSpeed[n]));
    SelectOption(optTopSpeed, ItemPosition(PricedItem::TopSpeed, g_CarTopSpeed[n]));
    // Wear 8 has a price but no button: no button is checked for it.
    SelectOption(optWearPerLap, g_CarWearPerLap[n] == 8 ? -1 : ItemPosition(PricedItem::WearPerLap, g_CarWearPerLap[n]));
    SelectOption(optDieRollModifier, ItemPosition(PricedItem::DRM, g_CarDRM[n]));
    SelectOption(optAI, g_CarIsComputer[n] ? 1 : 0);
    const bool computer = g_CarIsComputer[n];
    // Lap, race and risk profiles are enabled only for computer drivers.
    for (QGroupBox* f : {Frame8, Frame9, Frame11})
        f->setEnabled(computer);
    // Strategy 1 shows More Stops; any other value shows Less Stops.
    SelectOption(optPitStops, g_CarPitStrategy[n] == 1 ? 1 : 0);
    // Profiles are stored from 1, so a stored 0 gives position -1 and no checked button.
    SelectOption(optRP, g_CarRaceProfile[n] - 1);
    SelectOption(OptLP, g_CarLapProfile[n] - 1);

    // setEditText changes only the editor, so no risk handler runs and the stored value is not
    // rewritten.
    for (int k = 0; k < 6; ++k)
        m_RiskBoxes[k]->setEditText(QString::number(RiskArray(k)[n]));

    // Commas become spaces on display, and the cleaned name is written back so the car keeps the
    // name as shown.
    txtDriver->setText(QString(g_DriverName[n]).replace(',', ' '));
    g_DriverName[n] = txtDriver->text();
    // setEditText emits editTextChanged, so cmbTeams_Change stores the team with its commas made
    // spaces.
    cmbTeams->setEditText(g_CarTeam[n]);
    // Recounted once the handlers run above have settled the shown car's values.
    CountDesignPoints();
}

void frmCarSetup::CountDesignPoints()
{
    const int n = ShownCar();
    m_UsedPoints = static_cast<int16_t>(n > 0 ? CarDesignPoints(n) : 0);
    UsedDesignPoints->setText(QString::number(m_UsedPoints));
    MaxDesignPoints->setText(QString::number(m_MaxPoints));
    // Every count re-enables the car list, unless a start car or an online game locks it, and
    // re-enables OK. Both are disabled again only while the shown car is over the maximum.
    const bool locked = g_CarSetupStartCar > 0 || g_OnlineGame;
    cmbCurrentCar->setEnabled(!locked);
    cmdOK->setEnabled(true);
    // The warning appears only once the dialog is open, and not during m_BulkUpdate.
    if (m_Opened && m_UsedPoints > m_MaxPoints && !m_BulkUpdate) {
        platform::MsgBox("Maximum Design Points Exceeded", platform::vbOKOnly, "Car Setup Error");
        cmbCurrentCar->setEnabled(false);
        cmdOK->setEnabled(false);
    }
    Command6->setEnabled(cmdOK->isEnabled());
    // This is negative when the car is over the maximum, which narrows the enabled buttons in
    // RefreshCarSetupForm.
    m_PointsLeft = static_cast<int16_t>(m_MaxPoints - m_UsedPoints);
    RefreshCarSetupForm();
}

void frmCarSetup::RefreshCarSetupForm()
{
    const int n = ShownCar();
    // k is the position of the car's current value, and a button is enabled when its position is
    // at most k plus the points left. For example, a value at position 1 with 2 points left
    // enables positions 0 to 3; with -1 left, only position 0.
    auto refresh = [&](auto& buttons, PricedItem item) {
        const int k = n > 0 ? ItemPosition(item, CarItemValue(n, item)) : 0;
        for (int j = 0; j < static_cast<int>(buttons.size()); ++j)
            buttons[j]->setEnabled(j <= k + m_PointsLeft);
    };
    refresh(optAcceleration, PricedItem::Accel);
    refresh(optDeceleration, PricedItem::Decel);
    refresh(optStartSpeed, PricedItem::StartSpeed);
    refresh(optTopSpeed, PricedItem::TopSpeed);
    refresh(optWearPerLap, PricedItem::WearPerLap);
    refresh(optDieRollModifier, PricedItem::DRM);
}

// ---- option groups ----

void frmCarSetup::PricedOptionClick(PricedItem item, int index)
{
    // ItemValues lists the values in button order, so the index picks the value. With no car shown
    // nothing is stored, but the points are still recounted.
    if (const int n = ShownCar())
        SetCarItemValue(n, item, ItemValues(item)[index]);
    CountDesignPoints();
    FocusCarChoice();
}

void frmCarSetup::optStartSpeed_Click(int index) { PricedOptionClick(PricedItem::StartSpeed, index); }
void frmCarSetup::optAcceleration_Click(int index) { PricedOptionClick(PricedItem::Accel, index); }
void frmCarSetup::optDeceleration_Click(int index) { PricedOptionClick(PricedItem::Decel, index); }
void frmCarSetup::optTopSpeed_Click(int index) { PricedOptionClick(PricedItem::TopSpeed, index); }
void frmCarSetup::optWearPerLap_Click(int index) { PricedOptionClick(PricedItem::WearPerLap, index); }
void frmCarSetup::optDieRollModifier_Click(int index) { PricedOptionClick(PricedItem::DRM, index); }

void frmCarSetup::optAI_Click(int index)
{
    if (const int n = ShownCar())
        g_CarIsComputer[n] = index == 1;
    for (QGroupBox* f : {Frame8, Frame9, Frame11})
        f->setEnabled(index == 1);
    CountDesignPoints();
    if (!g_OnlineGame)
        FocusCarChoice();
}

void frmCarSetup::OptLP_Click(int index)
{
    if (const int n = ShownCar())
        g_CarLapProfile[n] = static_cast<int16_t>(index + 1);
    FocusCarChoice();
}

void frmCarSetup::optRP_Click(int index)
{
    if (const int n = ShownCar())
        g_CarRaceProfile[n] = static_cast<int16_t>(index + 1);
    FocusCarChoice();
}

void frmCarSetup::optPitStops_Click(int index)
{
    if (const int n = ShownCar())
        g_CarPitStrategy[n] = static_cast<int16_t>(index);
    FocusCarChoice();
}

void frmCarSetup::StoreRisk(int k)
{
    if (const int n = ShownCar())
        RiskArray(k)[n] = WholeNumber(m_RiskBoxes[k]->currentText());
}

void frmCarSetup::cmbRisk_Click(int k) { StoreRisk(k); }

void frmCarSetup::cmbRisk_LostFocus(int k)
{
    StoreRisk(k);
    FocusCarChoice();
}

// ---- driver and team ----

void frmCarSetup::cmbTeams_Change()
{
    // Unlike the driver box, the team box keeps its commas on screen; only the stored team has
    // them turned into spaces.
    if (const int n = ShownCar())
        g_CarTeam[n] = QString(cmbTeams->currentText()).replace(',', ' ');
}

void frmCarSetup::cmbTeams_Click()
{
    // The chosen item is stored as it stands, without the comma replacement.
    if (const int n = ShownCar())
        g_CarTeam[n] = cmbTeams->currentText();
    FocusCarChoice();
}

void frmCarSetup::txtDriver_Change()
{
    if (txtDriver->text().contains(',')) {
        // Each comma becomes one space, so the length stays the same and the saved cursor position
        // stays valid; the rerun stores the cleaned name.
        const int cursor = txtDriver->cursorPosition();
        txtDriver->setText(txtDriver->text().replace(',', ' '));  // runs this handler once more
        txtDriver->setCursorPosition(cursor);
        return;
    }
    if (const int n = ShownCar())
        g_DriverName[n] = txtDriver->text();
}

void frmCarSetup::cmdAddDriver_Click()
{
    // The car list holds at most kMaxCars cars.
    if (g_CarFileCount >= vdata::kMaxCars) {
        platform::MsgBox("Races cannot have more then 40 drivers.", platform::vbOKOnly, "Driver Limit");
        return;
    }
    // The new car is appended as the last file car, and the race then counts the same number of
    // cars.
    const int n = ++g_CarFileCount;
    g_CarCount = g_CarFileCount;
    // The new car is a human driver with lap and race profiles at 2, the middle options, and every
    // risk at 0.
    g_CarStartSpeed[n] = 40;
    g_CarAccel[n] = 20;
    g_CarDecel[n] = 20;
    g_CarTopSpeed[n] = 140;
    g_CarWearPerLap[n] = 4;
    g_CarDRM[n] = 2;
    g_CarIsComputer[n] = false;
    g_CarLapProfile[n] = 2;
    g_CarRaceProfile[n] = 2;
    g_CarExtraProfile[n] = 2;
    for (int k = 0; k < 6; ++k)
        RiskArray(k)[n] = 0;
    g_DriverName[n] = "New Driver";
    g_CarTeam[n] = " ";
    // The picture is copied from the car before it.
    g_CarGraphic[n] = g_CarGraphic[n - 1];
    // The list is refilled with n entries and the new car shown, which runs cmbCurrentCar_Click
    // for it.
    FillCarList(n);
    ShowCar(n);
}

// ---- pictures ----

void frmCarSetup::SplitPicturePath(const QString& path)
{
    // The path is the cars folder, the set, "/Gifs/" and the picture's name without its extension.
    QString rest = path;
    // For example, with g_CarFileFolder "X/Cars/", the path "X/Cars/Set/Gifs/car" gives set "Set"
    // and file "car.bmp". A path outside that folder is cut after its last "/Cars/", and one
    // without "/Gifs/" gives two empty names, so no set or picture is found.
    if (!g_CarFileFolder.isEmpty() && rest.startsWith(g_CarFileFolder))
        rest = rest.mid(g_CarFileFolder.size());
    else if (const int at = rest.lastIndexOf("/Cars/"); at >= 0)
        rest = rest.mid(at + 6);
    const int gifs = rest.indexOf("/Gifs/");
    m_PictureSet = gifs >= 0 ? rest.left(gifs) : QString();
    m_PictureFile = gifs >= 0 ? rest.mid(gifs + 6) + ".bmp" : QString();
}

void frmCarSetup::List1_Click()
{
    // Cleared first, so with no set chosen the picture list stays empty and Select stays disabled.
    File1->clear();
    Command1->setEnabled(false);
    if (!List1->currentItem())
        return;
    const QString folder = g_CarFileFolder + List1->currentItem()->text() + "/";
    // Filled with signals blocked, so no picture is chosen until the caller picks one.
    const QSignalBlocker quiet(File1);
    for (const QString& name : QDir(folder).entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
        auto* item = new QListWidgetItem(QIcon(platform::ReadPixmap(folder + name)), name, File1);
        item->setToolTip(name);
    }
}

void frmCarSetup::LoadPicture(QLabel* box, const QString& path)
{
    const QPixmap picture = platform::ReadPixmap(path);
    if (picture.isNull()) {
        box->clear();
        return;
    }
    // Scaled to 4 pixels less than the label each way, keeping proportions, so it fits inside the
    // frame.
    box->setPixmap(picture.scaled(box->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmCarSetup::File1_Click()
{
    Command1->setEnabled(true);
    if (File1->currentItem() && List1->currentItem()) {
        const QString path = g_CarFileFolder + List1->currentItem()->text() + "/" + File1->currentItem()->text();
        LoadPicture(Picture1, path);
        // Picture2 shows the car's current selection, so a browsed picture goes only to the
        // preview unless the car is being shown.
        if (m_ShowingCar)
            LoadPicture(Picture2, path);
    }
    m_ShowingCar = false;
}

void frmCarSetup::Command1_Click()
{
    // Without a shown car or a chosen set, nothing is stored.
    const int n = ShownCar();
    if (n == 0 || !List1->currentItem())
        return;
    const QString set = List1->currentItem()->text();
    QString file = File1->currentItem() ? File1->currentItem()->text() : QString();
    if (file.endsWith(".bmp", Qt::CaseInsensitive))
        file.chop(4);
    // Stored in the form SplitPicturePath reads back: the set, "/Gifs/" and the name without .bmp.
    // The picture itself is read from the set folder.
    g_CarGraphic[n] = g_CarFileFolder + set + "/Gifs/" + file;
    if (File1->currentItem())
        LoadPicture(Picture2, g_CarFileFolder + set + "/" + File1->currentItem()->text());
    FocusCarChoice();
}

// ---- closing ----

void frmCarSetup::cmdOK_Click()
{
    // Checked again here because the buttons can leave a car over the maximum.
    if (m_UsedPoints > m_MaxPoints) {
        platform::MsgBox("Maximum Design Points Exceeded", platform::vbOKOnly, "Car Setup Error");
        return;
    }
    g_SetupConfirmed = true;
    // Set before accept so the reject override cannot roll the edits back after OK.
    m_Closing = true;
    accept();
}

void frmCarSetup::Command4_Click() { reject(); }

void frmCarSetup::reject()
{
    // This overrides QDialog::reject, so Cancel, Escape and closing the window all come here.
    // Whichever of OK or Cancel runs first sets m_Closing, and later calls return at once.
    if (m_Closing)
        return;
    m_Closing = true;
    g_SetupCancelled = true;
    // Assigning to the tied references writes every saved value back, undoing loads, randomising
    // and edits made since Form_Load. Without a snapshot, nothing is restored.
    if (m_Saved)
        EditedState() = m_Saved->values;
    QDialog::reject();
}

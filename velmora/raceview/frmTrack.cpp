/*
 * Drives the race window: the scrolling track picture with one image per car, the leader board and
 * weather column, and the bottom panel with dashboard, speed selector, steering and race-control
 * buttons. The turn loop lives in the engine. RaceSequence starts or continues it and reads its
 * TurnLoopResult to wait, pause, end the race, or hand a person's car its speed choice
 * (LoadSpeedFrame) or steering (LoadSteeringFrame). A person's clicks write the speed or step into
 * the race globals and return to RaceSequence through ContinueAfterMove. Without a movement delay,
 * car moves, hides and panel refreshes are held back until FlushPendingDrawing, which runs before
 * any dialog opens over the window.
 */
#include "velmora/raceview/frmTrack.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/HtmlView.h"
#include "platform/Picture.h"
#include "platform/Timing.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "velmora/common/modFileError.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/BlueFlag.h"
#include "velmora/engine/CarSteps.h"
#include "velmora/engine/LegalMoves.h"
#include "velmora/engine/SpeedCheck.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/TurnAdvance.h"
#include "velmora/engine/modAIRoutines.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/raceview/HighlightList.h"
#include "velmora/raceview/RaceViewArt.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/raceview/frmInRaceOptions.h"
#include "velmora/raceview/frmNextAICar.h"
#include "velmora/raceview/frmNextRaceTurn.h"
#include "velmora/raceview/frmRaceStart.h"
#include "velmora/racefiles/modUndoFile.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/RaceInfoPage.h"
#include "velmora/reports/RaceSnapshot.h"
#include "velmora/setup/modSeasonFile.h"
#include "velmora/tables/TableDialogs.h"

using platform::TwipsToPixels;

namespace {

// Twips per pixel: positions on the track picture and much of the layout are kept in twips and
// turned into pixels through Px.
constexpr int kTw = platform::kTwipsPerPixel;

int Px(double twips) { return TwipsToPixels(twips); }

const QColor kGrey(128, 128, 128), kRed(255, 0, 0), kGreen(0, 128, 0), kWhite(255, 255, 255),
    kDarkGrey(64, 64, 64), kDarkGreen(0, 128, 0), kBlue(0, 0, 255);

// Null while the main window is not loaded; menu changes and hand-offs to it are then skipped.
frmMain* MainWindow() { return platform::IsLoaded<frmMain>() ? &platform::Form<frmMain>() : nullptr; }

// Takes pointers to frmMain's action members, so one call can switch any set of menus on or off.
void EnableMenus(std::initializer_list<QAction* frmMain::*> menus, bool enabled)
{
    if (frmMain* m = MainWindow()) {
        for (QAction* frmMain::*menu : menus)
            (m->*menu)->setEnabled(enabled);
    }
}

// Car numbers run 1 to kMaxCars; 0 is the template image, never a racing car.
bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

// Colours are set for the active, inactive and disabled groups alike, so a disabled label, such as
// a speed not offered, keeps the colours given to it.
void Paint(QWidget* w, QColor background, QColor text)
{
    QPalette pal = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, background);
        pal.setColor(group, QPalette::Base, background);
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::Text, text);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void SetTextColour(QWidget* w, QColor text)
{
    QPalette pal = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText, text);
    w->setPalette(pal);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, QRect geometry)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    e->setGeometry(geometry);
    return e;
}

QPushButton* PictureButton(QWidget* parent, const char* name, RaceButtonArt art, QRect geometry)
{
    auto* b = MakeButton(parent, name, QString(), geometry);
    b->setIcon(QIcon(RaceButtonPicture(art, geometry.size() - QSize(8, 6))));
    b->setIconSize(geometry.size() - QSize(8, 6));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString Ordinal(int place)
{
    if (place == 1)
        return "Leader";
    if (place == 2)
        return "2nd Place";
    if (place == 3)
        return "3rd Place";
    return QString::number(place) + "th Place";
}

// Halves to even, in 32 bits: picture coordinates and scroll values pass the 16-bit range.
int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Set as a resumed race of computer cars starts: its first cycle waits for the player's Next Turn.
bool s_waitForNextTurn = false;

// Where the view looks for a car at (lane, space), in twips: the top-left corner a car image would have three
// spaces ahead of it, on a lane that has a space there.
QPoint ViewPointFor(int lane, int space, QSize carPixels)
{
    // Looking three spaces ahead wraps past the line: space 99 of 100 looks at space 2.
    int S = space + 3;
    if (S > g_TrackSpaces)
        S -= g_TrackSpaces;
    S = std::clamp(S, 0, static_cast<int>(vdata::kMaxSpaces));
    int L = std::clamp<int>(lane, 0, vdata::kMaxLanes);
    // Lane L is kept when it has a lane index at S. Otherwise lanes 1, 2 and 3 are tried in turn,
    // ending on the first that has one, or on lane 3.
    for (int alt : {1, 2, 3})
        if (g_SpaceLaneIndex[L][S] == 0)
            L = alt;
    // A lane without coordinates here gives way to the highest-numbered of lanes 3 to 1 that has
    // any.
    if (g_SpaceX[L][S] == 0 && g_SpaceY[L][S] == 0) {
        for (int alt : {3, 2, 1}) {
            if (g_SpaceX[alt][S] != 0 || g_SpaceY[alt][S] != 0) {
                L = alt;
                break;
            }
        }
    }
    const int32_t cw = carPixels.width() * kTw, ch = carPixels.height() * kTw;
    // Subtracting half the car image, in twips, turns the space's centre into the image's top-left
    // corner.
    int32_t x = RoundHalfEven(g_SpaceX[L][S] - cw / 2.0), y = RoundHalfEven(g_SpaceY[L][S] - ch / 2.0);
    // An x of 0 or a computed y of 0 counts as no usable point; the view then looks one space
    // ahead of the current car, on the same lane.
    if (g_SpaceX[L][S] == 0 || y == 0) {
        int S2 = g_CarSpace[std::clamp<int>(g_CurrentCar, 0, vdata::kMaxCars)] + 1;
        if (S2 > g_TrackSpaces)
            S2 -= g_TrackSpaces;
        S2 = std::clamp(S2, 0, static_cast<int>(vdata::kMaxSpaces));
        x = RoundHalfEven(g_SpaceX[L][S2] - cw / 2.0);
        y = RoundHalfEven(g_SpaceY[L][S2] - ch / 2.0);
    }
    return {x, y};
}

// The lap chosen to watch from has come: the cars, not drawn while the computer ran on, are shown where they
// stand, and the race waits for the player.
void WatchFromHere(frmTrack& track)
{
    // Clearing g_SkipToLap keeps the lap check in PhaseEnded from firing again; the pause request
    // stops the loop at its next phase end.
    g_SkipToLap = 0;
    g_PauseRequested = true;
    for (int16_t car = 1; car <= std::min<int>(g_CarCount, vdata::kMaxCars); ++car) {
        // Cars in the pit stay hidden, cars of status 1 and 2 are drawn beside the track, and
        // every other car is drawn at its cell.
        if (g_CarInPit[car])
            track.SetCarVisible(car, false);
        else if (g_CarStatus[car] == 1 || g_CarStatus[car] == 2)
            track.ShowCarPicture(car);
        else
            track.DrawCarAtCell(car);
    }
}

// Asked for in the in-race options: once per move of a computer car, before its picture leaves its space.
bool PromptBeforeComputerMove(int16_t car)
{
    // Remembers the car and move count last announced. DrawCarAtCell calls this at each step of a
    // move, and the prompt must come only once per move.
    static std::pair<int16_t, double> announced{0, -1};
    // There is no prompt outside a running movement phase, for a person's car, in silent,
    // simulated or online play, or while laps are being skipped.
    if (!RacePrompts::nextAICar || !RaceTurnLoopRunning() || !g_MovementPhase || !g_CarIsComputer[car] ||
        g_SilentRun || g_SimulatedMove || g_OnlineGame || g_SkipToLap != 0)
        return false;
    const std::pair<int16_t, double> move{car, g_CarMoves[car]};
    if (move == announced)
        return false;
    announced = move;
    return true;
}

}  // namespace

// ---- small controls ----

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    // Only an enabled label calls onClick; the speed labels stay disabled until a speed phase
    // offers them.
    if (isEnabled() && onClick)
        onClick();
}

CircleShape::CircleShape(QWidget* parent, QColor colour, int width) : QWidget(parent), m_colour(colour), m_width(width)
{
    // Clicks pass through the ring to whatever lies below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CircleShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_colour, m_width));
    // The ellipse is inset by the pen width so the stroke is not clipped at the widget's edge.
    p.drawEllipse(rect().adjusted(m_width, m_width, -m_width, -m_width));
}

bool IsTrackWindowLoaded() { return platform::IsLoaded<frmTrack>(); }

// ---- construction ----

frmTrack::frmTrack()
{
    setObjectName("frmTrack");
    setFocusPolicy(Qt::StrongFocus);
    BuildTrackArea();
    BuildRightColumn();
    BuildControlPanel();
    ConnectPanels();
    // FlashTimer blinks the current car. The loaders restart it at 250 ms, and its handler sets
    // the blink intervals from then on.
    FlashTimer = new QTimer(this);
    FlashTimer->setObjectName("FlashTimer");
    FlashTimer->setInterval(1000);
    connect(FlashTimer, &QTimer::timeout, this, [this] { FlashTimer_Timer(); });
    // Registers this window as the engine's race view and its table-dialog host. The destructor
    // and Form_Unload clear both only while they still point here.
    SetRaceView(this);
    SetTableDialogs(&m_Dialogs);
}

frmTrack::~frmTrack()
{
    // Cleared only while it still points here, so a newer race window's registration is kept.
    if (&View() == this)
        SetRaceView(nullptr);
    if (&TableWindows() == &m_Dialogs)
        SetTableDialogs(nullptr);
}

void frmTrack::BuildTrackArea()
{
    // Picture1 is the viewport. Picture2 holds the track picture and moves inside it to scroll,
    // carrying the cars, rings, markers and podium with it.
    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    Paint(Picture1, QColor(0, 110, 0), Qt::white);
    Picture2 = new QLabel(Picture1);
    Picture2->setObjectName("Picture2");
    Picture2->setScaledContents(false);

    picPodium = new QLabel(Picture2);
    picPodium->setObjectName("picPodium");
    static_cast<QLabel*>(picPodium)->setPixmap(PodiumPicture({87, 67}));
    picPodium->setFixedSize(87, 67);
    // Podium car places are in twips and go through Px like the rest of the picture layout.
    const QPoint podiumAt[3] = {{360, 120}, {-45, 240}, {765, 360}};
    for (int i = 0; i < 3; ++i) {
        PodiumCar[i] = new QLabel(picPodium);
        PodiumCar[i]->setObjectName(QString("PodiumCar(%1)").arg(i));
        PodiumCar[i]->setGeometry(Px(podiumAt[i].x()), Px(podiumAt[i].y()), Px(495), Px(555));
        PodiumCar[i]->setScaledContents(true);
    }
    shapeLeaderCircle = new CircleShape(Picture2, QColor(0, 0, 255), 3);
    shapeLeaderCircle->setObjectName("shapeLeaderCircle");
    shapeLeaderCircle->resize(Px(615), Px(615));
    shapeLeaderCircle->hide();
    // Made before the cars, so a car on the pit entry or exit space stands above its marker.
    imgPitExit = new QLabel(Picture2);
    imgPitExit->setObjectName("imgPitExit");
    imgPitEntrance = new QLabel(Picture2);
    imgPitEntrance->setObjectName("imgPitEntrance");
    imgPitExit->setPixmap(PitMarkerPicture(false, {Px(400), Px(400)}));
    imgPitEntrance->setPixmap(PitMarkerPicture(true, {Px(400), Px(400)}));
    for (QLabel* m : {imgPitExit, imgPitEntrance}) {
        m->resize(Px(400), Px(400));
        m->hide();
    }
    // One image per car number, from 0 (the template) up to kMaxCars; sizes are in twips, and each
    // image stays hidden until drawn.
    for (int car = 0; car <= vdata::kMaxCars; ++car) {
        auto* img = new QLabel(Picture2);
        img->setObjectName(QString("Car(%1)").arg(car));
        img->setScaledContents(true);
        const bool wide = car == 0;
        const bool small = car == 11 || car == 18 || car >= 21;
        img->resize(Px(wide ? 555 : small ? 495 : 500), Px(wide ? 555 : small ? 555 : 550));
        img->hide();
        Car[car] = img;
    }
    // Made after the cars, so as the later sibling the selection ring draws above them.
    shapeSelectedCircle = new CircleShape(Picture2, QColor(192, 0, 0), 3);
    shapeSelectedCircle->setObjectName("shapeSelectedCircle");
    shapeSelectedCircle->resize(Px(615), Px(615));
    shapeSelectedCircle->hide();

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName("HScroll1");
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        // Scroll values are half-offsets: a step of 100 moves the picture 200 twips, and a page of
        // 500 moves it 1000.
        bar->setSingleStep(100);
        bar->setPageStep(500);
    }
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    Picture3 = new QWidget(this);
    Picture3->setObjectName("Picture3");
    // Picture3 fills the corner between the two scroll bars in the window's own colour.
    Paint(Picture3, palette().color(QPalette::Window), Qt::black);
}

void frmTrack::BuildRightColumn()
{
    picRightColumn = new QWidget(this);
    picRightColumn->setObjectName("picRightColumn");
    Paint(picRightColumn, QColor(28, 56, 121), Qt::white);
    PicRaceStatus2 = new QWidget(picRightColumn);
    PicRaceStatus2->setObjectName("PicRaceStatus2");
    PicRaceStatus2->move(2, 2);
    Text1 = MakeBox(PicRaceStatus2, "Text1", {0, 0, 205, 22});
    Text1->setText("RACE STATUS");
    QFont bold = Text1->font();
    bold.setBold(true);
    Text1->setFont(bold);
    CurrentLap2 = MakeBox(PicRaceStatus2, "CurrentLap2", {0, 24, 205, 22});
    CurrentLap2->setFont(bold);
    fgLeaderBoardRS = new platform::FlexGrid(PicRaceStatus2);
    fgLeaderBoardRS->setObjectName("fgLeaderBoardRS");
    fgLeaderBoardRS->setGeometry(0, 50, 205, 200);
    Picture4 = new QWidget(PicRaceStatus2);
    Picture4->setObjectName("Picture4");
    const char* lbd[3] = {"SPEED", "INTVL", "CLASS"};
    for (int i = 0; i < 3; ++i) {
        optLBD[i] = new QRadioButton(lbd[i], Picture4);
        optLBD[i]->setObjectName(QString("optLBD(%1)").arg(i));
        optLBD[i]->setGeometry(i * 68, 0, 68, 20);
        SetTextColour(optLBD[i], Qt::white);
    }
    Picture4->resize(205, 20);
    picWeather = new QWidget(PicRaceStatus2);
    picWeather->setObjectName("picWeather");
    picWeather->resize(205, 90);
    Label16 = MakeLabel(picWeather, "Label16", "Weather", {8, 0, 80, 18});
    Label17 = MakeLabel(picWeather, "Label17", "Track", {110, 0, 80, 18});
    for (QLabel* l : {Label16, Label17})
        SetTextColour(l, Qt::white);
    // Thirteen weather pictures, one for each value from 0 to 12, are stacked in one place;
    // ShowWeatherPicture shows exactly one.
    for (int i = 0; i <= 12; ++i) {
        imgWeatherConditions[i] = MakeLabel(picWeather, "", QString(), {8, 20, Px(735), Px(735)});
        imgWeatherConditions[i]->setObjectName(QString("imgWeatherConditions(%1)").arg(i));
        imgWeatherConditions[i]->setPixmap(WeatherPicture(i, {Px(735), Px(735)}));
        imgWeatherConditions[i]->hide();
    }
    imgTrackConditionsWET = MakeLabel(picWeather, "imgTrackConditionsWET", QString(), {110, 20, Px(735), Px(735)});
    imgTrackConditionsDRY = MakeLabel(picWeather, "imgTrackConditionsDRY", QString(), {110, 20, Px(735), Px(735)});
    imgTrackConditionsWET->setPixmap(TrackConditionPicture(true, {Px(735), Px(735)}));
    imgTrackConditionsDRY->setPixmap(TrackConditionPicture(false, {Px(735), Px(735)}));
    picWeather->hide();
}

void frmTrack::BuildControlPanel()
{
    picControl = new QWidget(this);
    picControl->setObjectName("picControl");
    picControl->resize(1000, Px(m_BottomPanelSpace));

    // The End Race button belongs to the window, not the panel; Form_Resize places it just above
    // the panel.
    cmdEndRace = MakeButton(this, "cmdEndRace", "End Race", {0, 0, 90, 24});
    cmdEndRace->hide();

    SSTab2 = new QTabWidget(picControl);
    SSTab2->setObjectName("SSTab2");
    SSTab2->move(0, 2);
    picDashboard = new QWidget;
    picDashboard->setObjectName("picDashboard");
    SSTab2->addTab(picDashboard, "Dashboard");
    auto gridTab = [this](const char* name, const QString& caption) {
        auto* grid = new platform::FlexGrid;
        grid->setObjectName(name);
        SSTab2->addTab(grid, caption);
        return grid;
    };
    // Tab indices follow the order added: 0 Dashboard, 1 Standings, 2 Setup, 3 Highlights, 4 Lap
    // History, 5 Pit Lane, 6 Settings, 7 Season. SetTabAvailable and setCurrentIndex use these
    // numbers.
    fgLeaderBoard = gridTab("fgLeaderBoard", "Standings");
    fgRatings = gridTab("fgRatings", "Setup");
    auto* highlights = new QWidget;
    Label2 = MakeLabel(highlights, "Label2", "Race Highlights", {4, 2, 200, 18});
    lstHighlights = new HighlightList(highlights);
    lstHighlights->setObjectName("lstHighlights");
    lstHighlights->move(4, 22);
    SSTab2->addTab(highlights, "Highlights");
    auto* history = new QWidget;
    Label4 = MakeLabel(history, "Label4", "Fastest Lap:", {4, 2, 80, 18});
    lblFastestLap = MakeLabel(history, "lblFastestLap", QString(), {88, 2, 600, 18});
    fgLH = new platform::FlexGrid(history);
    fgLH->setObjectName("fgLH");
    fgLH->move(4, 22);
    SSTab2->addTab(history, "Lap History");
    auto* pit = new QWidget;
    lblStartAllotment = MakeLabel(pit, "lblStartAllotment", QString(), {4, 2, 900, 18});
    fgPitLane = new platform::FlexGrid(pit);
    fgPitLane->setObjectName("fgPitLane");
    fgPitLane->move(4, 22);
    SSTab2->addTab(pit, "Pit Lane");
    // The race window is repainted as the cars move all race long: its page keeps its drawing to itself.
    DashWebBrowser1 = new platform::HtmlView(nullptr, platform::EngineWindow::OwnWindow);
    DashWebBrowser1->setObjectName("DashWebBrowser1");
    SSTab2->addTab(DashWebBrowser1, "Settings");
    DashWebBrowser2 = new QWidget;
    DashWebBrowser2->setObjectName("DashWebBrowser2(0)");
    SSTab2->addTab(DashWebBrowser2, "Season");
    BuildDashboard(picDashboard);

    // The lap and position boxes sit in the free end of the tab strip.
    CurrentLap = MakeBox(picControl, "CurrentLap", {0, 2, 130, 22});
    txtRacePosition = MakeBox(picControl, "txtRacePosition", {0, 2, 110, 22});
    QFont bold = CurrentLap->font();
    bold.setBold(true);
    CurrentLap->setFont(bold);
    txtRacePosition->setFont(bold);
    // A change of lap text recolours the box; SetLapBox sets the text only when it differs.
    connect(CurrentLap, &QLineEdit::textChanged, this, [this] { CurrentLap_Change(); });

    const QSize button(112, 56);
    picRaceControl = new QWidget(picControl);
    picRaceControl->setObjectName("picRaceControl");
    picRaceControl->resize(2 * button.width() + 6, 3 * button.height() + 8);
    // Button cells form two columns and three rows, 4 pixels apart across and 3 down.
    auto cell = [&](int col, int row) {
        return QRect(QPoint(col * (button.width() + 4), row * (button.height() + 3)), button);
    };
    cmdNextTurn = PictureButton(picRaceControl, "cmdNextTurn", RaceButtonArt::NextTurn, cell(0, 0));
    cmdFinishLap = PictureButton(picRaceControl, "cmdFinishLap", RaceButtonArt::FinishLap, cell(1, 0));
    cmdFinishRace = PictureButton(picRaceControl, "cmdFinishRace", RaceButtonArt::FinishRace, cell(0, 1));
    cmdPauseRace = PictureButton(picRaceControl, "cmdPauseRace", RaceButtonArt::PauseRace, cell(1, 1));
    cmdEndRaceRC = PictureButton(picRaceControl, "cmdEndRaceRC", RaceButtonArt::EndRace, cell(0, 2));
    cmdNextTurn->setToolTip("Next Race Turn");
    cmdFinishLap->setToolTip("Finish Lap");
    cmdFinishRace->setToolTip("Finish Race");
    cmdPauseRace->setToolTip("Pause Race");
    cmdEndRaceRC->setToolTip("End Race");
    // Pause starts hidden; RefreshRaceControlButtons and RunContinuously show it during a run.
    cmdPauseRace->hide();
    picStartRace = new QWidget(picControl);
    picStartRace->setObjectName("picStartRace");
    picStartRace->resize(picRaceControl->size());
    const QRect start(0, 0, picStartRace->width(), picStartRace->height());
    // Start Lap and Start Race share one place; Form_Load shows the one that fits a qualifying run
    // or a race.
    cmdStartLapButton = PictureButton(picStartRace, "cmdStartLapButton", RaceButtonArt::StartLap, start);
    cmdStartRaceButton = PictureButton(picStartRace, "cmdStartRaceButton", RaceButtonArt::StartRace, start);

    // Connects a button to its handler through a member pointer.
    auto on = [this](QPushButton* b, void (frmTrack::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(cmdNextTurn, &frmTrack::cmdNextTurn_Click);
    on(cmdFinishLap, &frmTrack::cmdFinishLap_Click);
    on(cmdFinishRace, &frmTrack::cmdFinishRace_Click);
    on(cmdPauseRace, &frmTrack::cmdPauseRace_Click);
    on(cmdEndRaceRC, &frmTrack::cmdEndRaceRC_Click);
    on(cmdStartLapButton, &frmTrack::cmdStartLapButton_Click);
    on(cmdStartRaceButton, &frmTrack::cmdStartRaceButton_Click);
    on(cmdEndRace, &frmTrack::cmdEndRace_Click);
    // The dashboard buttons from here on exist only once BuildDashboard has run above, so these
    // connections must stay after that call.
    on(cmdAutoPilot, &frmTrack::cmdAutoPilot_Click);
    on(cmdEnterPit, &frmTrack::cmdEnterPit_Click);
    on(cmdInTurnLeft, &frmTrack::cmdInTurnLeft_Click);
    on(cmdInTurnRight, &frmTrack::cmdInTurnRight_Click);
    on(cmdPitContinue, &frmTrack::cmdPitContinue_Click);
    on(cmdLeft, &frmTrack::cmdLeft_Click);
    on(cmdRight, &frmTrack::cmdRight_Click);
    on(cmdStraight, &frmTrack::cmdStraight_Click);
    on(cmdEndEarly, &frmTrack::cmdEndEarly_Click);
}

void frmTrack::BuildDashboard(QWidget* page)
{
    // Left: the driver, the car and its condition.
    lblDriver = MakeLabel(page, "lblDriver", QString(), {6, 2, 170, 20});
    QFont bold = lblDriver->font();
    bold.setBold(true);
    lblDriver->setFont(bold);
    DashboardCar = MakeLabel(page, "DashboardCar", QString(), {6, 26, 40, 44});
    DashboardCar->setScaledContents(true);
    ImgBlueFlag = MakeLabel(page, "ImgBlueFlag", QString(), {6, 76, 34, 28});
    ImgBlueFlag->setPixmap(BlueFlagPicture({34, 28}));
    ImgBlueFlag->setToolTip("Blue flag: let the faster car through");
    int y = 24;
    // Each tuple gives the member to set, its object name and its caption; the label is created
    // through the member pointer.
    for (auto [member, name, text] : {std::tuple{&lblInApex, "lblInApex", "In Apex"},
                                      std::tuple{&lblSpin, "lblSpin", "Spin"},
                                      std::tuple{&lblEngineDamage, "lblEngineDamage", "Engine Damage"},
                                      std::tuple{&lblBrakeDamage, "lblBrakeDamage", "Brake Damage"}}) {
        *member = MakeLabel(page, name, text, {52, y, 118, 18});
        (*member)->setFont(bold);
        SetTextColour(*member, QColor(190, 0, 0));
        y += 19;
    }
    // In Apex is blue; the damage and spin warnings are red.
    SetTextColour(lblInApex, QColor(0, 90, 160));

    // The car's values.
    y = 4;
    for (auto [caption, captionName, value, valueName, text] :
         {std::tuple{&Label7, "Label7", &Acc, "Acc", "Acceleration"},
          std::tuple{&Label8, "Label8", &Dec, "Dec", "Deceleration"},
          std::tuple{&Label9, "Label9", &TopSpd, "TopSpd", "Top Speed"},
          std::tuple{&Label10, "Label10", &StSp, "StSp", "Start Speed"},
          std::tuple{&Label11, "Label11", &WPL, "WPL", "Wears/Lap"},
          std::tuple{&Label14, "Label14", &DRM, "DRM", "Die Roll Mod"}}) {
        *caption = MakeLabel(page, captionName, text, {176, y, 88, 20});
        *value = MakeLabel(page, valueName, QString(), {266, y, 38, 20});
        (*value)->setAlignment(Qt::AlignCenter);
        (*value)->setFont(bold);
        Paint(*value, kDarkGrey, kWhite);
        y += 23;
    }

    // Middle: the thirteen speeds, the slipstream, the wear and the next corner.
    for (int i = 0; i <= 12; ++i) {
        // Label i stands for speed 20 times i, so the thirteen labels cover 0 to 240.
        auto* l = new ClickLabel(page);
        l->setObjectName(QString("NewSpeed(%1)").arg(i));
        l->setGeometry(312 + i * 37, 4, 35, 28);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(bold);
        l->setText(QString::number(20 * i));
        l->setCursor(Qt::PointingHandCursor);
        Paint(l, kDarkGrey, kGrey);
        // Nothing is offered until a speed phase works out what the car can reach.
        l->setEnabled(false);
        l->onClick = [this, i] { NewSpeed_Click(i); };
        NewSpeed[i] = l;
    }
    ckDraft = new QCheckBox("SLIPSTREAM", page);
    ckDraft->setObjectName("ckDraft");
    ckDraft->setGeometry(312, 38, 110, 22);
    ckDraft->setFocusPolicy(Qt::NoFocus);
    lblSlipstream = MakeLabel(page, "lblSlipstream", "Slipstream Available", {426, 38, 150, 22});
    lblSlipstream1 = MakeLabel(page, "lblSlipstream1", "Slipstream +1 Bonus", {580, 38, 210, 22});
    lblSlipstream2 = MakeLabel(page, "lblSlipstream2", "Slipstream +2 Bonus", {580, 38, 210, 22});
    lblSlipstreamCancelled = MakeLabel(page, "lblSlipstreamCancelled", QString(), {580, 38, 210, 22});
    for (QLabel* l : {lblSlipstream, lblSlipstream1, lblSlipstream2, lblSlipstreamCancelled})
        l->setFont(bold);
    SetTextColour(lblSlipstreamCancelled, QColor(190, 0, 0));
    SetTextColour(lblSlipstream1, kGreen);
    SetTextColour(lblSlipstream2, kGreen);

    Label13 = MakeLabel(page, "Label13", "Wear:", {312, 68, 40, 18});
    picTotalWears = new QWidget(page);
    picTotalWears->setObjectName("picTotalWears");
    picTotalWears->setGeometry(354, 68, 220, 18);
    Paint(picTotalWears, QColor(30, 30, 30), kWhite);
    auto bar = [this](const char* name, QColor colour) {
        auto* w = new QWidget(picTotalWears);
        w->setObjectName(name);
        Paint(w, colour, kWhite);
        w->hide();
        return w;
    };
    picWearsRemainingGreen = bar("picWearsRemainingGreen", QColor(0, 170, 60));
    picWearsRemainingYellow = bar("picWearsRemainingYellow", QColor(235, 200, 0));
    picWearsRemainingRed = bar("picWearsRemainingRed", QColor(220, 30, 30));
    lblWearBar = MakeLabel(page, "lblWearBar", QString(), {578, 68, 90, 18});
    lblSpcSpd = MakeLabel(page, "lblSpcSpd", QString(), {672, 68, 120, 18});
    lblSpcSpd->setToolTip("Spaces to the next corner / its speed");
    auto* speedCaption = MakeLabel(page, "", "Speed:", {312, 96, 48, 22});
    speedCaption->setObjectName("lblSpeedCaption");
    txtSpeed = MakeBox(page, "txtSpeed", {362, 96, 60, 22});

    // Right: the speed frame, the tyre choice and the steering panel share one place.
    const QRect panel(800, 0, 262, 150);
    frameSpeed = new QGroupBox("Speed", page);
    frameSpeed->setObjectName("frameSpeed");
    frameSpeed->setGeometry(panel);
    cmdAutoPilot = MakeButton(frameSpeed, "cmdAutoPilot", "Auto Pilot", {70, 40, 120, 30});
    auto* pick = MakeLabel(frameSpeed, "", "Choose a speed on the left.", {10, 84, 240, 20});
    pick->setObjectName("lblSpeedHint");

    frameTires = new QGroupBox(page);
    frameTires->setObjectName("frameTires");
    frameTires->setGeometry(panel);
    Label18 = MakeLabel(frameTires, "Label18", "Tire Selection", {10, 6, 200, 20});
    Label18->setFont(bold);
    Frame1 = new QWidget(frameTires);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(10, 30, 240, 60);
    optTires[0] = new QRadioButton("Dry", Frame1);
    optTires[1] = new QRadioButton("Rain", Frame1);
    for (int i = 0; i < 2; ++i) {
        optTires[i]->setObjectName(QString("optTires(%1)").arg(i));
        optTires[i]->setGeometry(i * 110, 4, 100, 24);
    }
    // The tyre frame starts hidden; LoadSpeedFrame shows it for a car's first move with weather
    // on.
    frameTires->hide();

    frameSteering = new QGroupBox(page);
    frameSteering->setObjectName("frameSteering");
    frameSteering->setGeometry(panel);
    Label12 = MakeLabel(frameSteering, "Label12", "Remaining Moves:", {8, 4, 120, 22});
    txtMovementBlocks = MakeBox(frameSteering, "txtMovementBlocks", {130, 4, 50, 22});
    const int bw = 82, bh = 28;
    cmdLeft = MakeButton(frameSteering, "cmdLeft", "Left", {4, 30, bw, bh});
    cmdStraight = MakeButton(frameSteering, "cmdStraight", "Straight", {4 + (bw + 4), 30, bw, bh});
    cmdRight = MakeButton(frameSteering, "cmdRight", "Right", {4 + 2 * (bw + 4), 30, bw, bh});
    lblkeyL = MakeLabel(frameSteering, "lblkeyL", "(W)", {4, 59, bw, 16});
    lblKeyS = MakeLabel(frameSteering, "lblKeyS", "(E)", {4 + (bw + 4), 59, bw, 16});
    lblKeyR = MakeLabel(frameSteering, "lblKeyR", "(R)", {4 + 2 * (bw + 4), 59, bw, 16});
    cmdInTurnLeft = MakeButton(frameSteering, "cmdInTurnLeft", "Left", {4, 78, bw, bh});
    cmdInTurnRight = MakeButton(frameSteering, "cmdInTurnRight", "Right", {4 + 2 * (bw + 4), 78, bw, bh});
    lblKeyITL = MakeLabel(frameSteering, "lblKeyITL", "(Q)", {4, 107, bw, 16});
    lblKeyITR = MakeLabel(frameSteering, "lblKeyITR", "(T)", {4 + 2 * (bw + 4), 107, bw, 16});
    cmdEndEarly = MakeButton(frameSteering, "cmdEndEarly", "Emer. Brake", {186, 4, 72, 22});
    cmdEndEarly->hide();
    for (QLabel* l : {lblkeyL, lblKeyS, lblKeyR, lblKeyITL, lblKeyITR})
        l->setAlignment(Qt::AlignCenter);
    // The pit entry stands between the in-turn buttons, over the steering panel.
    cmdEnterPit = MakeButton(page, "cmdEnterPit", "Enter Pit", {panel.x() + 4 + bw + 4, 78 + panel.y(), bw, bh});
    lblKeyP = MakeLabel(page, "lblKeyP", "(P)", {panel.x() + 4 + bw + 4, 107 + panel.y(), bw, 16});
    lblKeyP->setAlignment(Qt::AlignCenter);
    cmdEnterPit->hide();
    lblKeyP->hide();

    // The in-pit panel is laid over the dashboard page; ShowPitPanel sizes, shows and raises it.
    picInPit = new QWidget(page);
    picInPit->setObjectName("picInPit");
    Paint(picInPit, QColor(250, 220, 60), Qt::black);
    Label15 = MakeLabel(picInPit, "Label15", "In Pit", {Px(3000), 16, 200, 24});
    QFont big = bold;
    big.setPointSize(big.pointSize() + 4);
    Label15->setFont(big);
    lblPitDriver = MakeLabel(picInPit, "lblPitDriver", QString(), {Px(2640), 44, 260, 22});
    lblPitDriver->setFont(bold);
    cmdPitContinue = MakeButton(picInPit, "cmdPitContinue", "Continue", {Px(3000), 74, 100, 30});
    picInPit->hide();
}

// ---- loading, activation, unloading ----

void frmTrack::Form_Load()
{
    // The snapshot reads g_Highlights through this callback each time it asks; Form_Unload removes
    // the callback.
    SetRaceSnapshotHighlights([] { return g_Highlights; });
    optLBD[0]->setChecked(true);
    g_PauseRequested = false;
    // Only one start button shows: Start Lap for a qualifying run, Start Race otherwise.
    cmdStartLapButton->setVisible(g_QualifyingLapRun);
    cmdStartRaceButton->setVisible(!g_QualifyingLapRun);
    frameTires->hide();
    if (g_WeatherOn) {
        picWeather->show();
        imgTrackConditionsDRY->hide();
        imgTrackConditionsWET->hide();
        ShowWeatherPicture(g_WeatherValue);
    } else {
        picWeather->hide();
    }
    // The season and exit menus are off while the race window is up.
    EnableMenus({&frmMain::mnuSeasonLevel, &frmMain::mnuExitMode}, false);
    // The Pit Lane tab is hidden here and comes back through ShowPitLaneMarkers only when the pit
    // lane is open.
    SetTabAvailable(5, false);
    ShowPitLaneMarkers();
    const QString endCaption = g_RaceMode == "Practice" ? "End Practice" : "End Race";
    cmdEndRace->setText(endCaption);
    if (frmMain* m = MainWindow())
        m->mnuRaceEndRace->setText(endCaption);
    setWindowTitle(g_TrackName.trimmed() + "  (" + g_TrackCity.trimmed() + ", " + g_TrackCountry.trimmed() + ", " +
                   QString::number(g_TrackMiles) + " miles)");
    // Lap History and Season start hidden; Lap History comes back through SetLapHistoryTabEnabled.
    SetTabAvailable(4, false);
    SetTabAvailable(7, false);
    picPodium->hide();
    HideDashboardCar();
    picDashboard->show();
    picRaceControl->hide();
    picStartRace->hide();
    for (QPushButton* b : {cmdNextTurn, cmdFinishRace, cmdFinishLap, cmdPauseRace, cmdEndRaceRC})
        b->hide();
    Car[0]->setVisible(g_ShowCarTemplate);
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        ShowCarImage(car, false);
    // Without a track picture the load stops here, with g_LoadError set and m_Loaded still false,
    // so resize events do no layout.
    if (!LoadTrackPicture())
        return;
    SizeToPicture();
    Form_Resize();
    for (QWidget* w : {static_cast<QWidget*>(frameSteering), static_cast<QWidget*>(frameSpeed),
                       static_cast<QWidget*>(ImgBlueFlag), static_cast<QWidget*>(ckDraft),
                       static_cast<QWidget*>(Label13), static_cast<QWidget*>(lblWearBar), picTotalWears,
                       static_cast<QWidget*>(lblSpcSpd)})
        w->hide();
    // The speed labels and warnings stay hidden until the first speed phase shows them.
    for (ClickLabel* l : NewSpeed)
        l->hide();
    for (QLabel* l : {lblInApex, lblSpin, lblEngineDamage, lblBrakeDamage, lblSlipstream, lblSlipstream1,
                      lblSlipstream2, lblSlipstreamCancelled})
        l->hide();
    g_AutoRun = true;
    // From here on resizeEvent lays the window out.
    m_Loaded = true;
    // A track builder's road may lie anywhere in its picture: the window opens on the front row of the grid,
    // on the last space of the lap, as it would look at a car standing there.
    const QPoint grid = ViewPointFor(1, g_TrackSpaces, Car[0]->size());
    // A scroll value is half the point's distance from the picture's centre. For a picture 30000
    // twips tall in a 6000 viewport, a point at 20000 gives 2500. VScroll1_Change then puts the
    // picture's top at -17000, which places the point at 3000, mid-viewport.
    ScrollTo(VScroll1, (grid.y() - PictureHeight() / 2.0) / 2.0);
    ScrollTo(HScroll1, (grid.x() - PictureWidth() / 2.0) / 2.0);
}

bool frmTrack::LoadTrackPicture()
{
    QPixmap picture = platform::ReadPixmap(g_TrackPictureFile);
    if (picture.isNull()) {
        QString bmp = g_TrackPictureFile;
        // A missing GIF is tried again as a BMP of the same name before the load fails.
        bmp.replace(".gif", ".bmp");
        picture = platform::ReadPixmap(bmp);
        if (picture.isNull()) {
            ReportFileError(53, g_TrackPictureFile);
            g_LoadError = true;
            return false;
        }
    }
    Picture2->setPixmap(picture);
    Picture2->resize(picture.size());
    return true;
}

int32_t frmTrack::PictureWidth() const { return Picture2->width() * kTw; }
int32_t frmTrack::PictureHeight() const { return Picture2->height() * kTw; }

void frmTrack::SizeToPicture()
{
    // The width is picture plus right panel plus 100, capped at 15000, less 300 twips, and a wider
    // main window wins. A picture of 9000 with a panel of 3000 gives 11800; a main window 14000
    // wide raises it to 13700.
    int32_t w = std::min<int32_t>(PictureWidth() + m_RightPanelSpace + 100, 15000) - 300;
    int32_t h = std::min<int32_t>(PictureHeight() + picControl->height() * kTw + 1000, 10000) - 300;
    if (frmMain* m = MainWindow()) {
        if (m->width() * kTw - 300 > w)
            w = m->width() * kTw - 300;
        if (m->height() * kTw - 1150 > h)
            h = m->height() * kTw - 1150;
    }
    resize(Px(w), Px(h));
}

void frmTrack::ShowPitLaneMarkers()
{
    imgPitEntrance->hide();
    imgPitExit->hide();
    // With the pit lane shut, both markers stay hidden. With it open, the Pit Lane tab returns,
    // and the markers are centred on their spaces only when an entry space is set.
    if (!g_PitLaneOpen)
        return;
    SetTabAvailable(5, true);
    if (g_PitEntrySpace > 0) {
        CentreOn(imgPitEntrance, g_SpaceX[g_PitEntryLane][g_PitEntrySpace], g_SpaceY[g_PitEntryLane][g_PitEntrySpace]);
        imgPitEntrance->show();
        CentreOn(imgPitExit, g_SpaceX[g_PitExitLane][g_PitExitSpace], g_SpaceY[g_PitExitLane][g_PitExitSpace]);
        imgPitExit->show();
    }
}

// The lists and grids of the panel pages fill their page; a page added in mid-race (the lap history) is
// fitted again when it is chosen.
void frmTrack::FitPanelPages()
{
    // Without a current page, a size of 600 by 150 is assumed.
    const QSize page = SSTab2->currentWidget() ? SSTab2->currentWidget()->size() : QSize(600, 150);
    for (QWidget* w : {static_cast<QWidget*>(lstHighlights), static_cast<QWidget*>(fgLH),
                       static_cast<QWidget*>(fgPitLane)})
        w->resize(std::max(100, page.width() - 8), std::max(40, page.height() - 26));
}

void frmTrack::Form_Activate()
{
    // The start panel shows while the main window's Start Race menu is enabled, so calling this
    // after the start hides it.
    if (frmMain* m = MainWindow())
        picStartRace->setVisible(m->mnuRaceStartRace->isEnabled());
    picWeather->setVisible(g_WeatherOn);
}

void frmTrack::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void frmTrack::Form_Unload()
{
    // RaceSequence and the click handlers test m_Unloaded after each call that may have unloaded
    // the window while they were still running.
    m_Unloaded = true;
    SetRaceSnapshotHighlights({});
    g_Highlights.clear();
    FlashTimer->stop();
    EnableMenus({&frmMain::mnuRaceLevel, &frmMain::mnuHelp}, true);
    if (&View() == this)
        SetRaceView(nullptr);
    if (&TableWindows() == &m_Dialogs)
        SetTableDialogs(nullptr);
    // Inside an MDI child frame, the frame is hidden and deleted later, and as its child this
    // window goes with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->hide();
        sub->deleteLater();
    }
}

// ---- layout and scrolling ----

void frmTrack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // m_InResize keeps the layout from running again for the resizes it makes itself; nothing is
    // laid out before Form_Load finishes.
    if (m_Loaded && !m_InResize)
        Form_Resize();
}

void frmTrack::Form_Resize()
{
    // The player sizes the race window by its frame: the main window's child frame, or the window itself when
    // it stands alone. Below the least size the panels and the race-control buttons no longer fit.
    auto* child = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* frame = child ? static_cast<QWidget*>(child) : this;
    // UniqueConnection keeps repeated calls from stacking connections. The queued connection runs
    // the layout after the frame has finished its state change.
    if (child) {
        // Inside its frame the window takes the room the frame gives it.
        setMinimumSize(0, 0);
        // The frame tells of a change of state once it has made it.
        connect(child, &QMdiSubWindow::windowStateChanged, this, &frmTrack::Form_Resize,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    frame->setMinimumSize(Px(m_MinWidth), Px(m_MinHeight));
    // A race cannot be played from an icon: a minimised window comes straight back.
    if (frame->isMinimized()) {
        frame->showNormal();
        return;
    }
    m_InResize = true;
    // All geometry from here on is in pixels of this window.
    const int SW = width(), SH = height();
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int ctrlH = Px(m_BottomPanelSpace);
    picControl->setGeometry(0, SH - ctrlH, SW, ctrlH);
    // The race-control block stands 160 twips in from the right edge. The tab widget fills the
    // width to its left, and the lap and position boxes sit at the right end of the tab strip.
    const int rcLeft = picControl->width() - picRaceControl->width() - Px(160);
    picRaceControl->move(rcLeft, std::max(0, SSTab2->y() + Px(-40)) + 20);
    picStartRace->move(picControl->width() - picStartRace->width() - Px(160), picRaceControl->y());
    SSTab2->setGeometry(0, 2, std::max(200, rcLeft - 8), ctrlH - 4);
    CurrentLap->move(SSTab2->width() - CurrentLap->width() - txtRacePosition->width() - 8, 1);
    txtRacePosition->move(SSTab2->width() - txtRacePosition->width() - 4, 1);
    cmdEndRace->move(picRaceControl->x(), SH - ctrlH - cmdEndRace->height() - 2);
    picInPit->setGeometry(0, 0, Px(7335), Px(2080));
    FitPanelPages();

    // The viewport is the window less the right panel and one scroll bar on each axis, never below
    // one pixel.
    const int vw = std::max(1, SW - Px(m_RightPanelSpace) - sb);
    const int vh = std::max(1, SH - Px(m_BottomPanelSpace) - sb);
    Picture1->setGeometry(0, 0, vw, vh);
    Picture2->move(0, 0);
    HScroll1->setGeometry(0, vh, vw, sb);
    Picture3->setGeometry(vw, vh, sb, sb);
    VScroll1->setGeometry(vw, 0, sb, vh);
    const int32_t W1 = vw * kTw, H1 = vh * kTw, W2 = PictureWidth(), H2 = PictureHeight();
    // Signals are blocked while the ranges change; both Change handlers run once at the end
    // instead.
    const QSignalBlocker hb(HScroll1), vb(VScroll1);
    // A reversed range (picture smaller than the viewport) keeps its value: the bar is hidden then anyway.
    auto range = [](QScrollBar* bar, int32_t extra) {
        // The range is a quarter of the overhang either way, and the Change handlers double it to
        // cover the whole overhang. A picture 20000 twips wide in a 12000 viewport gets -2000 to
        // 2000, which runs from offset 0 (left edge) to 8000 (right edge).
        const int lo = RoundHalfEven(-extra / 4.0), hi = RoundHalfEven(extra / 4.0);
        bar->setRange(std::min(lo, hi), std::max(lo, hi));
    };
    range(HScroll1, W2 - W1);
    range(VScroll1, H2 - H1);
    // A bar shows only while the picture is larger than the viewport on that axis.
    VScroll1->setVisible(H1 < H2);
    HScroll1->setVisible(W1 < W2);
    PicRaceStatus2->resize(Px(m_RightPanelSpace) - 4, vh + sb - Px(250));
    picRightColumn->setGeometry(vw + sb, 0, SW - vw - sb, vh + sb);
    HScroll1_Change();
    VScroll1_Change();

    // The leader board grid is placed again from its present height.
    PlaceLeaderBoardGrid(fgLeaderBoardRS->height() * kTw);
    m_InResize = false;
}

// With the weather shown the grid leaves room for it under the grid; a grid that needs little room keeps its
// own height when the column is short.
void frmTrack::PlaceLeaderBoardGrid(int neededTwips)
{
    // R is the column height in twips. The grid takes R less the reserve, unless R is short and
    // the grid needs no more than the floor. With weather on and R 6000, grids needing 5000 or
    // 2000 both get 3800; a grid needing 600 when R is 2500 keeps 600.
    const int R = PicRaceStatus2->height() * kTw;
    int G = neededTwips;
    const int reserve = g_WeatherOn ? 2200 : 900, floor = g_WeatherOn ? 700 : 400;
    if (R - reserve < G && G > floor)
        G = R - reserve;
    else if (R - reserve > G)
        G = R - reserve;
    // The speed / interval / class choice keeps its row under the grid, above the weather pictures.
    const int bottom = g_WeatherOn ? Px(R - 1400) : PicRaceStatus2->height();
    const int gridRoom = bottom - fgLeaderBoardRS->y() - Picture4->height() - 4;
    // The height stays at least 20 pixels and within the room left above the speed, interval and
    // class row.
    fgLeaderBoardRS->resize(PicRaceStatus2->width(), std::clamp(Px(G), 20, std::max(20, gridRoom)));
    Picture4->move(0, fgLeaderBoardRS->y() + fgLeaderBoardRS->height() + 2);
    if (g_WeatherOn)
        picWeather->move(0, Px(R - 1400));
}

// The scroll values are half-offsets from the centred picture; the doubling is done in 32 bits so a picture
// far larger than the viewport still scrolls to its edges.
void frmTrack::HScroll1_Change()
{
    // Offset 0 shows the picture's left edge; the centring term puts a value of 0 at the picture's
    // middle.
    const int32_t offset = (PictureWidth() - Picture1->width() * kTw) / 2 + 2 * static_cast<int32_t>(HScroll1->value());
    Picture2->move(Px(-offset), Picture2->y());
}

void frmTrack::VScroll1_Change()
{
    const int32_t offset = (PictureHeight() - Picture1->height() * kTw) / 2 + 2 * static_cast<int32_t>(VScroll1->value());
    Picture2->move(Picture2->x(), Px(-offset));
}

void frmTrack::ScrollTo(QScrollBar* bar, double value)
{
    // A value outside the bar's range goes to the nearer end; a value inside is rounded half to
    // even.
    if (value < bar->minimum())
        bar->setValue(bar->minimum());
    else if (value > bar->maximum())
        bar->setValue(bar->maximum());
    else
        bar->setValue(RoundHalfEven(value));
}

void frmTrack::RepositionPicture()
{
    // While laps are being skipped, the view does not follow, except during the starting round.
    if (!(g_SkipToLap != 0 && !g_StartingRound)) {
        // m_ViewCar, set by PhaseEnded for one call, overrides the current car and is cleared at
        // the end.
        const int16_t car = m_ViewCar != 0 ? m_ViewCar : g_CurrentCar;
        if (IsCar(car)) {
            const QPoint at = ViewPointFor(g_CarLane[car], g_CarSpace[car], Car[0]->size());
            ScrollTo(VScroll1, (at.y() - PictureHeight() / 2.0) / 2.0);
            ScrollTo(HScroll1, (at.x() - PictureWidth() / 2.0) / 2.0);
        }
    }
    // On a qualifying lap the single car's image is shown again after each reposition.
    if (g_QualifyingLapRun && IsCar(g_CurrentCar))
        ShowCarImage(g_CurrentCar, true);
    m_ViewCar = 0;
}

// ---- keyboard ----

void frmTrack::keyPressEvent(QKeyEvent* event)
{
    // Enter clicks the focused button when it can be clicked, otherwise Straight, and does nothing
    // if that is hidden or disabled.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* target = focused && focused->isVisible() && focused->isEnabled() ? focused : cmdStraight;
        if (target->isVisible() && target->isEnabled())
            target->click();
        return;
    }
    const QString text = event->text();
    // Single ASCII characters go to the steering keys; everything else gets the normal key
    // handling.
    if (text.size() == 1 && text[0].unicode() < 128)
        Form_KeyPress(text[0].unicode());
    else
        QWidget::keyPressEvent(event);
}

void frmTrack::Form_KeyPress(int keyAscii)
{
    // Steering keys work only in a movement phase whose steer letter is S, R or L, as
    // RefreshSteeringButtons sets it.
    if (!g_MovementPhase || !(g_SteerLetter == "S" || g_SteerLetter == "R" || g_SteerLetter == "L"))
        return;
    QPushButton* button = nullptr;
    // Only lowercase letters are matched; a key whose button is hidden or disabled does nothing.
    switch (keyAscii) {
    case 'q': button = cmdInTurnLeft; break;
    case 'w': button = cmdLeft; break;
    case 'e': button = cmdStraight; break;
    case 'r': button = cmdRight; break;
    case 'y': button = cmdInTurnRight; break;
    case 'p': button = cmdEnterPit; break;
    default: return;
    }
    if (button->isEnabled() && button->isVisible())
        button->click();
}

// ---- the turn loop ----

void frmTrack::RaceControl()
{
    // The race is on: the start panel goes, and a resumed race shows what it had when it was saved.
    Form_Activate();
    // g_RunningOrder[1] is checked first because the leader's number indexes the per-car arrays.
    if (g_ResumeRace && IsCar(g_RunningOrder[1])) {
        const int16_t leader = g_RunningOrder[1];
        // Lap History is offered once the leader has reached lap 2.
        SetLapHistoryTabEnabled(g_CarLap[leader] >= 2);
        // The ring the last movement phase drew around the leader, before anyone moves again.
        if (g_HighlightLeaderBlue && g_CarMoves[leader] > 0)
            ShowLeaderCircle(g_CarLane[leader], g_CarSpace[leader]);
    }
    // A resumed race brings its highlights with it.
    lstHighlights->clear();
    lstHighlights->AppendLines(g_Highlights);
    lstHighlights->scrollToBottom();
    // m_FirstCall makes the next RaceSequence run the first-call setup.
    m_FirstCall = true;
    // A resumed race of computer cars (loaded, or just taken back a turn by Undo) waits for Next Turn: a cycle
    // run by itself would move a loaded race on unseen and play again at once the turn an undo took back.
    s_waitForNextTurn = g_ResumeRace && g_FirstHumanCar == 0 && !g_OnlineGame && !g_QualifyingLapRun;
    // Nobody drives in a race of computer cars: the player may leave it to run to the lap worth watching.
    if (RacePrompts::raceStart && !g_ResumeRace && g_FirstHumanCar == 0 && !g_QualifyingLapRun && !g_OnlineGame &&
        g_RaceMode != "Practice") {
        ShowRaceStart();
        // ShowRaceStart runs a modal dialog, and the window may have been unloaded while it was
        // open.
        if (m_Unloaded)
            return;
        // Any chosen lap lets the loop run on unattended until WatchFromHere stops it.
        if (g_SkipToLap != 0)
            g_AutoRunContinue = true;
    }
    RaceSequence();
}

void frmTrack::RaceSequence()
{
    // A click handled during the loop's event processing must not start a second loop, and an
    // unloaded window runs none.
    if (RaceTurnLoopRunning() || m_Unloaded)
        return;
    // A computer race runs many phases in one go; their undo files are written once it stops.
    const UndoFilesHeld holdUndo;
    // Practice has no lap count or position to show.
    if (g_RaceMode == "Practice") {
        CurrentLap2->hide();
        CurrentLap->hide();
        txtRacePosition->hide();
    } else {
        CurrentLap->show();
        txtRacePosition->show();
    }
    if (g_OnlineGame && !m_FirstCall) {
        // Online the turn passes through the host, never through this machine's own loop.
        OnlineMoveEnded();
        return;
    }
    TurnLoopResult result;
    // The first call of a run of turns sets the panel up and starts the loop afresh; later calls
    // continue it.
    if (m_FirstCall) {
        RefreshRaceControlButtons();
        for (QWidget* w : {static_cast<QWidget*>(Label13), static_cast<QWidget*>(lblWearBar), picTotalWears,
                           static_cast<QWidget*>(lblSpcSpd)})
            w->show();
        m_FirstCall = false;
        BeginRaceTurns();
        frameSpeed->hide();
        frameSteering->hide();
        ImgBlueFlag->hide();
        RepositionPicture();
        LoadSpeedFrame();
        HideDashboardCar();
        EnableMenus({&frmMain::mnuRaceSave}, false);
        // With no person's car in the race, the dashboard tab goes and the highlights tab shows;
        // saving is offered outside practice.
        if (g_FirstHumanCar == 0) {
            SSTab2->setCurrentIndex(3);
            SetTabAvailable(0, false);
            if (g_RaceMode != "Practice")
                EnableMenus({&frmMain::mnuRaceSave, &frmMain::mnuRaceSaveSnapshot}, true);
        } else {
            SSTab2->setCurrentIndex(0);
        }
        // A season race never offers a plain save here.
        if (g_RaceMode == "Season")
            EnableMenus({&frmMain::mnuRaceSave}, false);
        SetLapBox(LapCaption());
        if (g_OnlineGame) {
            OnlineRaceStarted();
            return;
        }
        if (s_waitForNextTurn) {
            s_waitForNextTurn = false;
            g_AutoRunContinue = g_AutoRunToLapEnd = false;
            result = TurnLoopResult::Paused;
        } else {
            result = RaceTurnLoop();
        }
    } else {
        result = ContinueRaceTurns();
    }
    // The loop can process events that unload the window.
    if (m_Unloaded)
        return;
    // Drawing held back during the loop is shown before the window waits or hands over to a
    // person.
    FlushPendingDrawing();

    switch (result) {
    case TurnLoopResult::Busy:
        return;
    case TurnLoopResult::RaceOver:
        SetLapBox(LapCaption());
        frameSteering->hide();
        frameSpeed->hide();
        ImgBlueFlag->hide();
        EndTheRace();
        return;
    case TurnLoopResult::Paused:
        // A paused run starts over at the first-call setup, with a fresh RaceTurnLoop, when it
        // resumes.
        m_FirstCall = true;
        EnableMenus({&frmMain::mnuRaceLevel, &frmMain::mnuHelp}, true);
        RefreshRaceControlButtons();
        SetBusyPointer(false);
        return;
    case TurnLoopResult::Waiting:
    case TurnLoopResult::CycleLimit:
        SetLapBox(LapCaption());
        // The tyre choice is over once the car has moved.
        if (IsCar(g_CurrentCar) && g_CarMoves[g_CurrentCar] > 0)
            frameTires->hide();
        SetBusyPointer(false);
        return;
    case TurnLoopResult::PersonToAct:
        break;
    }

    // PersonToAct: the current car is a person's, and it has a speed to choose, a move to steer,
    // or the pit to leave.
    const int16_t car = g_CurrentCar;
    SetLapBox(LapCaption());
    if (g_CarMoves[car] > 0)
        frameTires->hide();
    SSTab2->setCurrentIndex(0);
    ShowDashboardCar();
    HighlightLeaderboard(g_CurrentPosition);
    if (g_MovementPhase) {
        LoadSteeringFrame();
        if (m_Unloaded)
            return;
        frameSteering->show();
        ImgBlueFlag->setVisible(g_BlueFlagCurrent != 0);
        // The blue flag can take the whole move; a boxed-in car has its move ended for it.
        if (g_CarSpeed[car] <= 0) {
            RaceSequence();
            return;
        }
        // With no moves left, the move is marked finished and handed back through
        // ContinueAfterMove.
        if (g_MovesLeft < 1) {
            g_MoveFinished = true;
            ContinueAfterMove();
        }
        return;
    }
    // Outside the movement phase, a car in the pit gets the pit panel and any other car the speed
    // frame.
    if (g_CarInPit[car])
        ShowPitPanel();
    else
        LoadSpeedFrame();
}

void frmTrack::NewSpeed_Click(int index)
{
    // Clicks during the loop, in a movement phase, or outside the thirteen speeds are ignored.
    if (RaceTurnLoopRunning() || g_MovementPhase || index < 0 || index > 12)
        return;
    const int16_t car = g_CurrentCar;
    if (!IsCar(car))
        return;
    // The speed is taken only on a qualifying run, or before the speed has been checked for a car
    // in the field. Otherwise the click just moves the turn on, as the pit panel's Continue does.
    if (g_QualifyingLapRun || (!g_SpeedChecked && car <= g_CarCount)) {
        for (ClickLabel* l : NewSpeed)
            Paint(l, kDarkGrey, l->palette().color(QPalette::WindowText));
        // Index 7 gives 7 moves at speed 140.
        g_MovesLeft = index;
        g_MoveSpeed = static_cast<int16_t>(20 * index);
        g_CarSpeed[car] = g_MoveSpeed;
        g_AccelChecked = false;
        // CheckSpeedChange is skipped for a car in the pit.
        if (!g_CarInPit[car])
            CheckSpeedChange();
        // Any positive speed sets the car's status back to 0.
        if (g_MoveSpeed > 0)
            g_CarStatus[car] = 0;
        // The slipstream target is cleared, then set to the candidate LoadSpeedFrame found, but
        // only when SLIPSTREAM is ticked.
        g_CarSlipTarget[car] = 0;
        if (ckDraft->isChecked())
            g_CarSlipTarget[car] = g_SlipCandidate;
    }
    SetBusyPointer(true);
    EnableMenus({&frmMain::mnuRaceUndo}, false);
    // On lap 0 with weather on, rain tyres are fitted unless Dry is ticked.
    if (g_CarLap[car] == 0 && g_WeatherOn)
        g_CarRainTyres[car] = !optTires[0]->isChecked();
    if (m_Unloaded)
        return;
    // Online, the chosen speed goes to the host rather than into this machine's loop.
    if (g_OnlineGame) {
        OnlineSpeedChosen();
        return;
    }
    RaceSequence();
}

void frmTrack::ContinueAfterMove()
{
    // Runs only once the move is marked finished.
    if (!g_MoveFinished || m_Unloaded)
        return;
    SetBusyPointer(true);
    CalcAvgSpeed();
    RaceSequence();
}

void frmTrack::CalcAvgSpeed() { ::CalcAvgSpeed(); }

void frmTrack::TurnLoopPass()
{
    // With a movement delay the cars are watched step by step; without one the window still answers its clicks
    // and shows the race some twenty times a second, but does not repaint itself for every car.
    if (g_CarMoveDelay > 0 || !m_YieldClock.isValid() || m_YieldClock.elapsed() >= 50) {
        // The clock is invalid before the first pass, so the first pass always yields.
        FlushPendingDrawing();
        platform::DoEvents();
        m_YieldClock.start();
    }
    // Event processing may have run a click that unloaded the window.
    if (m_Unloaded)
        return;
    // While a person drives, the dashboard tab is kept in front.
    if (g_FirstHumanCar != 0 && SSTab2->currentIndex() != 0)
        SSTab2->setCurrentIndex(0);
    SetLapBox(LapCaption());
    frameSteering->hide();
    frameSpeed->hide();
    ImgBlueFlag->hide();
}

void frmTrack::PhaseEnded(bool movementEnded)
{
    // The leader board is refreshed at every phase end; the rest runs only after a movement phase.
    RefreshLeaderBoard();
    if (!movementEnded)
        return;
    // An undo file is written after each movement phase.
    SaveUndoFile();
    // Watching starts once g_CarLap[1] reaches the lap chosen in the start dialog.
    if (g_SkipToLap != 0 && g_CarLap[1] >= g_SkipToLap)
        WatchFromHere(*this);
    RefreshRaceControlButtons();
    if (g_FirstHumanCar == 0) {
        picDashboard->hide();
        RefreshRaceControlButtons();
        // The view follows the selected car for the single reposition below.
        m_ViewCar = g_SelectedCar;
        RepositionPicture();
        if (RacePrompts::nextTurn && !g_OnlineGame && g_SkipToLap == 0) {
            // Held-back drawing is shown before the Next Turn prompt opens over the window.
            FlushPendingDrawing();
            ShowNextRaceTurn();
            // Next Turn and Finish Race both go on: the prompt is the pause between turns.
            g_AutoRunContinue = true;
        }
    }
}

QString frmTrack::LapCaption()
{
    if (g_RaceOver)
        return "Final Standings";
    const int leader = g_RunningOrder[1];
    const int lap = IsCar(leader) ? g_CarLap[leader] : 0;
    // With 25 laps and the leader on lap 12, this shows "Lap 12 of 25"; from lap 25 on it shows
    // "Final Lap".
    if (lap == 0)
        return "Race Start";
    if (lap >= g_RaceLaps)
        return "Final Lap";
    return "Lap " + QString::number(lap) + " of " + QString::number(g_RaceLaps);
}

QString frmTrack::PositionText(int place) { return Ordinal(place); }

void frmTrack::SetLapBox(const QString& text)
{
    // Unchanged text is not set again, so CurrentLap_Change and its repaint run only on a real
    // change.
    if (CurrentLap->text() != text)
        CurrentLap->setText(text);
}

void frmTrack::CurrentLap_Change()
{
    // The final lap inverts the box's colours to green text on white.
    if (CurrentLap->text() == "Final Lap")
        Paint(CurrentLap, kWhite, kDarkGreen);
    else
        Paint(CurrentLap, kDarkGreen, kWhite);
    CurrentLap->update();
}

void frmTrack::EndTheRace()
{
    // The main window's end-race handles the ending; without a main window, the window just
    // unloads.
    if (frmMain* m = MainWindow())
        m->mnuRaceEndRace_Click();
    else
        platform::Unload<frmTrack>();
}

void frmTrack::SetBusyPointer(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmTrack::SetTabAvailable(int tab, bool available)
{
    // Asked at every phase end; setting a tab as it already is would lay the tab strip out and draw it again
    // (a hidden tab that is somehow current still gives its place up).
    if (SSTab2->isTabVisible(tab) == available && SSTab2->isTabEnabled(tab) == available &&
        (available || SSTab2->currentIndex() != tab))
        return;
    SSTab2->setTabVisible(tab, available);
    SSTab2->setTabEnabled(tab, available);
}

// ---- speed selector ----

void frmTrack::SetSpeedLabel(int index, QColor text, bool enabled)
{
    // The rule colours stay (green reachable, red over the limit), lightened enough to read on the dark grey;
    // a speed not offered stays dim, yet reads.
    Paint(NewSpeed[index], kDarkGrey, enabled ? theme::Readable(text, kDarkGrey) : theme::Dimmed(text, kDarkGrey));
    NewSpeed[index]->setEnabled(enabled);
}

void frmTrack::LoadSpeedFrame()
{
    const int16_t c = g_CurrentCar;
    if (!IsCar(c))
        return;
    const bool practice = g_RaceMode == "Practice";
    cmdAutoPilot->setVisible(!g_CarIsComputer[c]);
    cmdEnterPit->hide();
    lblKeyP->hide();
    // Filled from the leader's previous speed only while it is 0, and kept until something sets it
    // back to 0.
    if (g_LeaderPrevSpeed == 0)
        g_LeaderPrevSpeed = g_CarPrevSpeed[g_RunningOrder[1]];
    picInPit->hide();
    ColourCapabilities();
    SetLapBox(LapCaption());
    if (!g_CarIsComputer[c])
        txtRacePosition->setText(Ordinal(g_FinishedCars + g_CurrentPosition));
    // Saving goes off in practice. During the starting round it stays as it was; otherwise it is
    // offered.
    if (practice) {
        EnableMenus({&frmMain::mnuRaceSave, &frmMain::mnuRaceSaveSnapshot}, false);
    } else if (!g_StartingRound) {
        EnableMenus({&frmMain::mnuRaceSave, &frmMain::mnuRaceSaveSnapshot}, true);
    }
    if (g_RaceMode == "Season")
        EnableMenus({&frmMain::mnuRaceSave}, false);
    SetBusyPointer(false);
    RepositionPicture();
    theme::ShowCut(lblDriver, g_DriverName[c]);
    picDashboard->show();
    frameSpeed->show();
    frameSteering->hide();
    ImgBlueFlag->hide();
    lblSlipstream1->hide();
    g_DecelChecked = g_AccelChecked = false;
    g_MovesLeft = 0;
    ckDraft->setChecked(false);
    ckDraft->hide();
    RefreshDashboard();
    for (QLabel* l : {lblSlipstream, lblSlipstream1, lblSlipstream2, lblSlipstreamCancelled})
        l->hide();
    g_CarSlipTarget[c] = 0;

    // Slipstream: a car directly ahead, on a straight after the start, or anywhere when the rule allows it.
    const int lane = g_CarLane[c], space = g_CarSpace[c];
    // Wraps past the line: the space after the last is 1.
    auto next = [](int s) { return s + 1 > g_TrackSpaces ? s + 1 - g_TrackSpaces : s + 1; };
    // The first rule needs this space and the next both to have MaxSpeed 999, with a car on the
    // next space.
    if (!g_CarInPit[c] && !g_StartingRound && track::MaxSpeed(lane, space) == 999) {
        const int s = next(space);
        if (track::MaxSpeed(lane, s) == 999 && track::CarOn(lane, s) != 0) {
            g_SlipCandidate = track::CarOn(lane, s);
            lblSlipstream->show();
            ckDraft->show();
        }
    }
    // With slipstream in curves allowed, up to two null spaces ahead are skipped to find a car; a
    // car found here replaces one found above.
    if (!g_CarInPit[c] && g_SlipstreamInCurves) {
        int s = next(space);
        for (int k = 0; k < 2 && track::IsNull(lane, s); ++k)
            s = next(s);
        if (track::CarOn(lane, s) != 0) {
            g_SlipCandidate = track::CarOn(lane, s);
            lblSlipstream->show();
            ckDraft->show();
        }
    }
    DashboardCar->setPixmap(Car[c]->pixmap());
    // The box still holds the speed of the car that moved last, which may be another person's car.
    txtSpeed->setText(QString::number(g_CarPrevSpeed[c]));

    // The speed window.
    const int P = g_CarPrevSpeed[c];
    // A fresh speed phase: nothing is checked yet, and the cap is the car's top speed.
    g_SpeedChecked = false;
    g_TurnSpeedCap = g_CarTopSpeed[c];
    g_MoveSpeed = static_cast<int16_t>(P);
    // From rest on lap 0, or in the starting round, the top of the window is the start speed,
    // except on a qualifying lap. Otherwise it is previous speed plus acceleration, capped at top
    // speed. Previous 100, acceleration 40, top 180 and deceleration 60 give a window of 40 to
    // 140.
    if (((g_CarLap[c] == 0 && P == 0) || g_StartingRound) && !g_QualifyingLapRun)
        g_MaxSpeedNow = g_CarStartSpeed[c];
    else
        g_MaxSpeedNow = static_cast<int16_t>(std::min(P + g_CarAccel[c], static_cast<int>(g_CarTopSpeed[c])));
    g_MinSpeedNow = static_cast<int16_t>(std::max(0, P - g_CarDecel[c]));
    FlashTimer->start(250);
    for (int i = 0; i <= 12; ++i)
        NewSpeed[i]->setText(QString::number(20 * i));
    RefreshWearBar();

    int16_t spaces = 0, limit = 0;
    ScanLanesAhead(spaces, limit, c);
    // More than 24 spaces shows 25+, and a limit under 20 shows Str, as in 7/120 or 25+/Str.
    const QString distance = spaces > 24 ? QStringLiteral("25+") : QString::number(spaces);
    lblSpcSpd->setText(distance + "/" + (limit >= 20 ? QString::number(limit) : QStringLiteral("Str")));

    const int MIN = g_MinSpeedNow, MAX = g_MaxSpeedNow;
    const int C = track::MaxSpeed(lane, space);
    const int A = g_CarApexCurve[c] != 0 ? 20 : 0;
    // With previous speed 100 and a window of 40 to 140: 0 and 20 are red but offered, 40 to 80
    // green, 100 white, 120 and 140 green, 160 red, and 180 and up grey and not offered.
    for (int i = 0; i <= 12; ++i) {
        const int s = 20 * i;
        NewSpeed[i]->show();
        // The rules in order, a later one overriding an earlier.
        QColor colour = kGrey;
        bool offered = false;
        auto rule = [&](bool applies, QColor c, bool on) {
            if (applies)
                colour = c, offered = on;
        };
        rule(s < MIN - 80, kGrey, false);
        rule(MIN - 80 <= s && s < MIN, kRed, true);
        rule(MIN <= s && s < P, kGreen, true);
        rule(s == P, kWhite, true);
        rule(P < s && s <= MAX, kGreen, true);
        rule(MAX < s && s <= MAX + 20, kRed, true);
        rule(s > MAX + 20, kGrey, false);
        bool nextStraight = false;
        int16_t nextSpace = 0, nextLane = 0, N = 0;
        // GetNextSpace's next space, lane and N are copied into the scan globals.
        GetNextSpace(c, nextStraight, nextSpace, nextLane, N);
        g_ScanSpace = nextSpace;
        g_ScanLane = nextLane;
        g_CurrentSpaceKind = N;
        bool accelOk = true;
        CanAccelerateHere(c, accelOk);
        g_NextSpaceStraight = nextStraight && accelOk;
        // Restricted means a corner space (MaxSpeed under 300) whose next space is not a straight
        // the car may accelerate into, from lap 1 on or in practice. There, speeds above both the
        // current speed and N (plus 20 on an apex) are greyed out. Without acceleration allowed,
        // so are speeds above the corner's speed plus that bonus.
        const bool restricted = C < 300 && !g_NextSpaceStraight && (g_CarLap[c] >= 1 || practice);
        if (restricted && s > N + A && s > P)
            colour = kGrey, offered = false;
        if (restricted && !accelOk && s > C + A && s > P)
            colour = kGrey, offered = false;
        SetSpeedLabel(i, colour, offered);
    }

    // On the car's first move with weather on, the tyre frame replaces the speed frame; Rain is
    // preselected when g_WeatherValue is under 5.
    if (g_CarMoves[c] == 0 && g_WeatherOn) {
        optTires[0]->setChecked(true);
        if (g_WeatherValue < 5)
            optTires[1]->setChecked(true);
        frameSpeed->hide();
        frameTires->show();
    } else {
        frameTires->hide();
        frameSpeed->show();
    }
}

// ---- steering panel ----

void frmTrack::LoadSteeringFrame()
{
    const int16_t c = g_CurrentCar;
    if (!IsCar(c))
        return;
    cmdAutoPilot->setVisible(!g_CarIsComputer[c]);
    picInPit->hide();
    ckDraft->hide();
    ColourCapabilities();
    if (!g_CarIsComputer[c])
        txtRacePosition->setText(Ordinal(g_FinishedCars + g_CurrentPosition));
    EnableMenus({&frmMain::mnuRaceSave, &frmMain::mnuRaceSaveSnapshot}, false);
    SetBusyPointer(false);
    RefreshDashboard();
    theme::ShowCut(lblDriver, g_DriverName[c]);
    // The chosen speed stays white and the rest grey; each label keeps its enabled state.
    for (int i = 0; i <= 12; ++i)
        SetSpeedLabel(i, 20 * i == g_CarSpeed[c] ? kWhite : kGrey, NewSpeed[i]->isEnabled());
    DashboardCar->setPixmap(Car[c]->pixmap());
    txtSpeed->setText(QString::number(g_CarSpeed[c]));
    // Moves start as speed divided by 20 and are worked out again below, after the slipstream.
    g_MovesLeft = g_CarSpeed[c] / 20.0;
    for (QLabel* l : {lblSlipstream, lblSlipstream1, lblSlipstream2, lblSlipstreamCancelled})
        l->hide();
    g_SlipBonusCancelled = false;
    g_SlipBonus = 0;
    g_MoveSpeed = g_CarSpeed[c];

    const int16_t T = g_CarSlipTarget[c];
    if (IsCar(T)) {
        const int V = g_CarSpeed[c];
        g_SlipCornerSpeed = 0;
        // Looks up to 15 spaces ahead for a corner on any of lanes 1 to 5. A corner k spaces ahead
        // allows (k - 1) times 20, so a corner four spaces ahead allows 60.
        for (int k = 1; k <= 15; ++k) {
            int s = g_CarSpace[c] + k;
            if (s > g_TrackSpaces)
                s -= g_TrackSpaces;
            bool corner = false;
            for (int lane = 1; lane <= 5; ++lane)
                corner = corner || (track::LaneIndex(lane, s) != 0 && track::MaxSpeed(lane, s) < 300);
            if (corner) {
                g_SlipCornerSpeed = static_cast<int16_t>((k - 1) * 20);
                break;
            }
        }
        const int lead = g_CarSpeed[T];
        // A lead car at 180 or more gives +40, two spaces; at 120 or more it gives +20.
        if (lead >= 180) {
            lblSlipstream2->show();
            g_SlipBonus = 2;
            g_MoveSpeed = static_cast<int16_t>(g_MoveSpeed + 40);
        } else if (lead >= 120) {
            lblSlipstream1->show();
            g_SlipBonus = 1;
            g_MoveSpeed = static_cast<int16_t>(g_MoveSpeed + 20);
        }
        auto cancel = [&](const QString& caption) {
            g_SlipBonusCancelled = true;
            g_MoveSpeed = static_cast<int16_t>(V);
            lblSlipstreamCancelled->setText(caption);
            lblSlipstreamCancelled->show();
            lblSlipstream1->hide();
            lblSlipstream2->hide();
            g_SlipBonus = 0;
        };
        // Cancels when the car is at or under the corner speed but the bonus would carry it past,
        // unless g_NoSlipstreamCurveEntry is set: for example, at 60 with a corner allowing 60 and
        // a +40 bonus. The later checks reset the same state, and the last caption set is the one
        // shown.
        if (V <= g_SlipCornerSpeed && g_SlipCornerSpeed < g_MoveSpeed && !g_NoSlipstreamCurveEntry)
            cancel("Slipstream Cancel Turn Entry");
        if (lead < 120)
            cancel("Slipstream Cancel Lead Car < 120");
        if (lead < V)
            cancel("Slipstream Cancel Car Speed");
    }
    // Moves come from the boosted speed, so 100 with +40 gives 7. g_CarSpeedMoved keeps the
    // boosted speed, and g_MoveSpeed goes back to the car's own.
    g_MovesLeft = platform::Int(g_MoveSpeed / 20.0);
    g_CarSpeedMoved[c] = g_MoveSpeed;
    g_BonusSpaces = g_SlipBonus;
    g_MoveSpeed = g_CarSpeed[c];
    if (g_SlipBonus == 0)
        g_CarSlipTarget[c] = 0;

    // Spaces lost to a blue flag cut the speed: 6 moves losing 2 leaves speed 80 and 4 moves, and
    // the slipstream is dropped.
    if (g_MovesLeft > 0) {
        g_BlueFlagCurrent = 0;
        int16_t flagged = 0;
        CheckBlueFlag(c, static_cast<int16_t>(g_MovesLeft), flagged);
        g_BlueFlagCurrent = flagged;
        if (flagged != 0) {
            int16_t lost = 0;
            GetBlueFlagSpacesLost(c, static_cast<int16_t>(g_MovesLeft), lost);
            if (lost > 0) {
                g_SlipBonus = 0;
                const int speed = std::max(0, static_cast<int>((g_MovesLeft - lost) * 20));
                g_CarSpeed[c] = g_CarPrevSpeed[c] = g_MoveSpeed = static_cast<int16_t>(speed);
                g_MovesLeft = speed / 20.0;
                g_CarSlipTarget[c] = 0;
            }
        }
        ComputeLegalMoves();
        RepositionPicture();
        picDashboard->show();
        frameSpeed->hide();
        frameSteering->show();
        ImgBlueFlag->setVisible(g_BlueFlagCurrent != 0 && g_BlueFlag);
    }
    FlashTimer->start(250);
    g_MoveFinished = false;
    RefreshSteeringButtons();
    RefreshWearBar();
}

void frmTrack::RefreshSteeringButtons()
{
    const int16_t c = g_CurrentCar;
    if (!IsCar(c))
        return;
    SetBusyPointer(false);
    ComputeLegalMoves();
    // S is the default steer letter; an apex line found below may replace it.
    g_SteerLetter = "S";
    g_MoveSpeed = g_CarSpeed[c];
    cmdStraight->setText("Straight");
    cmdLeft->setText("Left");
    cmdRight->setText("Right");
    for (QPushButton* b : {cmdInTurnLeft, cmdInTurnRight}) {
        b->hide();
        b->setEnabled(false);
    }
    cmdEnterPit->hide();
    for (QLabel* l : {lblKeyITL, lblkeyL, lblKeyS, lblKeyR, lblKeyITR, lblKeyP})
        l->hide();
    // A car already in the pit lane is not offered the entrance it has just taken.
    if (g_PitEntrySpace != 0 && g_CarSpace[c] == g_PitEntrySpace && g_PitLaneOpen && !g_CarInPit[c]) {
        cmdEnterPit->show();
        lblKeyP->show();
    }
    // Reset on each call, so the click handlers use the line found for this step only.
    m_ApexDirection = " ";
    // The buttons follow the legal moves only for a person's car.
    if (!g_CarIsComputer[c]) {
        cmdLeft->setEnabled(g_CanLeft);
        cmdRight->setEnabled(g_CanRight);
        cmdStraight->setEnabled(g_CanStraight);
        txtMovementBlocks->setText(QString::number(g_MovesLeft));
    }
    if (g_CarApexCurve[c] != 0) {
        cmdStraight->setText("Follow Apex");
        cmdLeft->setText("Left of Apex");
        cmdRight->setText("Right of Apex");
        bool found = false;
        // Each apex curve row holds up to 15 points, with lanes in columns 17 to 31 and spaces in
        // 33 to 47. The point matching the car's lane and space is found. The next point, or the
        // one after it when the car's own point is a null space, gives the direction: a higher
        // lane is L, a lower one R.
        for (int curve = 1; curve <= vdata::kMaxApexCurves && !found; ++curve) {
            for (int j = 1; j <= 15 && !found; ++j) {
                if (g_ApexTable[curve][16 + j] != g_CarLane[c] || g_ApexTable[curve][32 + j] != g_CarSpace[c])
                    continue;
                found = true;
                const int skip = track::IsNull(g_ApexTable[curve][16 + j], g_ApexTable[curve][32 + j]) ? 2 : 1;
                if (j + skip > 15)
                    break;  // the line ends here: the plain moves stand
                const int here = g_ApexTable[curve][16 + j], ahead = g_ApexTable[curve][16 + j + skip];
                m_ApexDirection = ahead == here ? "S" : ahead > here ? "L" : "R";
            }
        }
        g_SteerLetter = m_ApexDirection == " " ? QStringLiteral("S") : m_ApexDirection;
        // On an L line, Follow Apex steps left, Right of Apex steps straight, and the in-turn
        // Right takes a real right step; an R line mirrors this. The click handlers map the
        // buttons the same way.
        if (m_ApexDirection == "S") {
            cmdStraight->setEnabled(g_CanStraight);
            cmdLeft->setEnabled(g_CanLeft);
            cmdRight->setEnabled(g_CanRight);
        } else if (m_ApexDirection == "L") {
            cmdStraight->setEnabled(g_CanLeft);
            cmdLeft->setEnabled(false);
            cmdRight->setEnabled(g_CanStraight);
            cmdInTurnRight->setVisible(true);
            cmdInTurnRight->setEnabled(g_CanRight);
        } else if (m_ApexDirection == "R") {
            cmdStraight->setEnabled(g_CanRight);
            cmdLeft->setEnabled(g_CanStraight);
            cmdRight->setEnabled(false);
            cmdInTurnLeft->setVisible(true);
            cmdInTurnLeft->setEnabled(g_CanLeft);
        }
    }
    // The last enabled button of Right, Left and Straight takes focus, so Straight wins whenever
    // it is enabled, and Enter follows it.
    for (QPushButton* b : {cmdRight, cmdLeft, cmdStraight}) {
        if (b->isEnabled())
            b->setFocus();
    }
    auto allDisabled = [this] {
        return !cmdRight->isEnabled() && !cmdLeft->isEnabled() && !cmdStraight->isEnabled() &&
               !cmdInTurnLeft->isEnabled() && !cmdInTurnRight->isEnabled();
    };
    // With moves left and no step possible, the move ends early; a second call covers a
    // blue-flagged car that is still blocked.
    if (allDisabled() && g_MovesLeft > 0) {
        EndMoveEarly();
        if (allDisabled() && g_BlueFlagCurrent != 0)
            EndMoveEarly();
    }
    // Each key hint shows only while its button is both shown and enabled.
    lblKeyITL->setVisible(cmdInTurnLeft->isEnabled() && !cmdInTurnLeft->isHidden());
    lblkeyL->setVisible(cmdLeft->isEnabled() && !cmdLeft->isHidden());
    lblKeyS->setVisible(cmdStraight->isEnabled() && !cmdStraight->isHidden());
    lblKeyR->setVisible(cmdRight->isEnabled() && !cmdRight->isHidden());
    lblKeyITR->setVisible(cmdInTurnRight->isEnabled() && !cmdInTurnRight->isHidden());
    lblKeyP->setVisible(cmdEnterPit->isEnabled() && !cmdEnterPit->isHidden());
}

namespace {
enum class Step { Left, Right, Straight, None };

// Maps a plain button to its step by the apex line: Left is a straight step on an R line and no
// step on an L line.
Step StepFor(const QString& apex, Step plain, Step onLeftLine, Step onRightLine)
{
    if (apex == "L")
        return onLeftLine;
    if (apex == "R")
        return onRightLine;
    return plain;
}

void TakeStep(Step step)
{
    switch (step) {
    case Step::Left: MoveLeft(); break;
    case Step::Right: MoveRight(); break;
    case Step::Straight: MoveStraight(); break;
    case Step::None: break;
    }
}
}  // namespace

void frmTrack::cmdLeft_Click()
{
    TakeStep(StepFor(m_ApexDirection, Step::Left, Step::None, Step::Straight));
    ContinueAfterStep();
}

void frmTrack::cmdRight_Click()
{
    TakeStep(StepFor(m_ApexDirection, Step::Right, Step::Straight, Step::None));
    ContinueAfterStep();
}

void frmTrack::cmdStraight_Click()
{
    TakeStep(StepFor(m_ApexDirection, Step::Straight, Step::Left, Step::Right));
    ContinueAfterStep();
}

void frmTrack::cmdEndEarly_Click()
{
    EndMoveEarly();
    ContinueAfterStep();
}

void frmTrack::cmdInTurnLeft_Click()
{
    MoveLeft();
    ContinueAfterStep();
}

void frmTrack::cmdInTurnRight_Click()
{
    MoveRight();
    ContinueAfterStep();
}

void frmTrack::cmdEnterPit_Click()
{
    const int16_t c = g_CurrentCar;
    // Entry is ignored during the loop, outside a movement phase, and for a car already in the
    // pit.
    if (RaceTurnLoopRunning() || !g_MovementPhase || !IsCar(c) || g_CarInPit[c])
        return;
    // The pit decision goes through DecideAIPitStop for the person's car too.
    DecideAIPitStop();
    ContinueAfterStep();
}

// After a step of the person's car: the buttons for the next step, then the loop once the move is done.
void frmTrack::ContinueAfterStep()
{
    if (m_Unloaded)
        return;
    RefreshSteeringButtons();
    txtMovementBlocks->setText(QString::number(g_MovesLeft));
    RefreshDashboard();
    RepositionPicture();
    ContinueAfterMove();
}

// ---- dashboard ----

void frmTrack::RefreshDashboard()
{
    const int16_t c = g_CurrentCar;
    if (!IsCar(c))
        return;
    lblInApex->setVisible(g_CarApexCurve[c] != 0);
    lblEngineDamage->setVisible(g_CarEngineDamage[c]);
    lblSpin->setVisible(g_CarStatus[c] == 1 || g_CarStatus[c] == 4);
    lblBrakeDamage->setVisible(g_CarBrakeDamage[c]);
    RefreshWearBar();
    Acc->setText(QString::number(g_CarAccel[c]));
    Dec->setText(QString::number(g_CarDecel[c]));
    TopSpd->setText(QString::number(g_CarTopSpeed[c]));
    WPL->setText(QString::number(g_CarWearPerLap[c]));
    StSp->setText(QString::number(g_CarStartSpeed[c]));
    // DRM shows with its sign from -2 to +2; any other value leaves the text as it was.
    switch (g_CarDRM[c]) {
    case 2: DRM->setText("+2"); break;
    case 1: DRM->setText("+1"); break;
    case 0: DRM->setText(" 0"); break;
    case -1: DRM->setText("-1"); break;
    case -2: DRM->setText("-2"); break;
    default: break;
    }
}

void frmTrack::RefreshWearBar()
{
    const int16_t c = g_CurrentCar;
    // All three bars are reset and hidden first; one is shown below.
    for (QWidget* bar : {picWearsRemainingGreen, picWearsRemainingYellow, picWearsRemainingRed}) {
        bar->move(0, 0);
        bar->hide();
    }
    if (!IsCar(c))
        return;
    // A negative count is clamped to 0 in the global itself.
    if (g_CarWearsLeft[c] < 0)
        g_CarWearsLeft[c] = 0;
    // Wear per lap is at least 1, so the ratios below never divide by 0.
    const int wl = g_CarWearsLeft[c], wpl = std::max<int>(1, g_CarWearPerLap[c]);
    const bool practice = g_RaceMode == "Practice";
    // Outside practice, the bar's full length is wear per lap times the multiplier: 12 left of 3
    // times 5 gives 12 of 15, a bar 0.8 of the width.
    const int total = practice ? wpl : wpl * std::max<int>(1, g_WearMultiplier);
    const double fraction = static_cast<double>(wl) / total;
    // The ratio is the wear left beyond what the rest of the stint needs, in laps. At lap 2 of a
    // 5-lap stint, 12 left at 3 per lap gives (12 - 9) / 3 = 1. A ratio of 0.5 or more is green,
    // above 0.25 yellow, and the rest red.
    if (practice)
        g_WearRatio = static_cast<double>(wl) / wpl;
    else if (g_CarLap[c] == 0)
        g_WearRatio = 1.0;
    else
        g_WearRatio = (wl - (g_CarStintLaps[c] - g_CarLap[c]) * static_cast<double>(wpl)) / wpl;
    QWidget* bar = g_WearRatio >= 0.5 ? picWearsRemainingGreen
                   : g_WearRatio > 0.25 ? picWearsRemainingYellow
                                        : picWearsRemainingRed;
    const int width = static_cast<int>(picTotalWears->width() * fraction);
    for (QWidget* b : {picWearsRemainingGreen, picWearsRemainingYellow, picWearsRemainingRed})
        b->resize(width, picTotalWears->height());
    bar->show();
    lblWearBar->setText(" " + QString::number(wl) + " of " + QString::number(total));
    // No bar shows once no wear is left, though the caption still reads 0 of the total.
    if (wl < 1)
        bar->hide();
}

void frmTrack::ColourCapabilities()
{
    const int16_t c = g_CurrentCar;
    if (!IsCar(c))
        return;
    // A value turns red once it has fallen below the car's base value.
    Paint(Acc, kDarkGrey, g_CarAccel[c] >= g_CarBaseAccel[c] ? kWhite : kRed);
    Paint(Dec, kDarkGrey, g_CarDecel[c] >= g_CarBaseDecel[c] ? kWhite : kRed);
    Paint(TopSpd, kDarkGrey, g_CarTopSpeed[c] >= g_CarBaseTopSpeed[c] ? kWhite : kRed);
}

// ---- race-control buttons ----

void frmTrack::RefreshRaceControlButtons()
{
    // Each button is set once, to where it ends: showing the buttons only to hide them again cost every phase
    // of a race the computer runs on its own a round of show and hide events.
    const bool runningOn = g_AutoRun && g_AutoRunContinue;
    const bool stepButtons = g_FirstHumanCar == 0 && !runningOn;
    picRaceControl->show();
    cmdEndRaceRC->setVisible(!runningOn && !g_QualifyingLapRun);
    cmdNextTurn->setVisible(stepButtons);
    cmdFinishLap->setVisible(stepButtons);
    cmdFinishRace->setVisible(stepButtons && !g_QualifyingLapRun);
    // Pause is offered while running on, but only until the first car has finished.
    cmdPauseRace->setVisible(runningOn && g_FinishedCars <= 0);
    EnableMenus({&frmMain::mnuRaceLevel, &frmMain::mnuHelp}, true);
    // Running on also switches off the season, exit and race menus until the run stops.
    if (runningOn) {
        EnableMenus({&frmMain::mnuRaceLevel, &frmMain::mnuSeasonLevel, &frmMain::mnuExitMode, &frmMain::mnuHelp},
                    false);
    }
}

void frmTrack::cmdNextTurn_Click()
{
    if (RaceTurnLoopRunning())
        return;
    // Next Turn runs one more cycle of the loop.
    g_AutoRun = true;
    RaceSequence();
}

void frmTrack::cmdFinishLap_Click() { RunContinuously(true); }

void frmTrack::cmdFinishRace_Click() { RunContinuously(false); }

// Finish Lap and Finish Race: the computer runs cycle after cycle, to the leader's line or to the flag.
void frmTrack::RunContinuously(bool toLapEnd)
{
    if (RaceTurnLoopRunning())
        return;
    g_AutoRunContinue = g_AutoRun = true;
    g_AutoRunToLapEnd = toLapEnd;
    g_PauseRequested = false;
    EnableMenus({&frmMain::mnuRaceLevel, &frmMain::mnuHelp, &frmMain::mnuExitMode, &frmMain::mnuSeasonLevel}, false);
    cmdPauseRace->setVisible(g_FinishedCars <= 0);
    for (QPushButton* b : {cmdFinishLap, cmdFinishRace, cmdEndRaceRC, cmdNextTurn})
        b->hide();
    picRaceControl->update();
    RaceSequence();
}

void frmTrack::cmdPauseRace_Click()
{
    // Meant for the running loop: it only leaves word for the next end of a phase.
    g_PauseRequested = true;
    cmdPauseRace->hide();
}

void frmTrack::cmdEndRaceRC_Click()
{
    if (RaceTurnLoopRunning())
        return;
    frmMain* main = MainWindow();
    // In a season the button pauses the race by saving it; outside a season it red-flags the race.
    if (g_RaceMode == "Season") {
        // A season qualifying lap cannot be paused here.
        if (g_QualifyingLapRun)
            return;
        const int answer = platform::MsgBox("Are you sure you want to PAUSE this race ?", platform::vbYesNo,
                                            "Pause Season Race");
        g_MsgAnswer = QString::number(answer);
        if (answer != platform::vbYes)
            return;
        // The race is paused only once it is safely saved; a failed save was reported and the race goes on.
        g_SeasonRaceInProgress = false;
        if (main)
            main->mnuRaceSave_Click();
        if (!g_SeasonRaceInProgress)
            return;
        // Entered while the finishing order still stands: ending the race puts the field back on the grid.
        UpdateSeasonFile();
        EndTheRace();
        g_ShowSeasonDisplay = true;
        return;
    }
    const int answer = platform::MsgBox("Are you sure you want to RED FLAG this race ?", platform::vbYesNo, "End Race");
    g_MsgAnswer = QString::number(answer);
    if (answer != platform::vbYes)
        return;
    // Only a qualifying run has cut the field down to its one car; a race keeps the count it has.
    if (g_QualifyingLapRun)
        g_CarCount = g_QualCarCount;
    g_QualifyingLapRun = false;
    g_ShowQualifyingLap = false;
    EndTheRace();
}

void frmTrack::cmdStartRaceButton_Click() { StartFrom(cmdStartRaceButton); }

void frmTrack::cmdStartLapButton_Click() { StartFrom(cmdStartLapButton); }

void frmTrack::StartFrom(QPushButton* pressed)
{
    if (RaceTurnLoopRunning())
        return;
    if (frmMain* m = MainWindow())
        m->mnuRaceStartRace_Click();
    // The main window's start can unload this window or cancel the start; a cancelled start, as
    // the qualifying dialog's red flag leaves it, ends the race.
    if (m_Unloaded)
        return;
    if (g_StartCancelled) {
        EndTheRace();
        return;
    }
    // A qualifying lap goes straight to the speed choice for its one car.
    if (g_QualifyingLapRun) {
        LoadSpeedFrame();
        if (IsCar(g_CurrentCar))
            ShowCarImage(g_CurrentCar, true);
    }
    // The pressed button is disabled so the race cannot be started twice.
    pressed->setEnabled(false);
    // The race is on: the start panel gives its place back to the race-control buttons.
    Form_Activate();
}

void frmTrack::cmdEndRace_Click()
{
    if (RaceTurnLoopRunning())
        return;
    // The main window's menus go back to their between-races state before the race ends.
    if (frmMain* m = MainWindow()) {
        for (QAction* a : {m->mnuTrackLoadTrackNew, m->mnuRaceSetup, m->mnuCarSetup, m->mnuFileLoadRace,
                           m->mnuFileLoadSavedRace, m->mnuFileSaveRace, m->mnuExitMode, m->mnuRaceLoadResultTables})
            a->setEnabled(true);
        for (QAction* a : {m->mnuRaceStartRace, m->mnuRaceQualifying, m->mnuRaceSave, m->mnuRaceSaveSnapshot,
                           m->mnuRaceEndRace, m->mnuRaceOptions, m->mnuRaceUndo})
            a->setEnabled(false);
    }
    // g_EndRaceRequested marks this as the player's end; resuming and loading are cleared.
    g_EndRaceRequested = true;
    g_ResumeRace = g_LoadingRace = false;
    EndTheRace();
}

void frmTrack::cmdAutoPilot_Click()
{
    if (RaceTurnLoopRunning() || !IsCar(g_CurrentCar))
        return;
    // Offline, the car becomes a computer car for the rest of the race.
    if (!g_OnlineGame)
        g_CarIsComputer[g_CurrentCar] = true;
    // The computer chooses now: nothing is offered to the player.
    for (int i = 0; i <= 12; ++i)
        SetSpeedLabel(i, kGrey, false);
    // Online the speed and the move go through the host's turn flow, as a chosen speed does.
    if (g_OnlineGame) {
        OnlineAutoPilot();
        return;
    }
    RaceSequence();
}

// Continue leaves the pit with speed 0, through the same path as a clicked speed.
void frmTrack::cmdPitContinue_Click() { NewSpeed_Click(0); }

void frmTrack::ShowPitPanel()
{
    const int16_t c = g_CurrentCar;
    // The panel's controls are put back at fixed twip positions each time it opens.
    cmdPitContinue->move(Px(3000), cmdPitContinue->y());
    Label15->move(Px(3000), Label15->y());
    lblPitDriver->move(Px(2640), lblPitDriver->y());
    theme::ShowCut(lblPitDriver, IsCar(c) ? g_DriverName[c] : QString());
    // The panel is the car's only control while it waits: the entrance it came through is not offered again.
    cmdEnterPit->hide();
    lblKeyP->hide();
    picInPit->setGeometry(0, 0, Px(7335), Px(2080));
    picInPit->show();
    picInPit->raise();
    RefreshDashboard();
    SetBusyPointer(false);
}

void frmTrack::OnlineDriveAI()
{
    HideDashboardCar();
    MoveComputerCar(g_CurrentCar);
    // The host walks the running order itself and never reaches the engine's next-car step.
    if (IsCar(g_CurrentCar) && g_CarStatus[g_CurrentCar] < 2)
        g_CarPrevSpeed[g_CurrentCar] = g_CarSpeed[g_CurrentCar];
}

void frmTrack::HideDashboardCar() { DashboardCar->hide(); }
void frmTrack::ShowDashboardCar() { DashboardCar->show(); }

void frmTrack::HighlightLeaderboard(int16_t position)
{
    // Only a person's car is marked; computer cars leave the board's colours alone.
    const int car = position >= 1 && position <= vdata::kMaxCars ? g_RunningOrder[position] : 0;
    if (!IsCar(car) || g_CarIsComputer[car])
        return;
    const int rows = fgLeaderBoardRS->rowCount();
    // Finished cars take the rows before the running cars, so the car's row is its position plus
    // g_FinishedCars. Its first three columns go blue, and the other rows' go black.
    for (int r = 1; r <= g_CarCount && r < rows; ++r) {
        for (int col = 0; col < std::min(3, fgLeaderBoardRS->columnCount()); ++col) {
            if (QTableWidgetItem* item = fgLeaderBoardRS->item(r, col))
                item->setForeground(r == position + g_FinishedCars ? kBlue : QColor(Qt::black));
        }
    }
}

void frmTrack::FlashTimer_Timer()
{
    const int16_t c = g_CurrentCar;
    // The tick after a speed was taken can find the next car current: the car that blinked is shown again,
    // or a blink caught in its dark moment would keep it off the track until its own move.
    const int16_t blinked = m_FlashCar;
    m_FlashCar = c;
    if (blinked != c && IsCar(blinked) && !g_CarInPit[blinked]) {
        const int16_t lane = g_CarLane[blinked], space = g_CarSpace[blinked];
        // Only a car still standing on its recorded cell is shown again.
        if (track::InTable(lane, space) && g_SpaceCar[lane][space] == blinked)
            ShowCarImage(blinked, true);
    }
    if (!IsCar(c))
        return;
    // A car in the pit stays hidden.
    if (g_CarInPit[c]) {
        ShowCarImage(c, false);
        return;
    }
    // On a qualifying lap the car is redrawn and kept visible, with no blink.
    if (g_QualifyingLapRun) {
        DrawCurrentCar();
        ShowCarImage(c, true);
        return;
    }
    ShowCarImage(c, g_FlashShown);
    g_FlashShown = !g_FlashShown;
    // After a tick that shows the car, the next comes in 1000 ms; after a tick that hides it, in
    // 200 ms. The car is seen for a second and dark for a fifth.
    FlashTimer->setInterval(g_FlashShown ? 200 : 1000);
    // Once the speed is checked, the blinking stops with the car shown.
    if (g_SpeedChecked) {
        FlashTimer->stop();
        ShowCarImage(c, true);
    }
}

// ---- cars on the track picture ----

void frmTrack::CentreOn(QWidget* image, int32_t xTwips, int32_t yTwips)
{
    // The coordinates given are the image's centre, in twips.
    image->move(Px(xTwips - image->width() * kTw / 2.0), Px(yTwips - image->height() * kTw / 2.0));
}

QPixmap frmTrack::CarPixmap(const QString& path, QSize size, int16_t car)
{
    // Cached by path and size. A missing file's placeholder is cached too, so each path and size
    // is read only once.
    const auto key = std::pair(path, std::pair(size.width(), size.height()));
    auto it = m_PictureCache.constFind(key);
    if (it != m_PictureCache.constEnd())
        return *it;
    QPixmap picture = platform::ReadPixmap(path);
    if (!picture.isNull()) {
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        // A car without its picture still races: it is drawn as a numbered plate, and the player told once.
        picture = MissingCarPicture(car, size);
        // The message comes once per window, however many pictures are missing.
        if (!m_PictureReported) {
            m_PictureReported = true;
            platform::MsgBox(FileErrorMessage(path), platform::vbOKOnly + platform::vbCritical, kVelmoraTitle);
        }
    }
    m_PictureCache.insert(key, picture);
    return picture;
}

void frmTrack::DrawCurrentCar() { ::DrawCurrentCar(); }

void frmTrack::DrawCarAtCell(int16_t car)
{
    if (!IsCar(car))
        return;
    // The next-computer-car prompt comes before the picture moves, with held-back drawing shown
    // first.
    if (PromptBeforeComputerMove(car)) {
        FlushPendingDrawing();
        ShowNextAICar();
    }
    const int lane = g_CarLane[car], space = g_CarSpace[car];
    // A lane and space outside the track tables leave the image where it is.
    if (!track::InTable(lane, space))
        return;
    QLabel* img = Car[car];
    // Most steps keep the car's facing: its picture is looked for only when the facing or the car's pictures change.
    auto& drawnFrom = m_CarCellPicture[car];
    if (!drawnFrom || drawnFrom->first != g_CarGraphic[car] || drawnFrom->second != g_SpaceCarAngle[lane][space]) {
        drawnFrom = {g_CarGraphic[car], g_SpaceCarAngle[lane][space]};
        m_CarPictureFile = g_CarGraphic[car] + g_SpaceCarAngle[lane][space].trimmed() + ".gif";
        // m_CarShown avoids setting again the pixmap that ShowCarPicture or an earlier step
        // already put there.
        if (m_CarShown[car] != m_CarPictureFile) {
            img->setPixmap(CarPixmap(m_CarPictureFile, img->size(), car));
            m_CarShown[car] = m_CarPictureFile;
        }
    }
    const QPoint at(Px(g_SpaceX[lane][space] - img->width() * kTw / 2.0), Px(g_SpaceY[lane][space] - img->height() * kTw / 2.0));
    // While drawing is held back, only each car's last position is kept, and FlushPendingDrawing
    // applies it.
    if (DeferDrawing()) {
        m_PendingMove[car] = at;
        m_MovesPending = true;
    } else {
        img->move(at);
        m_PendingMove[car].reset();
    }
    // A hide still waiting for this car is cancelled, since the car has been drawn again.
    m_PendingHide[car] = false;
    if (img->isHidden())
        img->show();
}

// Without a movement delay nobody sees the single steps of the computer's cars: the images go to where the cars
// stand, the highlights to their last line, and the leader board and the panel page shown to what they were last
// asked to show, when the window next shows itself (and before any dialog opens over it). A person's steps are
// always drawn at once.
bool frmTrack::DeferDrawing() const { return g_CarMoveDelay <= 0 && RaceTurnLoopRunning() && !m_DrawNow; }

void frmTrack::Present(std::function<void()>& pending, std::function<void()> show)
{
    // Only the latest pending call is kept. When drawing is immediate, any older pending call is
    // dropped.
    if (DeferDrawing()) {
        pending = std::move(show);
        return;
    }
    pending = nullptr;
    show();
}

void frmTrack::FlushPendingDrawing()
{
    // Each pending call is cleared before it runs, so a call queued again while it runs is kept.
    for (std::function<void()>* pending :
         {&m_PendingLeaderBoard, &m_PendingStandings, &m_PendingPitLane, &m_PendingCarSetup, &m_PendingLapHistory}) {
        if (*pending)
            std::exchange(*pending, nullptr)();
    }
    if (m_HighlightsScrollPending) {
        // Scrolling lays the whole list out again; once per showing keeps a long race from slowing down line by line.
        lstHighlights->scrollToBottom();
        m_HighlightsScrollPending = false;
    }
    if (!m_MovesPending)
        return;
    // Moves are applied before hides, so a car both moved and hidden ends up hidden.
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        if (m_PendingMove[car]) {
            Car[car]->move(*m_PendingMove[car]);
            m_PendingMove[car].reset();
        }
        if (m_PendingHide[car])
            ShowCarImage(car, false);
    }
    m_MovesPending = false;
}

void frmTrack::ShowCarPicture(int16_t car)
{
    // Only cars of status 1 and 2 are drawn beside the track, and none during a silent run.
    if (!IsCar(car) || !(g_CarStatus[car] == 1 || g_CarStatus[car] == 2) || g_SilentRun)
        return;
    const int s = g_CarSpace[car];
    if (s < 0 || s > vdata::kMaxSpaces)
        return;
    // la ends on the lowest of lanes 1 to 3 whose lane index is 1; lb climbs to lane 2 and then 3
    // while the lane index keeps rising.
    int la = 1;
    for (int lane : {3, 2, 1})
        if (g_SpaceLaneIndex[lane][s] == 1)
            la = lane;
    int lb = 1;
    if (g_SpaceLaneIndex[2][s] > g_SpaceLaneIndex[1][s]) {
        lb = 2;
        if (g_SpaceLaneIndex[3][s] > g_SpaceLaneIndex[2][s])
            lb = 3;
    }
    const int own = std::clamp<int>(g_CarLane[car], 0, vdata::kMaxLanes);
    int B = 0, N = 0;
    // On a space with MaxSpeed over 300 where the car's own lane has index 1, the car goes out
    // past la; otherwise past lb. N is the lane next to B on the side away from which the car is
    // placed.
    if (g_SpaceMaxSpeed[own][s] > 300 && g_SpaceLaneIndex[own][s] == 1) {
        B = la;
        N = la < lb ? la + 1 : la - 1;
    } else {
        B = lb;
        N = la < lb ? lb - 1 : lb + 1;
    }
    B = std::clamp(B, 0, static_cast<int>(vdata::kMaxLanes));
    N = std::clamp(N, 0, static_cast<int>(vdata::kMaxLanes));
    // B's point is reflected away from N: B at x 1000 and N at 1300 give 700, one lane spacing
    // beyond B.
    const int32_t X = 2 * g_SpaceX[B][s] - g_SpaceX[N][s];
    const int32_t Y = 2 * g_SpaceY[B][s] - g_SpaceY[N][s];
    g_CarPictureFile = g_CarGraphic[car] + g_SpaceCarAngle[own][s].trimmed() + ".gif";
    QLabel* img = Car[car];
    img->setPixmap(CarPixmap(g_CarPictureFile, img->size(), car));
    m_CarShown[car] = g_CarPictureFile;
    // The cell cache is cleared so DrawCarAtCell sets the car's picture again when it next draws
    // the car.
    m_CarCellPicture[car].reset();
    m_PendingMove[car].reset();
    CentreOn(img, X, Y);
    ShowCarImage(car, true);
}

void frmTrack::SetCarVisible(int16_t car, bool visible)
{
    if (car < 0 || car > vdata::kMaxCars)
        return;
    // A car taken off the track is often put back before anyone could see it gone (a crashed car is drawn
    // beside the track again at each of its turns): unwatched, it goes when the window next shows itself,
    // unless it has been shown again by then.
    if (!visible && DeferDrawing()) {
        if (!Car[car]->isHidden()) {
            m_PendingHide[car] = true;
            m_MovesPending = true;
        }
        return;
    }
    ShowCarImage(car, visible);
}

void frmTrack::ShowCarImage(int car, bool visible)
{
    // Showing or hiding now overrides any hide still pending.
    m_PendingHide[car] = false;
    Car[car]->setVisible(visible);
}

void frmTrack::ShowPodium() { ::ShowPodium(); }

void frmTrack::ShowPodiumFinishers()
{
    // No podium is shown in simulated or silent runs, or before any car finishes.
    if (g_SimulatedMove || g_SilentRun || g_FinishedCars <= 0) {
        picPodium->hide();
        return;
    }
    picPodium->move(Px(g_PodiumX), Px(g_PodiumY));
    for (QLabel* l : PodiumCar)
        l->hide();
    picPodium->show();
    picPodium->raise();
    // Up to the first three finishers are shown, each with its 0 picture in its podium place.
    for (int place = 1; place <= std::min<int>(3, g_FinishedCars); ++place) {
        const int car = g_FinishOrder[place];
        if (!IsCar(car))
            continue;
        g_CarPictureFile = g_CarGraphic[car] + "0.gif";
        QLabel* img = PodiumCar[place - 1];
        img->setPixmap(CarPixmap(g_CarPictureFile, img->size(), static_cast<int16_t>(car)));
        img->show();
    }
}

void frmTrack::HideTrackMarkers()
{
    shapeLeaderCircle->hide();
    shapeSelectedCircle->hide();
}

void frmTrack::ShowLeaderCircle(int16_t lane, int16_t space)
{
    if (!track::InTable(lane, space))
        return;
    // Moving, showing and raising the ring draws it and what it leaves; the rest of the track stays as it is.
    CentreOn(shapeLeaderCircle, g_SpaceX[lane][space], g_SpaceY[lane][space]);
    shapeLeaderCircle->show();
    shapeLeaderCircle->raise();
}

// ---- the rest of the view ----

void frmTrack::AddHighlightLine(const QString& line)
{
    g_Highlights << line;
    lstHighlights->AppendLine(line);
    // Each line goes both into g_Highlights, which the snapshot and the final standings read, and
    // into the list; the scroll waits while drawing is held back.
    if (DeferDrawing())
        m_HighlightsScrollPending = true;
    else
        lstHighlights->scrollToBottom();
}

void frmTrack::SetFastestLapCaption(const QString& caption) { theme::ShowCut(lblFastestLap, caption); }

void frmTrack::ShowRaceDialog(RaceDialog dialog)
{
    // Held-back drawing is shown before the dialog covers the window.
    FlushPendingDrawing();
    ShowRaceDialogWindow(dialog);
}

void frmTrack::ShowFinalStandings()
{
    // The last refresh came before the flag, with nobody left running: the captions behind the standings say
    // what they are.
    SetLapCaptions(LapCaption());
    FlushPendingDrawing();
    // Online the box waits until the line being handled is done: the race's last snapshot goes out first, and
    // the chat goes on while the box is open.
    if (g_OnlineGame && platform::IsLoaded<frmChatMain>()) {
        // QPointer lets the deferred call tell whether the window has gone by the time it runs.
        platform::Form<frmChatMain>().WhenIdle([view = QPointer<frmTrack>(this)] {
            if (view && !view->m_Unloaded)
                ShowFinalStandingsWindow(g_Highlights);
        });
        return;
    }
    ShowFinalStandingsWindow(g_Highlights);
}

void frmTrack::SetDashboardEnabled(bool enabled) { picDashboard->setEnabled(enabled); }

void frmTrack::SaveTurnFile() { SaveTIP(); }

void frmTrack::NextQualifyingSlot() { IncrementQualifyingCount(); }

void frmTrack::SetBlueFlagVisible(bool visible) { ImgBlueFlag->setVisible(visible); }

void frmTrack::MarkSpeedLabel(int16_t speed)
{
    // The speeds not chosen are dim, yet read on the dark grey.
    const QColor others = theme::Dimmed(kGrey, kDarkGrey);
    // The chosen speed is white and every other speed dimmed.
    for (int i = 0; i <= 12; ++i)
        SetTextColour(NewSpeed[i], 20 * i == speed ? kWhite : others);
}

void frmTrack::SetLapHistoryTabEnabled(bool enabled) { SetTabAvailable(4, enabled); }

void frmTrack::ShowWeatherPicture(int16_t value)
{
    for (QLabel* l : imgWeatherConditions)
        l->hide();
    // A value outside 0 to 12 shows the nearest picture; any track condition other than Wet shows
    // the dry picture.
    imgWeatherConditions[std::clamp<int>(value, 0, 12)]->show();
    imgTrackConditionsWET->setVisible(g_TrackCondition == "Wet");
    imgTrackConditionsDRY->setVisible(g_TrackCondition != "Wet");
}

void frmTrack::SetLapCaptions(const QString& caption)
{
    SetLapBox(caption);
    CurrentLap2->setText(caption);
}

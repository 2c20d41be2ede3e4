/*
 * The main window: it builds the menus, a start screen of four mode buttons above a child-window
 * area, and a status bar with mode, file, date and time panels. It runs start-up (window
 * placement, folders, settings, the agreement, the default result tables) and shutdown. It also
 * routes menu and button commands to the game's dialogs, keeping which menus are enabled in step
 * with the mode held in g_RaceMode. Commands hold a CommandScope, and when the outermost one ends,
 * MDIForm_Activate runs the pending season display or qualifying lap. StartMainWindow checks the
 * unload request that Form_Load leaves when the agreement is declined, and the first activation
 * unloads the window when the default result tables failed to load.
 */
#include "velmora/mainwindow/frmMain.h"

#include <QFileInfo>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/ElidedLabel.h"
#include "platform/UserSettings.h"
#include "velmora/raceview/RaceTableDialogs.h"
#include "velmora/tables/ResultTableFile.h"
#include "velmora/tables/modResultTables.h"
#include "platform/Forms.h"
#include "platform/FramePlacement.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/frmInRaceOptions.h"
#include "velmora/raceview/frmQualifyingSingleLap.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/seasondisplay/frmSeasonDisplay.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/mainwindow/StartScreenArt.h"
#include "velmora/setup/SetupDialogs.h"
#include "velmora/setup/modOptimumSetup.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/mainwindow/frmAbout.h"
#include "velmora/mainwindow/frmDocument.h"
#include "velmora/mainwindow/frmEULA.h"
#include "velmora/mainwindow/frmRaceOptions.h"
#include "velmora/mainwindow/frmSeasonModeSelect.h"
#include "velmora/common/Theme.h"
#include "velmora/common/modFileError.h"
#include "velmora/mainwindow/modSettings.h"

using platform::Form;
using platform::IsLoaded;
using platform::Unload;

namespace {

// The frame holds four buttons, each 1815 twips wide, at lefts 0, 2280, 4560 and 6840, so the last
// one ends at 6840 + 1815 = 8655, the frame's width.
constexpr int kFrameWidthTwips = 8655;

constexpr int kFrameHeightTwips = 2175;
constexpr int kButtonWidthTwips = 1815;
constexpr int kButtonHeightTwips = 2055;
constexpr int kButtonTopTwips = 120;
// The start picture is never laid out shorter than this, however short the window is.
constexpr int kMinPictureTwips = 500;
constexpr int kMinWindowWidthTwips = 5000;
// Taken off the window's height, along with the status bar, to give the picture's height.
constexpr int kWindowChromeTwips = 700;

int Px(double twips) { return platform::TwipsToPixels(twips); }

// Pixels converted to twips and capped at 32767, so a very large screen is stored as 32767 rather
// than wrapping when narrowed to 16 bits.
int16_t ToInt16Twips(int pixels) { return static_cast<int16_t>(std::min(pixels * platform::kTwipsPerPixel, 32767)); }

// The object name lets the action be found by its menu name.
QAction* Item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// The menu and its action both carry the name. The action is returned because hiding or disabling
// it affects the whole menu in the bar.
QAction* Level(QMenuBar* bar, const char* name, const QString& caption, QMenu** menuOut = nullptr)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    if (menuOut)
        *menuOut = menu;
    return menu->menuAction();
}

// The start screen: a picture box across the top of the client area.
class StartPicture : public QWidget {
public:
    // Tells Qt not to clear the background first, because paintEvent covers every pixel it is
    // asked for.
    explicit StartPicture(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        // A whole showing draws straight into the window: a second window-sized picture would only add its
        // allocation and a copy to the first showing. A copy is kept for the small repaints a mode button's
        // hover asks.
        if (m_cache.size() != size() && event->rect() == rect()) {
            PaintStartBackground(p, size());
            return;
        }
        // The cache is rebuilt only when the size has changed. After a resize, the first partial
        // repaint therefore draws the whole picture once and then copies from it.
        if (m_cache.size() != size())
            m_cache = DrawStartBackground(size());
        // Only the exposed rectangle is copied, taken from the same spot in the cached picture.
        p.drawPixmap(event->rect(), m_cache, event->rect());
    }

private:
    QPixmap m_cache;
};

// The start picture across the top of the client area at the height it is given, the child area in what is left.
// The picture follows the window and never sizes it: it asks for no room, so the window may be as short as its bars
// allow, and where the window is shorter than the picture the window cuts it. Showing or hiding the picture lays
// the two out again by itself.
class StartScreenLayout : public QLayout {
public:
    // Installing the layout on the parent makes it that widget's layout. The two widgets stay the
    // parent's children, and the layout owns only its items.
    StartScreenLayout(QWidget* parent, QWidget* picture, QWidget* area) : QLayout(parent), m_picture(picture)
    {
        setContentsMargins(0, 0, 0, 0);
        addWidget(picture);
        addWidget(area);
    }
    // Frees the layout items, not the widgets they wrap.
    ~StartScreenLayout() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    // Once laid out, the layout applies its current geometry again at once, so the new height
    // shows without waiting for the next layout pass.
    void SetPictureHeight(int pixels)
    {
        m_pictureHeight = pixels;
        if (geometry().isValid())
            setGeometry(geometry());
        else  // not laid out yet: the height holds until the first layout
            m_picture->resize(m_picture->width(), pixels);
    }

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return static_cast<int>(m_items.size()); }
    // QList::value gives nullptr past the end, which tells Qt's layout iteration to stop.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    QSize minimumSize() const override { return {0, 0}; }
    // Only the child area counts: leaving the picture out means the window's size never has to
    // make room for it.
    QSize sizeHint() const override
    {
        QSize hint(0, 0);
        for (QLayoutItem* item : m_items)
            if (item->widget() != m_picture && !item->isEmpty())
                hint = hint.expandedTo(item->sizeHint());
        return hint;
    }

    // The picture always takes the full width at its own height from the top. The area begins
    // below it, but never below the bottom: with an inside height of 300 and a picture of 500, top
    // is 300 and the area gets zero height. A hidden picture gives the area everything.
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        const QRect inside = contentsRect();
        // A hidden picture keeps up with the width too, so it is right the moment it shows again.
        m_picture->setGeometry(inside.x(), inside.y(), inside.width(), m_pictureHeight);
        const int top = m_picture->isHidden() ? 0 : std::min(m_pictureHeight, inside.height());
        for (QLayoutItem* item : m_items)
            if (item->widget() != m_picture)
                item->setGeometry(inside.adjusted(0, top, 0, 0));
    }

private:
    QWidget* m_picture;
    QList<QLayoutItem*> m_items;
    int m_pictureHeight = 0;
};

// Relies on the central widget's layout being the StartScreenLayout set up in BuildStartScreen.
StartScreenLayout& StartLayout(QWidget* central) { return *static_cast<StartScreenLayout*>(central->layout()); }

// Settings are filed under the application name that RunVelmora sets.
QString SettingsApplication() { return QCoreApplication::applicationName(); }

}  // namespace

// ---- helpers outside the window ----

std::optional<QString> CommonDialog::Show(bool save) const
{
    platform::FileDialogRequest r;
    r.save = save;
    r.title = title;
    r.filter = filter;
    // The dialog wants the extension without its dot: ".rac" becomes "rac".
    r.defaultExt = defaultExt.startsWith('.') ? defaultExt.mid(1) : defaultExt;
    r.initDir = initDir;
    return platform::Dialogs().FileDialog(r);
}

namespace {
// With no primary screen, a 1024 by 768 area at the origin stands in.
QRect WorkArea()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

// Reported in twips; SysInfo1_DisplayChanged turns them back into pixels with Px.
int SysInfo::WorkAreaLeft() const { return WorkArea().left() * platform::kTwipsPerPixel; }
int SysInfo::WorkAreaTop() const { return WorkArea().top() * platform::kTwipsPerPixel; }
int SysInfo::WorkAreaWidth() const { return WorkArea().width() * platform::kTwipsPerPixel; }
int SysInfo::WorkAreaHeight() const { return WorkArea().height() * platform::kTwipsPerPixel; }

// Four values in twips under the "Settings" section; LoadMainWindowSettings reads back the same
// keys.
void SaveMainWindowSettings(const MainWindowPosition& position)
{
    const QString app = SettingsApplication();
    platform::SaveSetting(app, "Settings", "MainLeft", QString::number(position.left));
    platform::SaveSetting(app, "Settings", "MainTop", QString::number(position.top));
    platform::SaveSetting(app, "Settings", "MainWidth", QString::number(position.width));
    platform::SaveSetting(app, "Settings", "MainHeight", QString::number(position.height));
}

// Only MainLeft decides whether a position was saved. Any other key that is missing reads as 0,
// because toInt of an empty string gives 0.
std::optional<MainWindowPosition> LoadMainWindowSettings()
{
    const QString app = SettingsApplication();
    if (platform::GetSetting(app, "Settings", "MainLeft").isEmpty())
        return std::nullopt;
    MainWindowPosition p;
    p.left = platform::GetSetting(app, "Settings", "MainLeft").toInt();
    p.top = platform::GetSetting(app, "Settings", "MainTop").toInt();
    p.width = platform::GetSetting(app, "Settings", "MainWidth").toInt();
    p.height = platform::GetSetting(app, "Settings", "MainHeight").toInt();
    return p;
}

// Discards the text.
void LogEvent(const QString& text) { Q_UNUSED(text); }

// ---- construction ----

frmMain::CommandScope::CommandScope(frmMain* w) : m_w(w) { ++m_w->m_CommandDepth; }

// The depth counter makes nested commands, such as a command that calls another, activate only
// once. The checks skip activation when the command unloaded the window or when it ran during
// Form_Load.
frmMain::CommandScope::~CommandScope()
{
    // A modal dialog closing gives the main window back the focus: its activate work runs once the
    // outermost command is done.
    if (--m_w->m_CommandDepth == 0 && IsLoaded<frmMain>() && &Form<frmMain>() == m_w && !m_w->m_InFormLoad)
        m_w->MDIForm_Activate();
}

int frmMain::Twips(int pixels) { return pixels * platform::kTwipsPerPixel; }

// Only dialog titles are set here; the filters and folders are filled in by Form_Load once the
// program folder is known.
frmMain::frmMain()
{
    setObjectName("frmMain");
    setWindowTitle("Velmora 2007 V1");
    // The program sets its icon for every window; a main window made on its own (in tests) draws its own.
    if (QApplication::windowIcon().isNull())
        setWindowIcon(VelmoraIcon());
    BuildMenus();
    BuildStartScreen();
    BuildStatusBar();
    cdLoadResultTables.title = "Select Result Table To Load";
    cdLoadSeason.title = "Select Season To Load";
    cdSaveSeason.title = "Save Season As";
    cdLoadTrack.title = "Select Track To Load";
    cdLoadRace.title = "Select Race Configuration To Load";
    cdSaveRace.title = "Save Race Configuration";
    cdSaveCurrentRace.title = "Save Current Race As";
    cdSaveRaceSnapshot.title = "Save Race Snapshot As";
    cdLoadSavedRace.title = "Select Race To Load";
    cdSaveBoxScore.title = "Select Destination for Box Score";
    // A track loaded by the game takes its recommended set-ups when the option is on.
    SetOptimumSetupHook(LoadOptimumSetup);
    // Follows the primary screen only: a change to its available area places a normal-state window
    // again.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { SysInfo1_DisplayChanged(); });
}

// Runs Terminate however the window goes, so the chat window is unloaded if an online game is on.
frmMain::~frmMain() { MDIForm_Terminate(); }

// Every click is routed through the on lambda to a member handler. Some items start hidden: the
// old track loader, season settings and exit, qualifying, and help with its contents.
void frmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* m = nullptr;
    mnuModeLevel = Level(bar, "mnuModeLevel", "&Mode", &m);
    mnuModeSeason = Item(m, "mnuModeSeason", "&Season");
    mnuModeSingleRace = Item(m, "mnuModeSingleRace", "Single &Race");
    mnuModePractice = Item(m, "mnuModePractice", "&Practice");
    mnuFileExit = Item(m, "mnuFileExit", "E&xit");
    for (QAction* a : {mnuModeSeason, mnuModeSingleRace, mnuModePractice})
        a->setCheckable(true);

    mnuTrackLevel = Level(bar, "mnuTrackLevel", "&Track", &m);
    mnuTrackLoadTrack = Item(m, "mnuTrackLoadTrack", "Load &Track - Old");
    mnuTrackLoadTrackNew = Item(m, "mnuTrackLoadTrackNew", "&Load Track");
    // Hidden, but its handler still runs from the new loader after a track is chosen.
    mnuTrackLoadTrack->setVisible(false);

    mnuSeasonLevel = Level(bar, "mnuSeasonLevel", "&Season", &m);
    mnuSeasonLoad = Item(m, "mnuSeasonLoad", "&Load Season");
    mnuSeasonSettings = Item(m, "mnuSeasonSettings", "&Season Settings");
    mnuSeasonNextRace = Item(m, "mnuSeasonNextRace", "&Next Race");
    mnuSeasonStandings = Item(m, "mnuSeasonStandings", "&Season Information");
    mnuSeasonCreate = Item(m, "mnuSeasonCreate", "&Create Season");
    mnuSeasonExit = Item(m, "mnuSeasonExit", "&Exit Season Mode");
    mnuSeasonExitCurrent = Item(m, "mnuSeasonExitCurrent", "Exit &Current Season");
    mnuSeasonSettings->setVisible(false);
    mnuSeasonExit->setVisible(false);

    mnuRaceLevel = Level(bar, "mnuRaceLevel", "&Race", &m);
    mnuRaceSetup = Item(m, "mnuRaceSetup", "Race Set&up");
    mnuRaceStartRace = Item(m, "mnuRaceStartRace", "&Start Race");
    mnuFileLoadSavedRace = Item(m, "mnuFileLoadSavedRace", "Load &Saved Race");
    mnuRaceSave = Item(m, "mnuRaceSave", "Save Current &Race");
    mnuRaceSaveSnapshot = Item(m, "mnuRaceSaveSnapshot", "Save S&napshot of Race");
    QMenu* config = m->addMenu("Race Configuration");
    config->setObjectName("mnuRaceConfigLevel");
    mnuRaceConfigLevel = config->menuAction();
    mnuRaceConfigLevel->setObjectName("mnuRaceConfigLevel");
    mnuFileLoadRace = Item(config, "mnuFileLoadRace", "Load Race &Configuration");
    mnuFileSaveRace = Item(config, "mnuFileSaveRace", "Save Race &Configuration");
    mnuRaceQualifying = Item(m, "mnuRaceQualifying", "&Qualifying");
    mnuRaceReset = Item(m, "mnuRaceReset", "&Reset Current Race");
    mnuRaceEndRace = Item(m, "mnuRaceEndRace", "&End Race");
    mnuRaceUndo = Item(m, "mnuRaceUndo", "&Undo Last Race Turn");
    mnuRaceOptions = Item(m, "mnuRaceOptions", "&In Race Options");
    mnuRaceLoadResultTables = Item(m, "mnuRaceLoadResultTables", "Modify Result Tables");
    mnuRaceQualifying->setVisible(false);
    mnuRaceQualifying->setEnabled(false);
    mnuRaceUndo->setEnabled(false);

    mnuCarLevel = Level(bar, "mnuCarLevel", "&Car", &m);
    mnuCarSetup = Item(m, "mnuCarSetup", "&Set Up");

    // An action placed straight on the bar, with no submenu, so a click runs the command at once.
    mnuGameSettings = bar->addAction("&Default Settings");
    mnuGameSettings->setObjectName("mnuGameSettings");

    mnuHelp = Level(bar, "mnuHelp", "&Help", &m);
    mnuHelpContents = Item(m, "mnuHelpContents", "&Contents");
    mnuHelpAbout = Item(m, "mnuHelpAbout", "&About ");
    mnuHelp->setVisible(false);
    mnuHelpContents->setVisible(false);

    mnuExitMode = bar->addAction("&Exit Race");
    mnuExitMode->setObjectName("mnuExitMode");

    mnuOnlineTesting = Level(bar, "mnuOnlineTesting", "Online Testing", &m);
    mnuOnlineMode = Item(m, "mnuOnlineMode", "Online Mode");
    mnuOnlineMode->setCheckable(true);
    mnuOnlineTestSelectCC = Item(m, "mnuOnlineTestSelectCC", "Select CC");
    mnuSaveTIP = Item(m, "mnuSaveTIP", "Save TIP");
    mnuLoadTIP = Item(m, "mnuLoadTIP", "Load TIP");
    mnuMainOpenChat = Item(m, "mnuMainOpenChat", "Open Chat Window");
    mnuOnlineRacing = Level(bar, "mnuOnlineRacing", "Online Racing", &m);
    mnuOnlineRacingHost = Item(m, "mnuOnlineRacingHost", "&Host Race");
    mnuOnlineRacingJoin = Item(m, "mnuOnlineRacingJoin", "&Join Race");

    auto on = [this](QAction* a, void (frmMain::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(mnuModeSeason, &frmMain::mnuModeSeason_Click);
    on(mnuModeSingleRace, &frmMain::mnuModeSingleRace_Click);
    on(mnuModePractice, &frmMain::mnuModePractice_Click);
    on(mnuFileExit, &frmMain::mnuFileExit_Click);
    on(mnuTrackLoadTrack, &frmMain::mnuTrackLoadTrack_Click);
    on(mnuTrackLoadTrackNew, &frmMain::mnuTrackLoadTrackNew_Click);
    on(mnuSeasonLoad, &frmMain::mnuSeasonLoad_Click);
    on(mnuSeasonCreate, &frmMain::mnuSeasonCreate_Click);
    on(mnuSeasonExit, &frmMain::mnuSeasonExit_Click);
    on(mnuSeasonNextRace, &frmMain::mnuSeasonNextRace_Click);
    on(mnuSeasonSettings, &frmMain::mnuSeasonSettings_Click);
    on(mnuSeasonStandings, &frmMain::mnuSeasonStandings_Click);
    on(mnuSeasonExitCurrent, &frmMain::mnuSeasonExitCurrent_Click);
    on(mnuRaceSetup, &frmMain::mnuRaceSetup_Click);
    on(mnuRaceStartRace, &frmMain::mnuRaceStartRace_Click);
    on(mnuFileLoadSavedRace, &frmMain::mnuFileLoadSavedRace_Click);
    on(mnuFileLoadRace, &frmMain::mnuFileLoadRace_Click);
    on(mnuFileSaveRace, &frmMain::mnuFileSaveRace_Click);
    on(mnuRaceSave, &frmMain::mnuRaceSave_Click);
    on(mnuRaceUndo, &frmMain::mnuRaceUndo_Click);
    on(mnuSaveTIP, &frmMain::mnuSaveTIP_Click);
    on(mnuRaceReset, &frmMain::mnuRaceReset_Click);
    on(mnuRaceEndRace, &frmMain::mnuRaceEndRace_Click);
    on(mnuRaceSaveSnapshot, &frmMain::mnuRaceSaveSnapshot_Click);
    on(mnuRaceOptions, &frmMain::mnuRaceOptions_Click);
    on(mnuRaceLoadResultTables, &frmMain::mnuRaceLoadResultTables_Click);
    on(mnuCarSetup, &frmMain::mnuCarSetup_Click);
    on(mnuGameSettings, &frmMain::mnuGameSettings_Click);
    on(mnuHelpAbout, &frmMain::mnuHelpAbout_Click);
    on(mnuHelpContents, &frmMain::mnuHelpContents_Click);
    on(mnuExitMode, &frmMain::mnuExitMode_Click);
    on(mnuMainOpenChat, &frmMain::mnuMainOpenChat_Click);
    on(mnuOnlineRacingHost, &frmMain::mnuOnlineRacingHost_Click);
    on(mnuOnlineRacingJoin, &frmMain::mnuOnlineRacingJoin_Click);
    on(mnuOnlineMode, &frmMain::mnuOnlineMode_Click);
    on(mnuOnlineTestSelectCC, &frmMain::mnuOnlineTestSelectCC_Click);
    on(mnuLoadTIP, &frmMain::mnuLoadTIP_Click);
}

// The buttons sit inside the frame, the frame inside the picture, and the picture and child area
// inside the central widget. All positions are given in twips and converted with Px.
void frmMain::BuildStartScreen()
{
    auto* central = new QWidget(this);
    central->setObjectName("MDIClient");

    PicMainBackground = new StartPicture(central);
    PicMainBackground->setObjectName("PicMainBackground");

    frameModeControl = new QFrame(PicMainBackground);
    frameModeControl->setObjectName("frameModeControl");
    frameModeControl->setFixedSize(Px(kFrameWidthTwips), Px(kFrameHeightTwips));

    const QSize face(Px(kButtonWidthTwips), Px(kButtonHeightTwips));
    auto button = [&](const char* name, ModeArt art, int leftTwips, const QString& tip) {
        auto* b = new QPushButton(frameModeControl);
        b->setObjectName(name);
        b->setGeometry(Px(leftTwips), Px(kButtonTopTwips), face.width(), face.height());
        // The face is drawn 6 pixels smaller than the button so the button's own border stays
        // visible around it.
        b->setIcon(QIcon(DrawModeButton(art, face - QSize(6, 6))));
        b->setIconSize(face - QSize(6, 6));
        b->setToolTip(tip);
        b->setCursor(Qt::PointingHandCursor);
        theme::SetRole(b, theme::TextRole::ModeButton);
        return b;
    };
    cmdSeasonMode = button("cmdSeasonMode", ModeArt::Season, 0, "Season");
    cmdSingleRaceMode = button("cmdSingleRaceMode", ModeArt::SingleRace, 2280, "Single Race");
    cmdPracticeMode = button("cmdPracticeMode", ModeArt::Practice, 4560, "Practice");
    cmdExitMode = button("cmdExitMode", ModeArt::Exit, 6840, "Exit");
    connect(cmdSeasonMode, &QPushButton::clicked, this, [this] { cmdSeasonMode_Click(); });
    connect(cmdSingleRaceMode, &QPushButton::clicked, this, [this] { cmdSingleRaceMode_Click(); });
    connect(cmdPracticeMode, &QPushButton::clicked, this, [this] { cmdPracticeMode_Click(); });
    connect(cmdExitMode, &QPushButton::clicked, this, [this] { cmdExitMode_Click(); });

    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName("mdiArea");
    mdiArea->setBackground(QColor(40, 70, 130));
    // The layout is kept by the central widget; StartLayout finds it again later.
    new StartScreenLayout(central, PicMainBackground, mdiArea);
    setCentralWidget(central);
}

// The panels are named Panel(1) to Panel(4). The first two sit on the left, and the second
// stretches to take the spare width; the date and time panels are permanent and sit on the right.
void frmMain::BuildStatusBar()
{
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName("sbStatusBar");
    setStatusBar(sbStatusBar);
    for (int i = 0; i < 4; ++i) {
        // The mode panel keeps at least its old width and grows for a long season name; it and the race file's
        // panel take what room the bar has, a long name cut, and never widen the window for it.
        QLabel* label = i == 0   ? new platform::ElidedLabel(sbStatusBar, 240)
                        : i == 1 ? new platform::ElidedLabel(sbStatusBar, 0, Qt::ElideMiddle)
                                 : new QLabel(sbStatusBar);
        label->setObjectName(QString("sbStatusBar.Panel(%1)").arg(i + 1));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(6, 0, 6, 0);
        m_Panels[i] = label;
    }
    sbStatusBar->addWidget(m_Panels[0]);
    sbStatusBar->addWidget(m_Panels[1], 1);
    sbStatusBar->addPermanentWidget(m_Panels[2]);
    sbStatusBar->addPermanentWidget(m_Panels[3]);
    // Ticks each second. The direct call fills the date and time panels without waiting for the
    // first tick.
    m_Clock = new QTimer(this);
    connect(m_Clock, &QTimer::timeout, this, [this] { RefreshClock(); });
    m_Clock->start(1000);
    RefreshClock();
}

// US formats: month and day without leading zeros, and a 12-hour time with AM or PM.
void frmMain::RefreshClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_Panels[2]->setText(platform::UsLocale().toString(now.date(), "M/d/yyyy"));
    m_Panels[3]->setText(platform::UsLocale().toString(now.time(), "h:mm AP"));
}

// ---- start-up and shutdown ----

void frmMain::Form_Load()
{
    // While this is set, commands run during loading do not trigger MDIForm_Activate from their
    // CommandScope.
    m_InFormLoad = true;
    mnuOnlineRacing->setVisible(false);
    mnuOnlineTesting->setVisible(false);

    g_GradDialogR1 = 28, g_GradDialogG1 = 56, g_GradDialogB1 = 121;
    g_GradDialogR2 = 161, g_GradDialogG2 = 197, g_GradDialogB2 = 236;
    g_GradTableR1 = 255, g_GradTableG1 = 220, g_GradTableB1 = 7;
    g_GradTableR2 = 255, g_GradTableG2 = 255, g_GradTableB2 = 153;
    g_GradRedR1 = 139, g_GradRedG1 = 0, g_GradRedB1 = 0, g_GradRedR2 = 255, g_GradRedG2 = 0, g_GradRedB2 = 0;
    g_GradGreenR1 = 0, g_GradGreenG1 = 153, g_GradGreenB1 = 51;
    g_GradGreenR2 = 102, g_GradGreenG2 = 255, g_GradGreenB2 = 102;
    g_GradStyle = 2;

    // Placed first in normal state, because SysInfo1_DisplayChanged does nothing for a maximised
    // window. This leaves a normal geometry to return to after the maximise.
    setWindowState(Qt::WindowNoState);
    SysInfo1_DisplayChanged();
    setWindowState(Qt::WindowMaximized);

    g_OnlineHost = false;
    g_PitReplenishment = 0;
    g_StartAllotment = 0;
    platform::Randomize();

    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    // The whole screen, not the work area, in twips and capped to fit 16 bits.
    g_ScreenWidth = ToInt16Twips(screen.width());
    g_ScreenHeight = ToInt16Twips(screen.height());

    g_AppFolder = platform::WithSlash(platform::ProgramFolder("VELMORA_HOME"));
    // The same folder without its trailing separator: "/games/Velmora/" becomes "/games/Velmora".
    m_AppPath = g_AppFolder.chopped(1);
    g_CarsFolder = g_AppFolder + "Cars/";
    g_CarFileFolder = g_AppFolder + "Cars/";
    g_TracksFolder = g_AppFolder + "Tracks/";
    g_CarGifsFolder = g_AppFolder + "CarGifs/";
    g_SeasonFolder = g_AppFolder + "Season/";
    // mkpath creates each missing folder and leaves existing ones alone.
    for (const char* sub : {"Cars", "Tracks", "Season", "Race Configurations", "Races In Progress", "Reports",
                            "Online Files"})
        QDir(g_AppFolder).mkpath(sub);

    mnuRaceReset->setVisible(false);
    mnuModeSeason->setChecked(false);
    mnuModeSingleRace->setChecked(true);
    mnuModePractice->setChecked(false);
    mnuGameSettings->setEnabled(true);
    // The panel reads Single Race, but g_RaceMode is "Disable" and the game menus stay disabled
    // until a mode is chosen.
    Panel(1)->setText("Mode: Single Race");
    g_RaceMode = "Disable";
    SetModeMenus("Disable");
    mnuCarLevel->setEnabled(true);
    mnuCarSetup->setEnabled(true);

    // Each dialog is rebuilt with the title set in the constructor, a "description|pattern"
    // filter, the default extension and the start folder.
    cdLoadResultTables = {cdLoadResultTables.title, "Result Table Files (*.rst)|*.rst", ".rst", m_AppPath};
    cdLoadSeason = {cdLoadSeason.title, "Season Files (*.sea)|*.sea", ".sea", g_AppFolder + "Season"};
    cdSaveSeason = {cdSaveSeason.title, "Season Files (*.sea)|*.sea", ".sea", g_AppFolder + "Season"};
    cdLoadTrack = {cdLoadTrack.title, "Track Definition Files (*.trk)|*.trk", ".trk", g_AppFolder + "Tracks"};
    cdLoadRace = {cdLoadRace.title, "Race Configuration Files (*.rac)|*.rac", ".rac",
                  g_AppFolder + "Race Configurations"};
    cdSaveRace = {cdSaveRace.title, cdLoadRace.filter, ".rac", g_AppFolder + "Race Configurations"};
    cdSaveCurrentRace = {cdSaveCurrentRace.title, "Race In Progress Files (*.rip)|*.rip", ".rip",
                         g_AppFolder + "Races In Progress"};
    cdSaveRaceSnapshot = {cdSaveRaceSnapshot.title, "HTML File (*.html)|*.html", ".html", g_AppFolder + "Reports"};
    cdLoadSavedRace = {cdLoadSavedRace.title, cdSaveCurrentRace.filter, ".rip", g_AppFolder + "Races In Progress"};

    g_ShowCarTemplate = false;
    g_LoadingRace = false;
    g_ResumeRace = false;
    g_QualifyingMethod = "Start Speed";
    mnuFileSaveRace->setEnabled(false);

    // A missing or short settings file leaves these values, so nothing written back is empty or zero.
    ApplyBuiltInSettings();
    g_EulaAccepted = false;
    // A settings file that exists but could not be read is left as it is: rewriting it from what was read
    // would lose the player's later settings for good. The failure is told again at each start until
    // the player saves the settings.
    const bool keepSettingsFile = !LoadSettings() && QFileInfo::exists(SettingsFilePath());

    if (!g_EulaAccepted) {
        g_EulaDeclined = false;
        frmEULA& eula = Form<frmEULA>();
        platform::Dialogs().RunModal(eula);
        Unload<frmEULA>();
        if (g_EulaDeclined) {
            // The caller unloads the window: it is still being created here.
            m_UnloadPending = true;
            m_InFormLoad = false;
            return;
        }
    }
    // Reached only when the agreement was accepted, now or in an earlier session.
    g_EulaAccepted = true;
    // Writes the settings file from the values now held, unless an unreadable file must be kept.
    if (!keepSettingsFile)
        SaveSettingsFile();

    // Failures of the settings were reported already and start-up goes on with what it has; only the
    // default result tables decide whether the program can run.
    g_LoadError = false;
    // g_FilePath is the input to LoadResultTableFile and g_LoadError its result. The result is
    // kept so that the first activation can end the program.
    g_FilePath = g_DefaultResultTable;
    LoadResultTableFile();
    m_StartupFailed = g_LoadError;

    HtmlFontCell();
    mnuOnlineMode->setChecked(false);
    g_OnlineGame = false;
    mnuSaveTIP->setVisible(false);
    mnuLoadTIP->setVisible(false);
    mnuOnlineTestSelectCC->setVisible(false);
    m_InFormLoad = false;
}

// The saved work area in twips goes back to pixels, and the frame is placed inside it.
void frmMain::SysInfo1_DisplayChanged()
{
    // A maximised or minimised window follows the desktop by itself.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    platform::PlaceFrameIn(*this, QRect(Px(SysInfo1.WorkAreaLeft()), Px(SysInfo1.WorkAreaTop()),
                                        Px(SysInfo1.WorkAreaWidth()), Px(SysInfo1.WorkAreaHeight())));
}

// In twips, a window 9000 high with a 300-high status bar gives a picture of 9000 − 300 − 700 =
// 8000. The frame's top is (8000 − 2175) / 4 = 1456.25, and in a 12000-wide area its left is
// (12000 − 8655) / 2 = 1672.5.
void frmMain::ApplyStartScreenLayout()
{
    const float h = static_cast<float>(Twips(height()) - Twips(sbStatusBar->height()) - kWindowChromeTwips);
    const int picturePixels = Px(std::max(h, static_cast<float>(kMinPictureTwips)));
    StartLayout(centralWidget()).SetPictureHeight(picturePixels);
    const float picH = static_cast<float>(Twips(picturePixels));
    // The start screen spans the window's inside whenever it shows, and the buttons centre for that width even
    // while it is hidden: a resize meanwhile must not leave them off centre when it shows again.
    const float picW = static_cast<float>(Twips(centralWidget()->contentsRect().width()));
    const float top = (picH - kFrameHeightTwips) / 4;
    const float left = (picW - kFrameWidthTwips) / 2;
    frameModeControl->move(Px(left), Px(top));
}

// Skipped while minimised. A window narrower than 5000 twips is widened to one pixel past that
// width before the start screen is laid out.
void frmMain::MDIForm_Resize()
{
    if (windowState() & Qt::WindowMinimized)
        return;
    if (Twips(width()) < kMinWindowWidthTwips)
        resize(Px(kMinWindowWidthTwips) + 1, height());
    ApplyStartScreenLayout();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The picture box takes the width the layout gives it; place the frame after that.
    if (QLayout* l = centralWidget()->layout())
        l->activate();
    MDIForm_Resize();
}

// A close of the loaded main window is ignored and turned into Unload<frmMain>() instead. Any
// other frmMain instance closes in the usual way.
void frmMain::closeEvent(QCloseEvent* event)
{
    if (IsLoaded<frmMain>() && &Form<frmMain>() == this) {
        event->ignore();
        Unload<frmMain>();
        return;
    }
    QMainWindow::closeEvent(event);
}

// The cancel value is not consulted. Other visible top-level windows are closed, and then the
// event loop is told to quit.
void frmMain::Form_Unload()
{
    int16_t cancel = 0;
    MDIForm_Unload(cancel);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    QCoreApplication::quit();
}

void frmMain::MDIForm_Unload(int16_t& cancel)
{
    Q_UNUSED(cancel);
    if (g_OnlineGame)
        UnloadChatMain();
    // A minimised window's frame is not stored, so the last normal or maximised position is what
    // the next start finds.
    if (!(windowState() & Qt::WindowMinimized)) {
        const QRect g = frameGeometry();
        SaveMainWindowSettings({Twips(g.left()), Twips(g.top()), Twips(g.width()), Twips(g.height())});
    }
    // Makes the program folder the current folder again when its path is known.
    if (!m_AppPath.isEmpty())
        QDir::setCurrent(m_AppPath);
}

void frmMain::MDIForm_Terminate()
{
    if (g_OnlineGame)
        UnloadChatMain();
    g_OnlineGame = false;
}

void frmMain::mnuFileExit_Click() { Unload<frmMain>(); }
void frmMain::ExitGame() { Unload<frmMain>(); }

// Returns null when Form_Load asked for an unload after a declined agreement, or when the first
// activation unloaded the window after the default result tables failed.
frmMain* StartMainWindow()
{
    frmMain& w = Form<frmMain>();
    if (w.UnloadPending()) {
        Unload<frmMain>();
        return nullptr;
    }
    w.showMaximized();
    w.MDIForm_Activate();
    // MDIForm_Activate may have unloaded the window, so its state is checked again here.
    return IsLoaded<frmMain>() ? &w : nullptr;
}

// ---- modes and menus ----

void frmMain::SetModeMenus(const QString& mode)
{
    // An unknown mode string changes nothing but hiding the Track and Mode menus. "Disable" leaves
    // every caption as it is and disables every listed item except the Mode menu itself.
    mnuTrackLevel->setVisible(false);
    auto set = [](std::initializer_list<QAction*> actions, bool enabled) {
        for (QAction* a : actions)
            a->setEnabled(enabled);
    };
    const bool single = mode == "Single", season = mode == "Season", practice = mode == "Practice";
    if (mode == "Disable" || single || season || practice) {
        if (single || season) {
            mnuRaceStartRace->setText("Start Race");
            mnuRaceLevel->setText("Race");
            mnuRaceSetup->setText("Race Setup");
            if (single)
                mnuExitMode->setText("Exit Single Race Mode");
        } else if (practice) {
            mnuRaceStartRace->setText("Begin Practice");
            mnuRaceSetup->setText("Practice Setup");
            mnuRaceLevel->setText("Practice");
            mnuExitMode->setText("Exit Practice Mode");
        }
        const bool any = single || season || practice;
        mnuModeLevel->setEnabled(true);
        set({mnuModeSeason, mnuModePractice, mnuModeSingleRace}, any);
        set({mnuTrackLevel}, single || practice);
        if (!single && !practice)
            set({mnuTrackLoadTrack}, false);
        set({mnuTrackLoadTrackNew}, single || practice);
        set({mnuSeasonLevel, mnuSeasonLoad, mnuSeasonCreate}, season);
        set({mnuSeasonSettings, mnuSeasonNextRace, mnuSeasonStandings}, false);
        set({mnuSeasonExit, mnuSeasonExitCurrent}, season);
        // Only a real mode refreshes this caption; "Disable" leaves it as it was.
        if (any)
            mnuSeasonNextRace->setText(g_SeasonRaceInProgress ? "Resume Race" : "Next Race");
        set({mnuRaceLevel, mnuRaceSetup}, single || practice);
        set({mnuRaceStartRace}, false);
        set({mnuFileLoadSavedRace}, single);
        set({mnuRaceSave, mnuRaceSaveSnapshot}, false);
        set({mnuRaceConfigLevel, mnuFileLoadRace}, single);
        set({mnuFileSaveRace, mnuRaceQualifying, mnuRaceReset, mnuRaceEndRace, mnuRaceOptions}, false);
        set({mnuExitMode}, any);
        set({mnuRaceUndo}, false);
        set({mnuRaceLoadResultTables}, single);
        set({mnuCarLevel}, single || practice);
        set({mnuCarSetup}, any);
        // Practice always runs 50 laps, whatever the saved lap setting is.
        if (practice)
            g_RaceLaps = 50;
    }
    // Hidden for every mode string.
    mnuModeLevel->setVisible(false);
}

// The numeric answer is stored as text in g_MsgAnswer. Only Yes runs the season exit and returns
// true.
bool frmMain::ConfirmLeaveSeason(const QString& prompt)
{
    const int answer = platform::MsgBox(prompt, platform::vbYesNo, "Change Game Mode");
    g_MsgAnswer = QString::number(answer);
    if (answer != platform::vbYes)
        return false;
    mnuSeasonExit_Click();
    return true;
}

void frmMain::mnuModePractice_Click()
{
    CommandScope scope(this);
    // Choosing Practice again does nothing, while Single Race applies its settings again each
    // time.
    if (g_RaceMode == "Practice")
        return;
    // Asks only when the Season menu is enabled; otherwise the mode changes without a question.
    if (g_RaceMode == "Season" && mnuSeasonLevel->isEnabled() &&
        !ConfirmLeaveSeason("Do you want to exit Season Mode ?"))
        return;
    // The season's options end with the season, as leaving for a single race ends them.
    g_LockCars = false;
    g_AccumulateDamage = false;
    g_RaceLaps = 50;
    g_RaceLapsSetting = 50;
    mnuModeSeason->setChecked(false);
    mnuModeSingleRace->setChecked(false);
    mnuModePractice->setChecked(true);
    if (IsTrackWindowVisible())
        UnloadTrackWindow();
    Panel(1)->setText("Practice Mode");
    g_RaceMode = "Practice";
    SetModeMenus("Practice");
}

void frmMain::mnuModeSingleRace_Click()
{
    CommandScope scope(this);
    if (g_RaceMode == "Season" && mnuSeasonLevel->isEnabled() &&
        !ConfirmLeaveSeason("Do you want to exit Season Mode ?"))
        return;
    // Takes the saved lap count back, undoing Practice's fixed 50.
    g_RaceLaps = g_RaceLapsSetting;
    g_LockCars = false;
    g_AccumulateDamage = false;
    if (IsTrackWindowVisible())
        UnloadTrackWindow();
    mnuModeSeason->setChecked(false);
    mnuModeSingleRace->setChecked(true);
    mnuModePractice->setChecked(false);
    Panel(1)->setText("Single Race Mode");
    g_RaceMode = "Single";
    SetModeMenus("Single");
    mnuCarLevel->setEnabled(true);
}

void frmMain::mnuModeSeason_Click()
{
    CommandScope scope(this);
    // Asks only when Next Race is enabled, and names the season from the mode panel, for example
    // "Do you want to exit Season Mode: No Season Loaded ?".
    if (g_RaceMode == "Season" && mnuSeasonNextRace->isEnabled() &&
        !ConfirmLeaveSeason("Do you want to exit " + Panel(1)->text() + " ?"))
        return;
    mnuModeSeason->setChecked(true);
    mnuModeSingleRace->setChecked(false);
    mnuModePractice->setChecked(false);
    for (QAction* a : {mnuSeasonLoad, mnuSeasonCreate, mnuSeasonNextRace, mnuSeasonStandings, mnuSeasonSettings,
                       mnuSeasonExit, mnuSeasonExitCurrent})
        a->setEnabled(false);
    Panel(1)->setText("Season Mode: No Season Loaded");
    g_RaceMode = "Season";
    SetModeMenus("Season");
    // The chooser leaves its answer in g_DialogChoice; "Load Season" and "New Season" go on to
    // their commands, and anything else leaves season mode with no season loaded.
    frmSeasonModeSelect& choice = Form<frmSeasonModeSelect>();
    platform::Dialogs().RunModal(choice);
    Unload<frmSeasonModeSelect>();
    if (g_DialogChoice == "Load Season")
        mnuSeasonLoad_Click();
    else if (g_DialogChoice == "New Season")
        mnuSeasonCreate_Click();
}

// Shows the start picture again, clears the mode panel, and disables the given menu and the exit
// command.
void frmMain::BackToStartScreen(QAction* levelToDisable)
{
    PicMainBackground->setVisible(true);
    Panel(1)->setText(" ");
    mnuGameSettings->setEnabled(true);
    levelToDisable->setEnabled(false);
    mnuExitMode->setEnabled(false);
    mnuCarLevel->setEnabled(true);
}

// Hides the start screen, switches mode, then opens race setup. When setup ends with "Cancel", or
// with a failed "Load Race" or "Load Config", the start screen comes back. A successful "Load
// Race" keeps the exit command disabled.
void frmMain::StartRaceMode(void (frmMain::*modeCommand)(), const QString& exitCaption)
{
    CommandScope scope(this);
    PicMainBackground->setVisible(false);
    mnuGameSettings->setEnabled(false);
    g_DialogChoice.clear();  // only a choice made below counts
    (this->*modeCommand)();
    mnuRaceSetup_Click();
    mnuExitMode->setText(exitCaption);
    mnuExitMode->setEnabled(true);
    if (g_DialogChoice == "Load Race")
        mnuExitMode->setEnabled(false);
    // A saved race or configuration that could not be loaded leaves nothing to play: the player is back where
    // the button was pressed, as after Cancel.
    const bool loadRefused = g_LoadError && (g_DialogChoice == "Load Race" || g_DialogChoice == "Load Config");
    if (g_DialogChoice == "Cancel" || loadRefused)
        BackToStartScreen(mnuRaceLevel);
}

void frmMain::cmdPracticeMode_Click() { StartRaceMode(&frmMain::mnuModePractice_Click, "Exit Practice Mode"); }

void frmMain::cmdSingleRaceMode_Click()
{
    StartRaceMode(&frmMain::mnuModeSingleRace_Click, "Exit Single Race Mode");
}

void frmMain::cmdSeasonMode_Click()
{
    CommandScope scope(this);
    PicMainBackground->setVisible(false);
    mnuGameSettings->setEnabled(false);
    g_DialogChoice.clear();
    mnuModeSeason_Click();
    mnuExitMode->setText("Exit Season Mode");
    // Returns to the start screen only when the chooser was cancelled and no season enabled the
    // Season menu.
    if (g_DialogChoice == "Cancel" && !mnuSeasonLevel->isEnabled())
        BackToStartScreen(mnuSeasonLevel);
}

void frmMain::cmdExitMode_Click() { mnuFileExit_Click(); }

// Applying the current mode first refreshes its captions before "Disable" turns everything off.
// g_RaceMode keeps its value.
void frmMain::mnuExitMode_Click()
{
    if (IsTrackWindowVisible())
        UnloadTrackWindow();
    SetModeMenus(g_RaceMode);
    SetModeMenus("Disable");
    PicMainBackground->setVisible(true);
    Panel(1)->setText(" ");
    Panel(2)->setText(" ");  // the race of the file it named is off the screen, as after End Race
    mnuGameSettings->setEnabled(true);
    mnuRaceLevel->setEnabled(false);
    mnuSeasonLevel->setEnabled(false);
    mnuCarLevel->setEnabled(true);
    mnuCarSetup->setEnabled(true);
    mnuExitMode->setEnabled(false);
}

// The first activation after a failed start-up unloads the window. Any later load error is
// cleared, because the command that met it reported it. Season mode then shows the pending season
// display, which may go straight on to the next race, and either mode shows a pending qualifying
// lap.
void frmMain::MDIForm_Activate()
{
    if (g_LoadError) {
        if (!m_Activated && m_StartupFailed) {
            // The default result tables could not be loaded: the game cannot run without them.
            Unload<frmMain>();
            return;
        }
        // A later failure was reported by the command that met it; the program goes on.
        g_LoadError = false;
    }
    m_Activated = true;
    ++m_CommandDepth;  // dialogs shown here do not activate the window again
    // While a season has a next race, the start picture stays hidden.
    if (mnuSeasonNextRace->isEnabled())
        PicMainBackground->setVisible(false);
    if (g_RaceMode == "Season") {
        if (g_ShowSeasonDisplay) {
            ShowSeasonDisplay();
            if (g_NextRaceRequested)
                mnuSeasonNextRace_Click();
        }
        mnuSeasonNextRace->setText(g_SeasonRaceInProgress ? "Resume Race" : "Next Race");
        if (g_ShowQualifyingLap)
            ShowQualifyingSingleLap();
    }
    if (g_RaceMode == "Single" && g_ShowQualifyingLap)
        ShowQualifyingSingleLap();
    // The season display is shown at most once per request.
    g_ShowSeasonDisplay = false;
    --m_CommandDepth;
    // Lays the start screen out again, because the steps above may have shown or hidden the
    // picture.
    ApplyStartScreenLayout();
}

// ---- commands ----

void frmMain::mnuCarSetup_Click()
{
    CommandScope scope(this);
    // The car setup opens on car 0.
    g_CarSetupStartCar = 0;
    ShowCarSetup();
}

void frmMain::mnuGameSettings_Click()
{
    CommandScope scope(this);
    frmRaceOptions& dialog = Form<frmRaceOptions>();
    platform::Dialogs().RunModal(dialog);
    Unload<frmRaceOptions>();
    // Whatever the dialog wrote, or the unchanged file after Cancel, is what holds now.
    LoadSettings();
}

void frmMain::mnuTrackLoadTrackNew_Click()
{
    CommandScope scope(this);
    ShowTrackLoad();
    // The chooser leaves "CANCEL.LOAD" in g_SelectedTrackFile when cancelled; any other value goes
    // on to load that track.
    if (g_SelectedTrackFile != "CANCEL.LOAD")
        mnuTrackLoadTrack_Click();
}

void frmMain::mnuRaceLoadResultTables_Click()
{
    CommandScope scope(this);
    ShowResultTableSetup();
}

void frmMain::mnuRaceOptions_Click()
{
    CommandScope scope(this);
    ShowInRaceOptions();
}

void frmMain::mnuHelpAbout_Click()
{
    CommandScope scope(this);
    frmAbout& about = Form<frmAbout>();
    // Adding the Dialog flag keeps the box a separate window owned by the main window; setParent
    // without it would embed the box as a child widget.
    about.setParent(this, about.windowFlags() | Qt::Dialog);
    platform::Dialogs().RunModal(about);
    Unload<frmAbout>();
}

// Help contents does nothing.
void frmMain::mnuHelpContents_Click() {}

// Numbers keep rising and are never reused. WA_DeleteOnClose frees the child window when it is
// closed.
void frmMain::NewDocumentWindow()
{
    ++m_DocumentCount;
    auto* doc = new frmDocument();
    doc->setWindowTitle("Document " + QString::number(m_DocumentCount));
    mdiArea->addSubWindow(doc)->setAttribute(Qt::WA_DeleteOnClose);
    doc->show();
}

void frmMain::OpenNewDocument() { NewDocumentWindow(); }

void frmMain::ArrangeWindowsIcons()
{
    // Minimised children are lined up by the area itself; tiling puts the rest in order.
    for (QMdiSubWindow* w : mdiArea->subWindowList())
        if (w->isMinimized())
            w->showMinimized();
}

void frmMain::ArrangeWindowsTileVertical() { mdiArea->tileSubWindows(); }

// The viewport's height is split evenly and any pixels left over stay at the bottom: a height of
// 700 for 3 windows gives 233 each at 0, 233 and 466. showNormal first lets a maximised or
// minimised child take its new geometry.
void frmMain::ArrangeWindowsTileHorizontal()
{
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    const int h = mdiArea->viewport()->height() / static_cast<int>(windows.size());
    int y = 0;
    for (QMdiSubWindow* w : windows) {
        w->showNormal();
        w->setGeometry(0, y, mdiArea->viewport()->width(), h);
        y += h;
    }
}

void frmMain::ArrangeWindowsCascade() { mdiArea->cascadeSubWindows(); }

// A computer car rolls on the chance table, and a human player is shown the table.
void frmMain::ShowResultTableDialog1()
{
    CommandScope scope(this);
    if (g_CarIsComputer[g_CurrentCar])
        RollChanceTable();
    else
        ShowChanceTable();
}

namespace {
// The excess is handed over through g_CornerExcess before the table opens. Dialogs 2 to 5 pass 20,
// 40, 60 and 80.
void ShowCornering(int16_t excess)
{
    g_CornerExcess = excess;
    ShowCorneringTable();
}
}  // namespace

void frmMain::ShowResultTableDialog2() { CommandScope scope(this); ShowCornering(20); }
void frmMain::ShowResultTableDialog3() { CommandScope scope(this); ShowCornering(40); }
void frmMain::ShowResultTableDialog4() { CommandScope scope(this); ShowCornering(60); }
void frmMain::ShowResultTableDialog5() { CommandScope scope(this); ShowCornering(80); }

// Test brakes: a computer car rolls on the table, and a human player is shown it.
void frmMain::ShowResultTableDialog6()
{
    CommandScope scope(this);
    if (g_CarIsComputer[g_CurrentCar])
        RollTestBrakesTable();
    else
        ShowTestBrakes();
}

// Each weather command holds a CommandScope like the other commands, so activation runs after the
// dialog closes.
void frmMain::ShowWeatherStartTable() { CommandScope scope(this); ShowWeatherTableStart(); }
void frmMain::ShowWeatherTable() { CommandScope scope(this); ShowWeatherTableDialog(); }
void frmMain::ShowWeatherSetup() { CommandScope scope(this); ShowWeatherSetupDialog(); }

// The network window's share of an online race: the snapshots that hand the move from machine to machine,
// and the host's control of each cycle of turns.
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <set>

#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/TcpSocket.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/RaceGrid.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/TurnAdvance.h"
#include "velmora/engine/modAISpeedPlan.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/Snapshot.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/racefiles/RaceRecords.h"
#include "velmora/raceview/LapHistory.h"
#include "velmora/raceview/frmTrack.h"

using namespace online;

namespace {

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

frmTrack* Track() { return IsTrackWindowLoaded() ? &platform::Form<frmTrack>() : nullptr; }
frmMain* Main() { return platform::IsLoaded<frmMain>() ? &platform::Form<frmMain>() : nullptr; }

// The host runs the rules only while it is in an online race.
bool HostRunsRace() { return g_OnlineHost && g_OnlineGame && !g_RaceOver; }

bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return ca.isEmpty() || cb.isEmpty() ? a == b : ca == cb;
}

// A human car whose speed the host need not wait for: out of the race, or past the flag.
bool SpeedNotAwaited(int car)
{
    return g_CarIsComputer[car] || g_CarSpeedReceived[car] || g_CarOutOfRace[car] || g_CarLap[car] > g_RaceLaps;
}

// A computer car's move on the host is the race's own computer move, so its turn counts as it does offline.
void OnlineDriveAI(int16_t car)
{
    g_CurrentCar = car;
    if (IsTrackWindowLoaded())
        platform::Form<frmTrack>().OnlineDriveAI();
    else
        MoveComputerCar(car);
}

// The lines a sender queues: to every client from the host, to the host from a client.
template <class Window>
void Route(Window& w, bool hosting, const QStringList& lines)
{
    for (const QString& line : lines) {
        if (hosting)
            w.SendToAll(line, false);
        else
            w.SendToServer(line);
    }
    if (lines.size() >= 2)
        g_OnlineSendBuffer = lines[lines.size() - 2].mid(lines[lines.size() - 2].indexOf(']') + 1);
}

}  // namespace

// ---- what a snapshot can hold ----

namespace {

// A value is at most 24 characters: a number of 16 bits takes 6, one of 32 bits 11, a Boolean 5, a double of
// 17 digits with its sign, point and exponent 24.
constexpr int kValueChars = 24;
constexpr int ValuesChars(int values) { return values * (kValueChars + 1); }
// A path as this machine can name a file: the race's track, a car's picture.
constexpr int kPathChars = 4096;
// A driver's and a team's name are bounded as in the race files (as a player types them), and so is a highlight,
// which names two drivers, and the most highlights a race posts (RaceBounds.h).
constexpr int kNameChars = kMaxNameLength;
constexpr int kHighlightChars = racefiles::kMaxHighlightLength;
constexpr int kMaxHighlights = racefiles::kMaxHighlightLines;

constexpr TurnBlockLetterBound LetterBound(char letter)
{
    const int cars = vdata::kMaxCars;
    switch (letter) {
    case 0: return {1, ValuesChars(2)};
    case 'A': return {1, kPathChars + ValuesChars(17)};
    case 'B': return {cars, kPathChars + 2 * kNameChars + ValuesChars(36)};
    case 'C': return {cars, ValuesChars(25)};
    case 'H': return {cars, ValuesChars(2)};
    case 'I': return {1, ValuesChars(5)};
    case 'P': return {11, ValuesChars(cars)};
    case 'Q': return {kMaxHighlights, kHighlightChars};
    default:
        // D to G: a line per lap of the lap range, laps 0 to 100; J to O: one line of every car's value.
        return {letter <= 'G' ? vdata::kMaxLaps + 1 : 1, ValuesChars(cars)};
    }
}

// The characters of a block whose every section is at its bound, its highlights or the rest: each line with its
// tag ("[TIPQ]", or "[TEPLaps]" for the lap range) and its line end, and the start and end tags.
constexpr qsizetype BlockCharsAtBounds(bool highlights)
{
    const auto lines = [](char letter, int tagChars) {
        const TurnBlockLetterBound b = LetterBound(letter);
        return qsizetype(b.lines) * (b.lineChars + tagChars + 2);
    };
    if (highlights)
        return lines('Q', 6);
    qsizetype chars = 2 * (sizeof "[STARTTEP]" + 1) + lines(0, 9);
    for (char letter = 'A'; letter < 'Q'; ++letter)
        chars += lines(letter, 6);
    return chars;
}
static_assert(BlockCharsAtBounds(false) <= kMaxTurnBlockStateChars);
static_assert(BlockCharsAtBounds(false) + BlockCharsAtBounds(true) <= kMaxTurnBlockBytes);

}  // namespace

TurnBlockLetterBound online::TurnBlockBound(QChar letter) { return LetterBound(letter.toLatin1()); }

// ---- sending ----

void frmChatMain::Send_Winsock_TIP()
{
    View().SetDashboardEnabled(false);
    if (g_OnlineHost)
        View().SetDashboardEnabled(true);
    Route(*this, m_Hosting, TurnSnapshotLines());
}

void frmChatMain::Send_Winsock_TEP()
{
    View().SetDashboardEnabled(false);
    if (g_OnlineHost)
        View().SetDashboardEnabled(true);
    Route(*this, m_Hosting, EndOfCycleLines(g_OnlineLocalCar));
}

void frmChatMain::cmdSendTip_Click() { Send_Winsock_TIP(); }

void frmChatMain::ClearDraw()
{
    if (m_Hosting)
        SendToAll("[Clear Draw]", false);
    else
        SendToServer("[Clear Draw]");
}

// ---- receiving ----

void frmChatMain::ReceiveTurnBlockLine(const QString& tag, const QString& params, int index)
{
    const bool fromClient = m_Hosting && index >= 1;
    const bool fromHost = !m_Hosting && index < 0;
    if (tag == "[STARTTIP]" || tag == "[STARTTEP]") {
        const bool endOfCycle = tag == "[STARTTEP]";
        // A client takes both kinds from its host; the host takes only the end of the move it waits for, and
        // only from the player of that car.
        if (fromHost || (fromClient && endOfCycle && m_AwaitedCar == index + 1)) {
            TurnBlock block;
            block.endOfCycle = endOfCycle;
            block.bytes = tag.size() + 2;
            m_turnBlocks[index] = block;
            picCommunicating->show();
        }
        return;
    }
    const auto open = m_turnBlocks.find(index);
    if (open == m_turnBlocks.end())
        return;
    TurnBlock& block = open->second;
    // Every line of the block counts, kept or not, as it came over the wire: its tag, its values, its line end.
    block.bytes += tag.size() + params.size() + 2;
    if (block.bytes > kMaxTurnBlockBytes)
        return DropTurnBlock(index, "it is larger than any race");
    if (tag == "[ENDTIP]" || tag == "[ENDTEP]") {
        if (block.endOfCycle == (tag == "[ENDTEP]"))
            FinishTurnBlock(index);
        return;
    }
    const QString family = block.endOfCycle ? "TEP" : "TIP";
    QChar letter;
    if (tag != "[TEPLaps]") {
        if (tag.size() != 6 || tag.mid(1, 3) != family || tag[4] < 'A' || tag[4] > 'Q' || tag[5] != ']')
            return;
        letter = tag[4];
    }
    // Counted sections keep only as many lines per run as they can hold.
    int start = -1, cap = 0;
    if (letter == 'B' || letter == 'C' || letter == 'H') {
        start = 1;
        cap = 40;
    } else if (letter >= 'D' && letter <= 'G') {
        start = 0;
        cap = 101;
    } else if (letter == 'P') {
        start = 0;
        cap = 10;
    }
    if (start >= 0) {
        if (letter != block.letter) {
            block.letter = letter;
            block.count = start;
        } else {
            ++block.count;
        }
        if (block.count > cap)
            return;
    }
    const TurnBlockLetterBound bound = TurnBlockBound(letter);
    int& kept = block.kept[letter.isNull() ? 0 : letter.toLatin1() - 'A' + 1];
    if (++kept > bound.lines || params.size() > bound.lineChars)
        return DropTurnBlock(index, "its " + tag + " lines hold more than a race writes");
    block.lines << params;
}

void frmChatMain::DropTurnBlock(int index, const QString& why)
{
    m_turnBlocks.erase(index);
    picCommunicating->hide();
    ReportBadBlock(index, why);
}

void frmChatMain::FinishTurnBlock(int index)
{
    const TurnBlock block = m_turnBlocks[index];
    m_turnBlocks.erase(index);
    picCommunicating->hide();
    const int car = g_OnlineLocalCar;
    if (!WriteBlockFile(block.endOfCycle ? BlockFile::EndOfCycle : BlockFile::Turn, car, block.lines))
        return;
    const bool read = block.endOfCycle ? ReadTEP(car, m_Hosting ? index + 1 : 0) : ReadTIP(car);
    if (!read)
        return;
    if (m_Hosting)
        m_AwaitedCar = 0;
    if (frmMain* m = Main()) {
        if (block.endOfCycle)
            m->LoadTEP();
        else
            m->LoadTIP();
    }
    SteeringSequence();
}

void frmChatMain::ReportBadBlock(int index, const QString& why)
{
    UpdateStatus("Race data from " + (index < 0 ? QStringLiteral("the host") : StatusName(index)) + " was not used: " +
                 why + ".");
}

bool frmChatMain::ReadTIP(int car)
{
    g_OnlineTipFileA = g_AppFolder + "Online Files/OnlineA" + QString::number(car) + ".tip";
    return ApplyReadSnapshot(false, g_OnlineTipFileA, 0);
}

bool frmChatMain::ReadTEP(int car, int sender)
{
    // Written as ".tep", named ".TEP" by its reader: one file, found whatever the case.
    g_OnlineTipFileA = platform::FindCaseInsensitive(
        g_AppFolder + "Online Files/OnlineA" + QString::number(car) + ".TEP", g_AppFolder);
    return ApplyReadSnapshot(true, g_OnlineTipFileA, sender);
}

bool frmChatMain::ApplyReadSnapshot(bool endOfCycle, const QString& file, int sender)
{
    const auto lines = ReadBlockFile(file);
    if (!lines) {
        QString path = file;
        int16_t error = 53;
        ReportFileError(error, path);
        g_LoadError = true;
        return false;
    }
    QString why;
    // A player's move can change the lap history only from the lap his car is on: a row before it in his end of move
    // is his own copy, which the crossings the host has recorded since he was last sent it have overtaken.
    const int fromLap = m_Hosting && endOfCycle && IsCar(sender) ? g_CarLap[sender] : 0;
    auto parsed =
        ParseSnapshot(endOfCycle ? SnapshotKind::EndOfCycle : SnapshotKind::Turn, *lines, sender, why, fromLap);
    // The track is named as the sender loaded it: it is looked for in this program's own Tracks folder.
    std::optional<QString> track;
    if (parsed) {
        track = platform::ResolveInFolder(g_AppFolder + "Tracks/", parsed->trackName);
        if (!track)
            why = "it names a track outside the Tracks folder";
        else if (m_Hosting && !SameFile(*track, g_TrackFileName))
            why = "it names another track";
    }
    if (!parsed || !track || !why.isEmpty()) {
        ReportBadBlock(sender > 0 ? sender - 1 : -1, why);
        return false;
    }
    const bool reload = !m_Hosting && Main() && (!IsTrackWindowLoaded() || !SameFile(*track, g_TrackFileName));
    g_TrackFileName = *track;
    if (reload) {
        const bool loading = g_LoadingRace;
        g_LoadingRace = true;
        {
            const StoredSetupsScope storedSetups;  // the snapshot brings every car's set-up
            Main()->mnuTrackLoadTrack_Click();
        }
        g_LoadingRace = loading;
        // The load has said why (once); without the host's track this copy cannot take part in the race, so it
        // leaves it rather than wait for turns it could not show. The connection may have gone while it said so.
        if (!IsTrackWindowLoaded() || g_LoadError) {
            g_LoadError = false;
            ReportBadBlock(-1, "its track could not be loaded here");
            if (sckConnect->State() != platform::TcpSocket::sckClosed || g_OnlineGame)
                cmdDisconnect_Click();
            return false;
        }
    }
    ApplySnapshot(*parsed);
    // No snapshot carries the finishers, from whom the gaps of this player's own crossings are measured (the winner
    // at the flag): a joined player has them from the running order, as the host's phase ends left it.
    if (!m_Hosting)
        RecountFinishers();
    if (!m_Hosting && !endOfCycle && !m_StartSetupTaken) {
        // The host keeps every car's set-up as the race started, and no snapshot carries it: a joined player
        // keeps it from the first turn he is given, for his box score and for the set-ups its OK puts back.
        for (int16_t car = 1; car <= vdata::kMaxCars; ++car)
            KeepBaseSetup(car);
        m_StartSetupTaken = true;
    }
    m_FirstLap = QString::number(parsed->firstLap);
    m_LastLap = parsed->lastLap;
    RefreshLapHistory();
    return true;
}

// ---- the host's control of a cycle ----

void frmChatMain::CheckSpeeds()
{
    if (!HostRunsRace())
        return;
    // The walk that ends a movement phase asks again; it is looked at once that walk has returned.
    if (m_InTurnControl) {
        m_CheckAgain = true;
        return;
    }
    m_InTurnControl = true;
    do {
        m_CheckAgain = false;
        g_AllSpeedsIn = true;
        for (int car = 1; car <= std::min<int>(g_CarCount, vdata::kMaxCars); ++car) {
            if (!SpeedNotAwaited(car)) {
                g_AllSpeedsIn = false;
                break;
            }
        }
        if (!g_AllSpeedsIn)
            break;
        PlanAISpeeds();
        SortRunningOrder();
        View().RefreshLeaderBoard();
        g_CurrentCar = g_RunningOrder[1];
        for (int car = 1; car <= std::min<int>(g_CarCount, vdata::kMaxCars); ++car)
            g_CarSpeedReceived[car] = false;
        g_TurnIndex = 0;
        Walk();
    } while (m_CheckAgain && HostRunsRace());
    m_InTurnControl = false;
}

void frmChatMain::SteeringSequence()
{
    if (!HostRunsRace())
        return;
    if (m_InTurnControl) {
        Walk();
        return;
    }
    m_InTurnControl = true;
    Walk();
    m_InTurnControl = false;
    if (m_CheckAgain)
        CheckSpeeds();
}

void frmChatMain::Walk()
{
    frmTrack* track = Track();
    for (;;) {
        ++g_TurnIndex;
        if (g_TurnIndex > g_CarCount - g_FinishedCars) {
            EndMovementPhase();
            return;
        }
        g_MovementPhase = true;
        g_SpeedPhase = false;
        const int16_t car = g_RunningOrder[std::clamp<int>(g_TurnIndex, 0, vdata::kMaxCars)];
        g_CurrentCar = car;
        g_CurrentPosition = g_TurnIndex;
        if (!IsCar(car) || g_CarOutOfRace[car] || !BeginCarTurn(car))
            continue;
        if (car == g_OnlineLocalCar) {
            // The host's own move: the walk goes on when it is over.
            if (track)
                track->StartOnlineMove();
            return;
        }
        if (!g_CarIsComputer[car]) {
            // A player's move on his own machine: the walk goes on with his end-of-cycle snapshot.
            if (track)
                track->frameSteering->hide();
            View().SetDashboardEnabled(false);
            m_AwaitedCar = car;
            Send_Winsock_TIP();
            View().SetDashboardEnabled(false);
            return;
        }
        OnlineDriveAI(car);
        if (!HostRunsRace())
            return;
    }
}

void frmChatMain::EndMovementPhase()
{
    // The race's end-of-phase work: pit lane, running order, finishers, weather, the end of the race.
    g_MovementPhase = true;
    g_CurrentCar = 0;
    g_CurrentPosition = int16_t(std::max<int>(g_CarCount - g_FinishedCars, 0));
    AdvanceToNextCar();
    g_MovementPhase = false;
    g_SpeedPhase = true;
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        g_CarSpeedReceived[car] = false;
        g_CarPrevSpeed[car] = g_CarSpeed[car];
    }
    View().RefreshLeaderBoard();
    g_CurrentCar = g_RunningOrder[1];
    if (g_RaceOver) {
        // The players' final standings are built from this snapshot. It carries the finishing order as this
        // machine's standings will show it, as the order at the end of the last lap (where those standings put it).
        SortOrderByMoves();
        if (g_RaceLaps >= 1 && g_RaceLaps <= vdata::kMaxLaps)
            g_LapOrder[g_RaceLaps] = g_FinishOrder;
        // Both phase flags off: the players' race views take the final state and open no panel.
        g_SpeedPhase = false;
        Send_Winsock_TIP();
        if (frmTrack* track = Track())
            track->OnlineRaceEnded();
        return;
    }
    Send_Winsock_TIP();
    g_CurrentCar = g_OnlineLocalCar;
    frmTrack* track = Track();
    if (track)
        track->LoadOwnSpeedFrame();
    CheckSpeeds();
    if (track)
        track->frameSteering->hide();
    View().SetDashboardEnabled(true);
    if (IsCar(g_CurrentCar) && (g_CarOutOfRace[g_CurrentCar] || g_CarLap[g_CurrentCar] > g_RaceLaps)) {
        View().SetDashboardEnabled(false);
        g_CarSpeedReceived[g_CurrentCar] = true;
    }
}

bool frmChatMain::RaceInProgress() const { return m_RaceStarted && !g_RaceOver; }

void frmChatMain::RaceStarted()
{
    m_RaceStarted = true;
    for (auto& [index, joined] : m_CarsBeforeJoin)
        joined.raced = index + 1 <= g_CarCount;
    // Nobody would send the speed of a human car that no player holds, and the race would wait for it at its start
    // for ever: the computer drives it, as it drives a departed player's. The host's own person holds his car, and
    // each member the car of his connection; a connection that has named nobody holds none.
    for (int car = 1; car <= std::min<int>(g_CarCount, vdata::kMaxCars); ++car) {
        const bool held = car == g_OnlineLocalCar || (car >= 2 && !sConnectionName(car - 1).isEmpty());
        if (held || g_CarIsComputer[car])
            continue;
        g_CarIsComputer[car] = true;
        g_CarIsComputerAtStart[car] = true;
        UpdateStatus(QString("Car %1 (%2) is driven by the computer.").arg(car).arg(OneLine(g_DriverName[car])));
    }
}

bool frmChatMain::ReleaseCar(int index)
{
    const int car = index + 1;
    if (!IsCar(car))
        return false;
    const auto joined = m_CarsBeforeJoin.find(index);
    if (joined != m_CarsBeforeJoin.end()) {
        const JoinedCar left = joined->second;
        m_CarsBeforeJoin.erase(joined);
        if (!left.raced) {
            // He never raced it: nothing of his set-up stays in the host's car table.
            left.before.ToCar(car);
            g_CarIsComputer[car] = true;
            g_CarIsComputerAtStart[car] = true;
            g_CarSpeedReceived[car] = false;
            return false;
        }
    }
    if (car > g_CarCount)
        return false;
    // His car stays in the race under his name, so the standings keep what he did; nobody is left to drive
    // it but the computer, in this race and in any later one.
    g_CarIsComputer[car] = true;
    g_CarIsComputerAtStart[car] = true;
    return true;
}

void frmChatMain::ReleaseEveryCar()
{
    std::set<int> players;
    for (const auto& [index, joined] : m_CarsBeforeJoin)
        players.insert(index);
    for (int k = 0; k < lstConnections->count(); ++k)
        players.insert(lstConnections->item(k)->data(Qt::UserRole).toInt());
    for (const int index : players)
        if (index >= 1)
            ReleaseCar(index);
}

// A player who leaves in the middle of a race leaves his car to the computer, so the others race on.
void frmChatMain::PlayerLeft(int index)
{
    m_turnBlocks.erase(index);
    m_speedBlocks.erase(index);
    const int car = index + 1;
    if (!ReleaseCar(index) || !HostRunsRace() || !RaceInProgress())
        return;
    if (m_AwaitedCar == car) {
        m_AwaitedCar = 0;
        --g_TurnIndex;
        SteeringSequence();
    } else if (g_SpeedPhase) {
        CheckSpeeds();
    }
}

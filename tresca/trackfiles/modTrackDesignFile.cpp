/*
 * Saves and loads track design files and runs the designer's save and load commands. Loading
 * happens in two stages. ReadDesignFile first parses the whole file and checks that each named
 * piece resolves inside the piece folder, loads as a plotting file and has a readable picture.
 * Only after that does LoadDesignFile clear the design and replay the pieces one by one through
 * InsertPieceFile. WriteDesignFile emits values in the order the reader consumes them. The two
 * commands take their path from a global while g_SavingTrack or g_ReloadDesign is set, which lets
 * a track save write its design file without a dialog.
 */
#include "tresca/trackfiles/modTrackDesignFile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/SeqFile.h"
#include "platform/TypedText.h"
#include "platform/VbNum.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/trackfiles/modFileError.h"

namespace tresca {

namespace {

// The filter uses the "description|pattern" form.
const QString kDesignFilter = QStringLiteral("Track Design File (*.tdf)|*.tdf");

// Everything a design file holds, read whole before the designer is touched.
struct DesignFileContent {
    QString texts[4];
    // The first four set-up values are read as doubles and the fifth as an integer.
    double setup[5] = {};
    double podiumLeft = 0, podiumTop = 0, panelLeft = 0;
    // The panel top and the start point's Y are kept as whole 32-bit numbers after CLng.
    int32_t panelTop = 0;
    int16_t span = 0;
    double startX = 0;
    int32_t startY = 0;
    int16_t area = 0, kerb = 0;
    QStringList pieceFiles;
    QStringList pieceNames;
};

// Positions are twips on a drawing of at most 75000 x 52500; a file may place something a little off it,
// but nothing the designer could not show.
constexpr double kFarthest = 1.0e6;

// NaN and infinity are refused, and so is any position farther than kFarthest in either direction.
double ReadPosition(platform::SeqReader& in, const char* what)
{
    const double v = in.ReadDouble();
    if (!std::isfinite(v) || std::fabs(v) > kFarthest)
        throw platform::FileError(platform::kErrTypeMismatch, in.Path(), QString("%1 far off the drawing").arg(what));
    return v;
}

// ReadInt yields a 16-bit value, which must then fall within [low, high] inclusive.
int16_t ReadBounded(platform::SeqReader& in, int low, int high, const char* what)
{
    const int16_t v = in.ReadInt();
    if (v < low || v > high)
        throw platform::FileError(platform::kErrTypeMismatch, in.Path(), QString("%1 out of range: %2").arg(what).arg(v));
    return v;
}

DesignFileContent ReadDesignFile(const QString& path)
{
    platform::SeqReader in(path, kMaxDesignFileBytes);
    DesignFileContent c;
    in.ReadDouble();  // header value, always 0
    // The texts go into the track's header, which the game reads no longer than a text box holds: a design with a
    // longer one would save a track the game refuses.
    for (QString& text : c.texts)
        text = in.ReadString(platform::kMaxTypedTextLength);
    // Set-up values are taken as read, with no range test. LoadDesignFile later keeps only those
    // that one of its choice lists offers.
    for (int i = 0; i < 4; ++i)
        c.setup[i] = in.ReadDouble();
    c.setup[4] = in.ReadInt();
    c.podiumLeft = ReadPosition(in, "podium");
    c.podiumTop = ReadPosition(in, "podium");
    c.panelLeft = ReadPosition(in, "information panel");
    c.panelTop = platform::CLng(ReadPosition(in, "information panel"));
    c.span = ReadBounded(in, 0, 1, "span value");
    c.startX = ReadPosition(in, "start point");
    c.startY = platform::CLng(ReadPosition(in, "start point"));
    const int count = ReadBounded(in, 0, kMaxPieces, "piece count");
    // The area is an index into kTrackAreas, so it runs from 0 to one less than that table's size.
    c.area = ReadBounded(in, 0, static_cast<int>(kTrackAreas.size()) - 1, "track area");
    c.kerb = ReadBounded(in, 0, 1, "kerb colour");
    const QString folder = g_AppFolder + "Track Pieces/";
    // The count bounds this loop, so a count above kMaxPieces is refused before any piece name is
    // read.
    for (int i = 0; i < count; ++i) {
        const QString name = in.ReadString();
        const std::optional<QString> file = platform::ResolveInFolder(folder, name);
        // A name is refused if it does not resolve inside the piece folder or if it holds a NUL
        // character.
        if (!file || name.contains(QChar(0)))
            throw platform::FileError(platform::kErrBadFileName, path, "a piece outside the piece folder: " + name);
        // Every piece is read now, so a design naming a missing or damaged one leaves the designer as it is.
        PiecePlot plot(kPlotTrackRows);
        // The piece is loaded only as a check, and the plot itself is dropped. A missing or
        // damaged piece therefore throws before the designer is touched.
        LoadPieceFile(*file, plot);
        // The piece's picture is the piece file with its extension changed to .gif, looked up
        // without regard to case under the application folder.
        const QString picture = platform::FindCaseInsensitive(platform::ChangeExtension(*file, ".gif"), g_AppFolder);
        if (!platform::IsPicture(picture))
            throw platform::FileError(platform::kErrFileNotFound, picture, "the piece picture cannot be read");
        // Names and resolved files are kept in parallel, so index i of one list matches index i of
        // the other.
        c.pieceNames << name;
        c.pieceFiles << *file;
    }
    return c;
}

// The file a failure is about: a piece or picture the design names is reported itself, not the design.
QString FailedFile(const platform::FileError& e, const QString& design)
{
    // An error that carries no path is charged to the design file itself.
    return e.Path().isEmpty() ? design : e.Path();
}

std::optional<QString> AskDesignFile(bool save, const QString& title)
{
    platform::FileDialogRequest request;
    request.save = save;
    request.title = title;
    request.filter = kDesignFilter;
    request.defaultExt = "tdf";
    request.initDir = g_AppFolder + "Tracks";
    return platform::Dialogs().FileDialog(request);
}

}  // namespace

void WriteDesignFile(const TrackDesign& d, const QString& path)
{
    // Fields go out in the order ReadDesignFile takes them back: the header value 0, the four
    // texts, five set-up values, the podium and panel positions, the span, the start point, the
    // piece count, the area, the kerb, and then one name per piece.
    platform::SeqWriter out(path);
    out.LimitTo(kMaxDesignFileBytes);
    out.WriteItems(0.0, d.m_TrackName, d.m_TrackCity, d.m_TrackCountry,
                   d.m_TrackShortName);
    // The podium and panel positions pass through float before they are written, so only single
    // precision reaches the file.
    out.WriteItems(d.m_DefStart, d.m_DefAcc, d.m_DefDec, d.m_DefTop, d.m_DefWear,
                   static_cast<double>(static_cast<float>(d.m_Podium.rect.left())),
                   static_cast<double>(static_cast<float>(d.m_Podium.rect.top())),
                   static_cast<double>(static_cast<float>(d.m_TrackInfo.rect.left())),
                   static_cast<double>(static_cast<float>(d.m_TrackInfo.rect.top())), d.m_SpanSF);
    out.WriteItems(g_StartX, g_StartY, d.m_PieceCount, g_TrackArea, g_KerbColor);
    // The piece arrays are 1-based, running from 1 to m_PieceCount.
    for (int i = 1; i <= d.m_PieceCount; ++i)
        out.WriteItems(d.m_PieceName[i]);
    out.Close();
}

bool LoadDesignFile(TrackDesign& d, const QString& path)
{
    DesignFileContent c;
    try {
        // Any read failure returns before ClearTrack, so a refused file leaves the design
        // untouched.
        c = ReadDesignFile(path);
    } catch (const platform::FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), FailedFile(e, path));
        return false;
    }

    // From here on the design is replaced, using content that has already passed every read check.
    d.ClearTrack();
    d.m_StatusPanel[1] = "  Last Design File Loaded: " + path + "  ";
    g_WorkFilePath = path;
    d.m_TrackName = c.texts[0];
    d.m_TrackCity = c.texts[1];
    d.m_TrackCountry = c.texts[2];
    d.m_TrackShortName = c.texts[3];
    // The design's recommended set-up comes back with it; a value none of the lists offers keeps the
    // current choice.
    auto restore = [](auto& member, double value, const auto& choices) {
        // A value comes back only when it is whole and present in the list. For example, 3 is
        // restored when 3 is listed, but 2.5 fails the whole-number test even when 2 is listed.
        if (std::find(choices.begin(), choices.end(), static_cast<int>(value)) != choices.end() &&
            value == static_cast<int>(value))
            member = static_cast<std::remove_reference_t<decltype(member)>>(value);
    };
    restore(d.m_DefStart, c.setup[0], kStartChoices);
    restore(d.m_DefAcc, c.setup[1], kAccChoices);
    restore(d.m_DefDec, c.setup[2], kDecChoices);
    restore(d.m_DefTop, c.setup[3], kTopChoices);
    restore(d.m_DefWear, c.setup[4], kWearChoices);
    d.m_SpanSF = c.span;
    g_StartX = c.startX;
    g_StartY = c.startY;
    // The lists are 0-based and the design's arrays are 1-based, so entry i goes to slot i + 1.
    for (int i = 0; i < c.pieceFiles.size(); ++i) {
        d.m_PieceName[i + 1] = c.pieceNames[i];
        d.m_PieceFile[i + 1] = c.pieceFiles[i];
    }
    d.SetKerbColor(c.kerb);
    d.SetTrackArea(c.area);
    d.m_Podium.rect.moveTo(c.podiumLeft, c.podiumTop);
    d.m_Podium.visible = true;
    d.m_PodiumPlaced = true;
    d.m_TrackInfo.rect.moveTo(c.panelLeft, c.panelTop);
    d.m_TrackInfo.visible = true;
    d.PutCursorOnStart();

    bool complete = true;
    // The loop stops at the first piece that InsertPieceFile refuses or that throws. The pieces
    // placed before it stay.
    for (int i = 1; i <= c.pieceFiles.size() && complete; ++i) {
        try {
            complete = d.InsertPieceFile(d.m_PieceFile[i]);
        } catch (const platform::FileError& e) {
            ReportFileError(static_cast<int16_t>(e.Number()), FailedFile(e, path));
            complete = false;
        }
    }
    // This runs whether or not every piece was placed.
    d.m_StatusPanel[4] = "  " + d.m_PieceName[d.m_PieceCount] + "  ";
    return complete;
}

void ReportSaveError(const QString& path)
{
    platform::MsgBox("File  ' " + path + " '  could not be written.  ", platform::vbOKOnly + platform::vbCritical,
                     kTrescaTitle);
}

bool cmdSaveTDF_Click(TrackDesign& design)
{
    // During a track save the path comes from g_TrackDesignPath and no dialog is shown.
    QString path = g_TrackDesignPath;
    if (!g_SavingTrack) {
        const std::optional<QString> chosen = AskDesignFile(true, "Save Design File");
        if (!chosen)
            return false;
        // Only a path chosen in the dialog goes through ApplyDefaultExtension; the path set by a
        // track save is used as it stands.
        path = platform::ApplyDefaultExtension(*chosen, "tdf");
    }
    platform::WaitCursor wait;
    try {
        WriteDesignFile(design, path);
    } catch (const platform::FileError&) {
        ReportSaveError(path);
        return false;
    }
    // The status panel changes only after a successful write.
    design.m_StatusPanel[1] = "  Last Design File Saved: " + path + "  ";
    return true;
}

bool cmdLoadTDF_Click(TrackDesign& design)
{
    QString path = g_ReloadDesignPath;
    // While g_ReloadDesign is set, g_ReloadDesignPath is loaded with no dialog.
    if (!g_ReloadDesign) {
        const std::optional<QString> chosen = AskDesignFile(false, "Select Design File To Load");
        if (!chosen)
            return false;
        path = *chosen;
    }
    platform::WaitCursor wait;
    // LoadDesignFile reports its own failures, so only the result is passed on.
    return LoadDesignFile(design, path);
}

}  // namespace tresca

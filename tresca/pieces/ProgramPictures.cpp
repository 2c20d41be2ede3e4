/*
 * Produces every picture the program reads by drawing it. For each catalogue piece it builds the
 * layout once and turns it into a plotting record and into a red-kerbed and a blue-kerbed picture;
 * then it draws each car set and the plotter's 24 markers. ChainPieces places pieces the way the
 * designer does, carrying a whole-pixel cursor from one piece's exit to the next piece's entry.
 * ContactSheet uses that chaining to draw a circuit with cars, then adds sample pieces with their
 * spaces dotted, every livery at three facings and the marker row, all on one picture sized in
 * advance from those parts.
 */
#include "tresca/pieces/ProgramPictures.h"

#include <QDir>
#include <QPainter>
#include <QTransform>

#include "platform/FileError.h"
#include "platform/GifWriter.h"
#include "platform/Picture.h"
#include "tresca/designer/PiecePlacement.h"
#include "tresca/pieces/CarPainter.h"
#include "tresca/pieces/PiecePainter.h"
#include "tresca/plotter/modPiecePlot.h"

namespace tresca::pieces {

namespace {

// The reason is stored only when the caller asked for it, and the result is always false, so
// callers can write `return Fail(...)`.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

bool MakeFolder(const QString& path, QString* error)
{
    // mkpath also succeeds when the folder already exists, so running the writer again over the
    // same folder is not an error.
    return QDir().mkpath(path) || Fail(error, "cannot create the folder " + path);
}

bool SaveBmp(const QImage& img, const QString& path, QString* error)
{
    if (!platform::SaveBitmap(img, path))
        return Fail(error, "cannot write " + path);
    return true;
}

}  // namespace

bool WriteProgramPictures(const QString& programFolder, QString* error)
{
    const QString root = QDir(programFolder).absolutePath() + "/";
    const QString red = root + "Track Pieces/";
    const QString blue = root + "Blue Track Pieces/";
    const QString cars = root + "Cars/";
    // All three folders are made before anything is written, and the first one that cannot be made
    // ends the run.
    if (!MakeFolder(red, error) || !MakeFolder(blue, error) || !MakeFolder(cars, error))
        return false;

    // Each plotting record is derived once and written identically into both folders; only the
    // picture differs, by kerb colour.
    for (const PieceSpec& spec : Catalogue()) {
        const PieceLayout piece = BuildPiece(spec);
        const PiecePlot plot = ToPlot(piece);
        for (const auto& [folder, kerb] : {std::pair{red, KerbColour::Red}, std::pair{blue, KerbColour::Blue}}) {
            // WritePieceFile signals failure by throwing platform::FileError, while the GIF and
            // bitmap writers return false. Either way the run ends at the first failing file, with
            // its reason in `error`.
            try {
                WritePieceFile(folder + piece.name + ".tpi", plot);
            } catch (const platform::FileError& e) {
                return Fail(error, QString::fromUtf8(e.what()));
            }
            if (!platform::WriteGif(DrawPiece(piece, kerb), folder + piece.name + ".gif", error))
                return false;
        }
    }

    for (const CarSet& set : CarSets()) {
        const QString folder = cars + set.folder + "/";
        if (!MakeFolder(folder + "Gifs", error))
            return false;
        for (const Livery& livery : set.liveries) {
            if (!SaveBmp(DrawCarPreview(set.style, livery), folder + livery.name + ".bmp", error))
                return false;
            // Facings 0 to 23 give one picture for each 15-degree step, named
            // "<livery><facing>.gif" in the set's Gifs folder.
            for (int facing = 0; facing < 24; ++facing) {
                const QString path = folder + "Gifs/" + livery.name + QString::number(facing) + ".gif";
                if (!platform::WriteGif(DrawCar(set.style, livery, facing), path, error))
                    return false;
            }
        }
    }
    // The markers use the same numbering as the car facings and sit directly in Cars.
    for (int facing = 0; facing < 24; ++facing)
        if (!platform::WriteGif(DrawMarker(facing), cars + QString::number(facing) + ".gif", error))
            return false;
    return true;
}

std::vector<PlacedPiece> ChainPieces(const std::vector<PieceSpec>& specs, QPoint start, QPoint* cursor)
{
    std::vector<PlacedPiece> chain;
    QPoint at = start;
    for (const PieceSpec& spec : specs) {
        // The picture's top-left comes from the cursor and the piece's entry and exit centres. The
        // cursor then moves to where the next piece's entry must go.
        PieceLayout piece = BuildPiece(spec);
        const PiecePlacement placed = PlaceAtCursor(at, piece.entry, piece.exit);
        // Keeping the cursor a whole point means no fractional drift builds up along a long chain.
        at = placed.cursor.toPoint();  // whole pixels in, whole pixels out
        chain.push_back({std::move(piece), placed.topLeft.toPoint()});
    }
    if (cursor)
        *cursor = at;
    return chain;
}

QImage ContactSheet()
{
    using K = PieceKind;
    // A small clockwise circuit that closes: each piece has its half-turned twin on the other side.
    const std::vector<PieceSpec> circuit = {
        {K::StartFinish, 2, 1, false},  {K::TransitionUp, 2, 1, false}, {K::Straight, 3, 1, false},
        {K::TransitionDown, 3, 1, false}, {K::Chicane, 2, 1, false},    {K::Curve90, 2, 1, false},
        {K::Straight, 2, 3, false},     {K::Curve45, 2, 3, false},      {K::Curve45, 2, 4, false},
        {K::Straight, 2, 5, false},     {K::Straight, 2, 5, false},     {K::TransitionUp, 2, 5, false},
        {K::Straight, 3, 5, false},     {K::TransitionDown, 3, 5, false}, {K::Chicane, 2, 5, false},
        {K::Curve90, 2, 5, false},      {K::Straight, 2, 7, false},     {K::Curve45, 2, 7, false},
        {K::Curve45, 2, 8, false},
    };
    QPoint end;
    std::vector<PlacedPiece> chain = ChainPieces(circuit, QPoint(0, 0), &end);
    // A default QRect is null, and uniting it with the first piece's rectangle yields that
    // rectangle. bounds therefore ends as the smallest box around all pieces, which may begin at
    // negative coordinates.
    QRect bounds;
    for (const PlacedPiece& placed : chain)
        bounds = bounds.united(QRect(placed.topLeft, placed.piece.size));

    const std::vector<CarSet> sets = CarSets();
    const std::vector<PieceSpec> samples = {
        {K::StartFinish, 3, 1, false}, {K::Curve90, 3, 1, false}, {K::Curve180, 2, 7, true},
        {K::Curve45, 3, 2, false},     {K::Chicane, 3, 3, true},  {K::TransitionUp, 2, 4, false},
        {K::Curve135, 3, 6, true},
    };
    int samplesWidth = 0;
    int samplesHeight = 0;
    for (const PieceSpec& spec : samples) {
        const QSize s = BuildPiece(spec).size;
        samplesWidth += s.width() + 12;
        samplesHeight = std::max(samplesHeight, s.height());
    }
    // There is one row of car pictures per set, plus an 8-pixel gap before the marker row.
    const int carsHeight = static_cast<int>(sets.size()) * (kCarPictureHeight + 4) + 8;
    const int width = std::max(bounds.width(), samplesWidth) + 40;
    // The height adds up the circuit, the tallest sample, the car rows, a 20-pixel margin above
    // and below, two 24-pixel gaps between sections and 70 pixels more.
    const int height = bounds.height() + samplesHeight + carsHeight + 40 + 24 * 2 + 70;

    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(88, 140, 70));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The circuit, with a car of each set on some of its spaces.
    const QPoint origin(20 - bounds.left(), 20 - bounds.top());
    int carNumber = 0;
    // The origin shift puts the circuit's leftmost and topmost pixels at 20, 20, however far the
    // chain runs into negative coordinates.
    for (const PlacedPiece& placed : chain)
        p.drawImage(origin + placed.topLeft, DrawPiece(placed.piece, KerbColour::Red));
    // Draws a car centred on a space and skips null spaces. carNumber counts only the cars
    // actually drawn: it cycles through the sets one car at a time and moves to the next livery of
    // a set once every three cars.
    auto drawCarOn = [&](const PlacedPiece& placed, int lane, int row) {
        const PlotSpace& s = placed.piece.spaces[lane - 1][row - 1];
        if (s.isNull)
            return;
        const CarSet& set = sets[static_cast<size_t>(carNumber) % sets.size()];
        const Livery& livery = set.liveries[static_cast<size_t>(carNumber / 3) % set.liveries.size()];
        ++carNumber;
        // The space's car angle is used as the facing, so the car points the way the piece's
        // plotting says.
        const QImage car = DrawCar(set.style, livery, s.carAngle);
        const QPointF centre = QPointF(origin + placed.topLeft) + QPointF(s.x, s.y);
        p.drawImage(QPointF(centre.x() - car.width() / 2.0, centre.y() - car.height() / 2.0), car);
    };
    // On the start/finish piece a car goes on every other row (1, 3, ...) in every lane.
    for (int row = 1; row < chain[0].piece.rows; row += 2)
        for (int lane = 1; lane <= chain[0].piece.maxLanes; ++lane)
            drawCarOn(chain[0], lane, row);
    // From the fifth piece on, every third piece gets one car. Its lane varies with the piece's
    // index, and its row is row 3, or the last row on a shorter piece.
    for (size_t i = 4; i < chain.size(); i += 3)
        drawCarOn(chain[i], 1 + static_cast<int>(i) % chain[i].piece.maxLanes, std::min(chain[i].piece.rows, 3));

    // Sample pieces, blue kerbs, each with its spaces dotted.
    int x = 20;
    const int sampleTop = 20 + bounds.height() + 24;
    for (const PieceSpec& spec : samples) {
        const PieceLayout piece = BuildPiece(spec);
        p.drawImage(QPoint(x, sampleTop), DrawPiece(piece, KerbColour::Blue));
        // Antialiasing is on only for the dots, and it is switched off again before the next
        // sample picture is drawn.
        p.setRenderHint(QPainter::Antialiasing);
        for (const auto& lane : piece.spaces) {
            for (const PlotSpace& s : lane) {
                if (s.isNull)
                    continue;
                p.setPen(Qt::NoPen);
                // Spaces with an apex flag above zero are drawn yellow and the others translucent
                // white, as 1.8-pixel dots offset by the sample's top-left.
                p.setBrush(s.apex > 0 ? QColor(255, 210, 0) : QColor(255, 255, 255, 200));
                p.drawEllipse(QPointF(x + s.x, sampleTop + s.y), 1.8, 1.8);
            }
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        x += piece.size.width() + 12;
    }

    // Every car set, every livery, at a few facings.
    int y = sampleTop + samplesHeight + 24;
    for (const CarSet& set : sets) {
        int cx = 20;
        for (const Livery& livery : set.liveries) {
            // Facings 0, 3 and 6 are three successive 45-degree turns, at 15 degrees per facing.
            for (int facing : {0, 3, 6}) {
                p.drawImage(QPoint(cx, y), DrawCar(set.style, livery, facing));
                cx += kCarPictureWidth + 2;
            }
            cx += 8;
        }
        y += kCarPictureHeight + 4;
    }
    // The 24 markers follow in one row, 8 pixels below the last car row.
    int mx = 20;
    for (int facing = 0; facing < 24; ++facing) {
        p.drawImage(QPoint(mx, y + 8), DrawMarker(facing));
        mx += kCarPictureWidth + 2;
    }
    p.end();
    return sheet;
}

}  // namespace tresca::pieces

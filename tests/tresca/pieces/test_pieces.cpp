/*
 * Tests the generated track-piece catalogue against the shipped program folder and against the
 * layout rules each piece must keep. AllPieces builds every catalogue entry once and caches it,
 * and most tests walk that shared list. They compare each piece's written plotting file and GIF
 * with the copies in both piece folders, and check that spaces sit on asphalt one pitch apart with
 * cars facing along their lane. They also check curve speeds, apex and start lines, and spacing
 * across joins between compatible pieces. ChainEnd reloads shipped plotting files to prove closed
 * circuits return to their start, and the last test checks the car picture sets.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "tresca/pieces/CarPainter.h"
#include "tresca/pieces/PieceGeometry.h"
#include "tresca/pieces/ProgramPictures.h"
#include "tresca/plotter/modPiecePlot.h"

using namespace tresca;
using namespace tresca::pieces;

namespace {

// VT_PROGRAM_DIR is supplied at build time; the trailing slash lets folder and file names be
// appended directly.
const QString kProgram = QString(VT_PROGRAM_DIR) + "/";

const std::vector<PieceLayout>& AllPieces()
{
    // The static local is built by the lambda on the first call only, in Catalogue order, so every
    // test sees the same vector without rebuilding pieces.
    static const std::vector<PieceLayout> all = [] {
        std::vector<PieceLayout> v;
        for (const PieceSpec& spec : Catalogue())
            v.push_back(BuildPiece(spec));
        return v;
    }();
    return all;
}

// Treats every type code from kTypeCurve45 to kTypeCurve180 inclusive as a curve, so it depends on
// those codes forming one contiguous range.
bool IsCurveType(int type) { return type >= kTypeCurve45 && type <= kTypeCurve180; }

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

QPointF At(const PlotSpace& s) { return {s.x, s.y}; }

// Neighbouring real spaces of a lane are about one pitch apart.
void ExpectAboutOnePitch(double d, const QString& where)
{
    // The window is lopsided, 30 percent short to 35 percent long, so diagonal and curved steps
    // that stretch a little still pass.
    EXPECT_GT(d, 0.7 * kPitch) << qPrintable(where);
    EXPECT_LT(d, 1.35 * kPitch) << qPrintable(where);
}

int FacingDifference(int a, int b)
{
    // Facings are 24 steps round a circle, so the difference wraps: facings 1 and 23 give d = 22,
    // and min(22, 2) = 2.
    const int d = std::abs(a - b) % 24;
    return std::min(d, 24 - d);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, so it compares unequal to any non-empty
    // expected content instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(PieceCatalogue, EveryPieceIsShippedInBothFoldersWithItsPlottingFile)
{
    QTemporaryDir dir;
    // Counts each name so a duplicate catalogue entry fails on its second appearance.
    std::map<QString, int> seen;
    for (const PieceLayout& piece : AllPieces()) {
        SCOPED_TRACE(qPrintable(piece.name));
        EXPECT_EQ(++seen[piece.name], 1);
        // Writing the piece's plot to a scratch file and reading it back makes the comparison byte
        // for byte against the shipped .tpi.
        WritePieceFile(dir.filePath("expected.tpi"), ToPlot(piece));
        const QByteArray expected = ReadAll(dir.filePath("expected.tpi"));
        // Both folders must hold identical plotting bytes and picture sizes; only the kerb colours
        // of the pictures differ, as checked below.
        for (const QString folder : {"Track Pieces/", "Blue Track Pieces/"}) {
            EXPECT_EQ(ReadAll(kProgram + folder + piece.name + ".tpi"), expected);
            const QImage img(kProgram + folder + piece.name + ".gif");
            // ASSERT stops at a size mismatch, so pixel(0, 0) is never read from a missing, null
            // image.
            ASSERT_EQ(img.size(), piece.size);
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);  // transparent around the track
        }
    }
    // The same piece with red kerbs in one folder and blue in the other.
    auto count = [](const QString& path, auto isColour) {
        // Converting to ARGB32 makes qAlpha and the colour tests read every GIF the same way
        // whatever its palette.
        const QImage img = QImage(path).convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qAlpha(img.pixel(x, y)) == 255 && isColour(img.pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; };
    auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 90; };
    for (const QString name : {"C90_2_1_R", "S_3_6_L", "SF_2_2_R"}) {
        EXPECT_GT(count(kProgram + "Track Pieces/" + name + ".gif", red), 50) << qPrintable(name);
        EXPECT_EQ(count(kProgram + "Track Pieces/" + name + ".gif", blue), 0) << qPrintable(name);
        EXPECT_GT(count(kProgram + "Blue Track Pieces/" + name + ".gif", blue), 50) << qPrintable(name);
        EXPECT_EQ(count(kProgram + "Blue Track Pieces/" + name + ".gif", red), 0) << qPrintable(name);
    }
    // 2 and 3 lanes, 8 directions, both sides: ten kinds of piece and two transitions.
    EXPECT_EQ(AllPieces().size(), 10u * 2 * 8 * 2 + 2 * 8 * 2);
}

TEST(PieceCatalogue, NamesFollowTheStraightAndVariantRules)
{
    for (const PieceLayout& piece : AllPieces()) {
        if (piece.type != kTypeStraight)
            continue;
        const QString& n = piece.name;
        // Index 2 onwards marks a variant: "S_S3_3_6_L" has "S3" there and a name with "L" at
        // index 2 is also a variant, while "S_2_5_R" gives "2_" and must be a plain Straight.
        const bool listed = n.mid(2, 2) != "S3" && n.mid(2, 1) != "L";
        EXPECT_EQ(listed, piece.spec.kind == PieceKind::Straight) << qPrintable(n);
        // For "S_2_5_R", right(4) is "_5_R" and left(2) of that is "_5", which must match
        // direction 5.
        EXPECT_EQ(n.right(4).left(2), "_" + QString::number(piece.spec.direction));
        EXPECT_EQ(n.right(1), piece.spec.left ? "L" : "R");
    }
}

TEST(PieceCatalogue, EveryRealSpaceLiesOnAsphalt)
{
    for (const PieceLayout& piece : AllPieces()) {
        // Only the red-kerb folder is sampled; the blue folder's pictures share the same sizes and
        // layout.
        const QImage img = QImage(kProgram + "Track Pieces/" + piece.name + ".gif").convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull()) << qPrintable(piece.name);
        for (int lane = 1; lane <= piece.maxLanes; ++lane) {
            for (int row = 1; row <= piece.rows; ++row) {
                const PlotSpace& s = piece.spaces[lane - 1][row - 1];
                if (s.isNull)
                    continue;
                for (int dy = -1; dy <= 0; ++dy) {
                    for (int dx = -1; dx <= 0; ++dx) {
                        // The cast truncates toward zero, so the four pixels tested are the one at
                        // the truncated position and its neighbours up and to the left.
                        const QRgb c = img.pixel(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
                        const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
                        const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
                        // Asphalt means opaque grey: channels within 24 of each other and between
                        // 40 and 120, so (70, 72, 80) passes while a white line or kerb fails.
                        EXPECT_TRUE(qAlpha(c) == 255 && hi - lo < 24 && lo > 40 && hi < 120)
                            << qPrintable(piece.name) << " lane " << lane << " row " << row;
                    }
                }
            }
        }
    }
}

TEST(PieceCatalogue, SpacesFollowTheEnginesRules)
{
    // Keyed by curve kind; each later curve of the same kind overwrites the value, so the final
    // check compares the last inside-lane speed seen per kind.
    std::map<PieceKind, int> insideLimit;
    for (const PieceLayout& piece : AllPieces()) {
        SCOPED_TRACE(qPrintable(piece.name));
        const bool curve = IsCurveType(piece.type);
        ASSERT_GE(piece.rows, 1);
        ASSERT_LE(piece.rows, 20);
        // Stays -1 for pieces that are not curves, where speedRows is compared with rows instead.
        int insideReal = -1;
        for (int lane = 1; lane <= piece.maxLanes; ++lane) {
            const auto& spaces = piece.spaces[lane - 1];
            std::vector<int> real;
            for (int row = 1; row <= piece.rows; ++row) {
                const PlotSpace& s = spaces[row - 1];
                if (s.isNull) {
                    // A null space with a lane index is a closed space; one with index 0 is a lane
                    // that does not exist on this piece.
                    if (s.laneIndex > 0) {
                        // a closed space: only in a curve's inside lane, alone, inside the piece
                        EXPECT_TRUE(curve);
                        EXPECT_EQ(s.laneIndex, 1);
                        EXPECT_GT(row, 1);
                        EXPECT_LT(row, piece.rows);
                        // spaces is zero-based, so row - 2 is the previous row, which row > 1
                        // keeps in range; a closed space must follow a real one.
                        EXPECT_FALSE(spaces[row - 2].isNull);
                    } else {
                        EXPECT_EQ(piece.type, kTypeLaneTransition);  // where the third lane does not exist
                        EXPECT_EQ(lane, 3);
                    }
                    continue;
                }
                real.push_back(row);
                if (curve) {
                    EXPECT_LT(s.maxSpeed, 300);
                    EXPECT_GT(s.maxSpeed, 0);
                    // Curve limits are whole multiples of 20 below 300, such as 120 or 140.
                    EXPECT_EQ(static_cast<int>(s.maxSpeed) % 20, 0);
                    // Left-hand curves number lanes from the other side: with 3 lanes, lane 1 gets
                    // index 3 and lane 3 gets index 1, so index 1 is always the inside lane.
                    EXPECT_EQ(s.laneIndex, piece.spec.left ? piece.maxLanes + 1 - lane : lane);
                } else if (piece.type == kTypeChicane) {
                    EXPECT_LT(s.maxSpeed, 300);
                } else {
                    EXPECT_EQ(s.maxSpeed, 999);
                }
                if (s.laneIndex == 1 && curve)
                    insideLimit[piece.spec.kind] = static_cast<int>(s.maxSpeed);
            }
            // The inside lane is the last lane on a left curve and lane 1 on a right one; its
            // count of real spaces becomes insideReal.
            if (curve && lane == (piece.spec.left ? piece.maxLanes : 1))
                insideReal = static_cast<int>(real.size());
            // about one pitch between neighbours, and each car faces along its lane
            for (size_t i = 0; i < real.size(); ++i) {
                const PlotSpace& s = spaces[real[i] - 1];
                if (i > 0)
                    ExpectAboutOnePitch(Distance(At(s), At(spaces[real[i - 1] - 1])),
                                        QString("%1 lane %2 row %3").arg(piece.name).arg(lane).arg(real[i]));
                // The heading is taken from the neighbouring real spaces, or from the space itself
                // and its single neighbour at either end of the lane.
                const PlotSpace& from = spaces[real[i > 0 ? i - 1 : i] - 1];
                const PlotSpace& to = spaces[real[i + 1 < real.size() ? i + 1 : i] - 1];
                const double heading = std::atan2(to.y - from.y, to.x - from.x) * 180 / 3.14159265358979;
                // A tolerance of one facing step, 15 degrees on a 24-step circle, allows for
                // rounding of the heading.
                EXPECT_LE(FacingDifference(s.carAngle, FacingForHeading(heading)), 1) << lane << "/" << real[i];
            }
        }
        // A curve's speed rows count only the inside lane's real spaces, while other pieces use
        // every row.
        EXPECT_EQ(piece.speedRows, curve ? insideReal : piece.rows);

        // lane 1 is the rightmost lane
        const PlotSpace& l1 = piece.spaces[0][0];
        const PlotSpace& l2 = piece.spaces[1][0];
        // Directions step by 45 degrees from direction 1 at 0; for direction 1 the test reduces to
        // l2.y < l1.y, so lane 2 lies above lane 1 in the picture.
        const double rad = (piece.spec.direction - 1) * 45.0 * 3.14159265358979 / 180;
        EXPECT_LT(std::cos(rad) * (l2.y - l1.y) - std::sin(rad) * (l2.x - l1.x), 0);

        // apex lines on curves of 90 degrees or more, within the game's limits, on real spaces
        const bool wantsApex = curve && piece.type >= kTypeCurve90;
        EXPECT_EQ(!piece.apexLine.empty(), wantsApex);
        if (wantsApex) {
            ASSERT_GE(piece.apexLine.size(), 2u);
            ASSERT_LE(piece.apexLine.size(), 15u);
            for (size_t i = 0; i < piece.apexLine.size(); ++i) {
                const auto [lane, row] = piece.apexLine[i];
                const PlotSpace& s = piece.spaces[lane - 1][row - 1];
                EXPECT_FALSE(s.isNull);
                // Apex codes mark position along the line: four entries must read 1, 2, 2, 3.
                EXPECT_EQ(s.apex, i == 0 ? 1 : i + 1 == piece.apexLine.size() ? 3 : 2);
                if (i > 0) {
                    // Consecutive apex spaces may shift at most one lane and must advance one or
                    // two rows.
                    EXPECT_LE(std::abs(lane - piece.apexLine[i - 1].first), 1);
                    EXPECT_GE(row - piece.apexLine[i - 1].second, 1);
                    EXPECT_LE(row - piece.apexLine[i - 1].second, 2);
                }
            }
        }

        // the start/finish line lies between the last two rows
        if (piece.type == kTypeStartFinish) {
            ASSERT_EQ(piece.startLine.size(), 2u);
            const QPointF a = piece.startLine[0];
            const QPointF d = piece.startLine[1] - a;
            for (int lane = 1; lane <= piece.maxLanes; ++lane) {
                auto side = [&](int row) {
                    const PlotSpace& s = piece.spaces[lane - 1][row - 1];
                    // The sign of this cross product tells on which side of the start line a space
                    // lies.
                    return d.x() * (s.y - a.y()) - d.y() * (s.x - a.x());
                };
                // The last two rows must straddle the line, giving a negative product, while the
                // two rows before them stay on one side.
                EXPECT_LT(side(piece.rows - 1) * side(piece.rows), 0);
                EXPECT_GT(side(piece.rows - 2) * side(piece.rows - 1), 0);
            }
        }
    }
    // tighter corners are slower
    EXPECT_GT(insideLimit[PieceKind::Curve45], insideLimit[PieceKind::Curve90]);
    EXPECT_GT(insideLimit[PieceKind::Curve90], insideLimit[PieceKind::Curve135]);
    EXPECT_GT(insideLimit[PieceKind::Curve135], insideLimit[PieceKind::Curve180]);
}

TEST(PieceCatalogue, LanesRunOnAcrossEveryJoin)
{
    int joins = 0;
    for (const PieceLayout& a : AllPieces()) {
        for (const PieceLayout& b : AllPieces()) {
            // b can follow a when it enters in a's exit direction with a's exit lane count; a
            // piece may join itself.
            if (b.spec.direction != a.exitDirection || b.spec.lanes != a.exitLanes)
                continue;
            ++joins;
            // b's picture placed so that its entry lies on a's exit
            const QPointF offset = QPointF(a.exit - b.entry);
            // Only lanes both pieces have are compared, and a null end, such as a transition's
            // missing third lane, is skipped.
            for (int lane = 1; lane <= std::min(a.maxLanes, b.maxLanes); ++lane) {
                const PlotSpace& last = a.spaces[lane - 1][a.rows - 1];
                const PlotSpace& first = b.spaces[lane - 1][0];
                if (last.isNull || first.isNull)
                    continue;
                ExpectAboutOnePitch(Distance(At(last), At(first) + offset),
                                    QString("%1 -> %2 lane %3").arg(a.name, b.name).arg(lane));
            }
        }
    }
    // The lower bound catches a matching rule that silently skips nearly every pair.
    EXPECT_GT(joins, 5000);
}

namespace {

// The designer's arithmetic, in twips, on the shipped plotting files: the cursor moves by
// (exit centre - entry centre) x 15 for each piece.
QPoint ChainEnd(const QStringList& names, QPoint start)
{
    // Direction 0 stands for no previous piece, so the first piece's entry is not compared with
    // anything.
    QPoint cursor = start;
    double direction = 0;
    double lanes = 0;
    for (const QString& name : names) {
        PiecePlot plot(kPlotPieceRows);
        LoadPieceFile(kProgram + "Track Pieces/" + name + ".tpi", plot);
        if (direction != 0) {
            EXPECT_EQ(plot.m_EntryAngle, direction) << qPrintable(name);
            EXPECT_EQ(plot.m_EntryLanes, lanes) << qPrintable(name);
        }
        direction = plot.m_ExitAngle;
        lanes = plot.m_ExitLanes;
        // Each piece's move is truncated to whole twips on its own before being added to the
        // cursor.
        cursor += QPoint(static_cast<int>(15 * (plot.m_ExitCenterX - plot.m_EntryCenterX)),
                         static_cast<int>(15 * (plot.m_ExitCenterY - plot.m_EntryCenterY)));
    }
    return cursor;
}

}  // namespace

TEST(PieceCatalogue, ClosedCircuitsReturnExactlyToTheirStart)
{
    // Each circuit starts at a start/finish piece and ends with a piece whose exit should land
    // back on that start; the last one runs through the 2-to-3 and 3-to-2 lane transitions and
    // chicanes.
    const QStringList circuits[] = {
        {"SF_2_1_R", "S_2_1_R", "C90_2_1_R", "S_2_3_R", "C90_2_3_R", "S_2_5_R", "S_2_5_R", "S_2_5_R", "C90_2_5_R",
         "S_2_7_R", "C90_2_7_R"},
        {"SF_3_1_L", "S_3_1_L", "C90_3_1_L", "C90_3_7_L", "S_3_5_L", "S_3_5_L", "S_3_5_L", "C90_3_5_L", "C90_3_3_L"},
        {"SF_2_1_R", "C45_2_1_R", "S_2_2_R", "C45_2_2_R", "S_2_3_R", "C45_2_3_R", "S_2_4_R", "C45_2_4_R", "S_2_5_R",
         "S_2_5_R", "C45_2_5_R", "S_2_6_R", "C45_2_6_R", "S_2_7_R", "C45_2_7_R", "S_2_8_R", "C45_2_8_R"},
        {"SF_2_3_L", "C180_2_3_L", "S_2_7_L", "S_2_7_L", "C180_2_7_L"},
        {"SF_2_1_R", "LT_23_1_R", "S_3_1_R", "LT_32_1_R", "CH_2_1_R", "C90_2_1_R", "S_2_3_R", "C45_2_3_R",
         "C45_2_4_R", "S_2_5_R", "S_2_5_R", "LT_23_5_R", "S_3_5_R", "LT_32_5_R", "CH_2_5_R", "C90_2_5_R", "S_2_7_R",
         "C45_2_7_R", "C45_2_8_R"},
    };
    for (const QStringList& circuit : circuits) {
        const QPoint start(30000, 30000);
        EXPECT_EQ(ChainEnd(circuit, start), start) << qPrintable(circuit.join(" "));
    }
}

TEST(PieceCatalogue, StraightVariantsMoveTheExitAsConnectEndsAssumes)
{
    for (int dir = 1; dir <= 8; ++dir) {
        // pixels moved along each axis: 10 / 2 / -2 on an axis, 8 / 3 / -3 per axis on a diagonal
        const int sx = dir == 1 || dir == 2 || dir == 8 ? 1 : dir >= 4 && dir <= 6 ? -1 : 0;
        const int sy = dir >= 2 && dir <= 4 ? 1 : dir >= 6 ? -1 : 0;
        const bool diagonal = dir % 2 == 0;
        for (int lanes : {2, 3}) {
            for (bool left : {false, true}) {
                const PieceLayout standard = BuildPiece({PieceKind::Straight, lanes, dir, left});
                // Variants are measured against the standard straight's displacement, not against
                // absolute positions.
                const QPoint base = standard.exit - standard.entry;
                const std::pair<PieceKind, int> variants[] = {{PieceKind::StraightLong, diagonal ? 8 : 10},
                                                              {PieceKind::StraightLong2, diagonal ? 3 : 2},
                                                              {PieceKind::StraightShort, diagonal ? -3 : -2}};
                for (const auto& [kind, step] : variants) {
                    const PieceLayout v = BuildPiece({kind, lanes, dir, left});
                    EXPECT_EQ(v.exit - v.entry - base, QPoint(sx * step, sy * step)) << qPrintable(v.name);
                }
            }
        }
    }
}

TEST(CarPictures, EverySetHasPreviewsAndAllTwentyFourFacings)
{
    for (const CarSet& set : CarSets()) {
        // Each set must offer at least eight liveries, each with a .bmp preview and 24 facing GIFs
        // of a fixed size.
        ASSERT_GE(set.liveries.size(), 8u);
        for (const Livery& livery : set.liveries) {
            const QString base = kProgram + "Cars/" + set.folder + "/";
            EXPECT_FALSE(QImage(base + livery.name + ".bmp").isNull()) << qPrintable(base + livery.name);
            for (int facing = 0; facing < 24; ++facing) {
                const QImage img(base + "Gifs/" + livery.name + QString::number(facing) + ".gif");
                ASSERT_EQ(img.size(), QSize(kCarPictureWidth, kCarPictureHeight)) << qPrintable(livery.name) << facing;
                EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
                EXPECT_EQ(qAlpha(img.pixel(kCarPictureWidth / 2, kCarPictureHeight / 2)), 255);
                // Facings 0, 6, 12 and 18 are the axis-aligned ones: 0 and 12 must give a tall
                // bounding box, 6 and 18 a wide one.
                if (facing % 6 == 0) {
                    // the car's length lies along its facing
                    QRect box;
                    for (int y = 0; y < img.height(); ++y)
                        for (int x = 0; x < img.width(); ++x)
                            if (qAlpha(img.pixel(x, y)) == 255)
                                box = box.united(QRect(x, y, 1, 1));
                    EXPECT_EQ(box.height() > box.width(), facing % 12 == 0) << qPrintable(livery.name) << facing;
                }
            }
        }
    }
    // Besides each set, the Cars folder itself must hold one GIF for each of the 24 facings.
    for (int facing = 0; facing < 24; ++facing)
        EXPECT_FALSE(QImage(kProgram + "Cars/" + QString::number(facing) + ".gif").isNull()) << facing;
}

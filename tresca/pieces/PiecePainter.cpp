/*
 * Renders one PieceLayout into a transparent picture by stacking layers in a fixed order: the dark
 * outline band, the two striped kerbs, the textured asphalt, the white edge lines, the dashed lane
 * lines and, when the layout carries a two-point start line, the grid marks and the chequers.
 * Bands and edge lines are first lengthened at both ends by Extended, so pieces laid end to end
 * overlap by a pixel. Lane lines keep their given length. Each later layer paints over the earlier
 * ones wherever they overlap.
 */
#include "tresca/pieces/PiecePainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>

namespace tresca::pieces {

namespace {

constexpr double kPi = 3.14159265358979323846;

const QColor kAsphalt(74, 77, 82);
const QColor kOutline(34, 36, 38);
const QColor kWhite(238, 238, 236);
const QColor kRed(206, 38, 38);
const QColor kBlue(34, 86, 196);

// A fine grain for the asphalt, the same on every piece.
const QImage& AsphaltTexture()
{
    // The tile is built once, on first use, from a fixed seed stepped as a linear congruential
    // generator, so every call and every run gives the same 64 by 64 grain.
    static const QImage tile = [] {
        QImage img(64, 64, QImage::Format_RGB32);
        uint32_t seed = 12345;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The seed's top byte modulo 13, less 6, shifts all three channels of the base
                // colour by the same amount, from -6 to +6, which gives grey speckle without a
                // colour cast.
                const int grain = static_cast<int>((seed >> 24) % 13) - 6;
                img.setPixel(x, y, qRgb(kAsphalt.red() + grain, kAsphalt.green() + grain, kAsphalt.blue() + grain));
            }
        }
        return img;
    }();
    return tile;
}

// The polyline with each end carried one pixel further, so neighbouring pieces overlap without a seam.
std::vector<QPointF> Extended(const std::vector<QPointF>& pts, double by = 1.0)
{
    // With fewer than two points there is no direction to extend along, so the polyline comes back
    // unchanged.
    std::vector<QPointF> out = pts;
    if (out.size() < 2)
        return out;
    // Moves `to` a further `by` pixels along the direction from `from`, and leaves it alone on a
    // zero-length segment. For (0,0),(10,0) the ends become (-1,0) and (11,0).
    auto push = [by](const QPointF& from, const QPointF& to) {
        const QPointF d = to - from;
        const double len = std::hypot(d.x(), d.y());
        return len > 0 ? to + d * (by / len) : to;
    };
    out.front() = push(pts[1], pts[0]);
    out.back() = push(pts[pts.size() - 2], pts.back());
    return out;
}

// Walks side a forward from `from` to `to`, then side b back from `to` to `from`, which closes one
// ring. The reverse loop decrements before use, so from = 0 ends without the unsigned index
// wrapping. b needs at least to + 1 points.
QPolygonF BandPolygon(const std::vector<QPointF>& a, const std::vector<QPointF>& b, size_t from, size_t to)
{
    QPolygonF poly;
    for (size_t i = from; i <= to; ++i)
        poly << a[i];
    for (size_t i = to + 1; i-- > from;)
        poly << b[i];
    return poly;
}

void FillBand(QPainter& p, const Band& band, const QBrush& brush)
{
    const auto a = Extended(band.a);
    const auto b = Extended(band.b);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPolygon(BandPolygon(a, b, 0, a.size() - 1));
}

// Alternating blocks, an even number of them so every piece starts on a coloured block.
void DrawKerb(QPainter& p, const Band& band, const QColor& colour)
{
    const auto a = Extended(band.a);
    const auto b = Extended(band.b);
    // arc[i] is the distance along side a from its first point to point i, and block boundaries
    // are measured on this scale.
    std::vector<double> arc(a.size(), 0.0);
    for (size_t i = 1; i < a.size(); ++i)
        arc[i] = arc[i - 1] + std::hypot(a[i].x() - a[i - 1].x(), a[i].y() - a[i - 1].y());
    // There is about one block per 9 pixels, at least two, raised to an even count. A 40-pixel
    // side gives lround(4.44) = 4 blocks; a 30-pixel side gives 3, which is raised to 4.
    int blocks = std::max(2, static_cast<int>(std::lround(arc.back() / 9.0)));
    blocks += blocks % 2;
    p.setPen(Qt::NoPen);
    size_t start = 0;
    for (int k = 1; k <= blocks; ++k) {
        const double until = arc.back() * k / blocks;
        size_t end = start;
        // A block ends at the last point whose arc length stays within its share, and the
        // tolerance keeps a point lying exactly on a boundary in the earlier block. A block that
        // reaches no further point draws nothing, but the colour still follows k, so odd blocks
        // take the kerb colour and even blocks white.
        while (end + 1 < a.size() && arc[end + 1] <= until + 1e-9)
            ++end;
        // The last block is forced to the final point, so rounding cannot leave the end of the
        // kerb unpainted.
        if (k == blocks)
            end = a.size() - 1;
        if (end > start) {
            p.setBrush(k % 2 ? colour : kWhite);
            p.drawPolygon(BandPolygon(a, b, start, end));
        }
        start = end;
    }
}

QPainterPath Path(const std::vector<QPointF>& pts)
{
    QPainterPath path;
    if (pts.empty())
        return path;
    path.moveTo(pts.front());
    for (size_t i = 1; i < pts.size(); ++i)
        path.lineTo(pts[i]);
    return path;
}

void DrawChequers(QPainter& p, const PieceLayout& piece)
{
    const QPointF left = piece.startLine[0];
    const QPointF right = piece.startLine[1];
    // `along` is the heading's unit vector and `across` runs from the left end of the start line
    // to the right end. Squares are about 4 pixels wide, at least two per row.
    const double rad = piece.startLineHeading * kPi / 180.0;
    const QPointF along(std::cos(rad), std::sin(rad));
    const QPointF across = right - left;
    const double width = std::hypot(across.x(), across.y());
    const int count = std::max(2, static_cast<int>(width / 4.0));
    const QPointF step = across / count;
    const double depth = 4.0;
    p.setPen(Qt::NoPen);
    // Two rows of 4-pixel-deep squares are drawn: j = -1 lies behind the line and j = 0 ahead of
    // it. (i + j) % 2 alternates the colours both ways; at i = 0 the back row gives -1, so it
    // starts white while the front row starts dark.
    for (int j = -1; j <= 0; ++j) {
        for (int i = 0; i < count; ++i) {
            const QPointF a = left + step * i + along * (depth * j);
            QPolygonF sq;
            sq << a << a + step << a + step + along * depth << a + along * depth;
            p.setBrush((i + j) % 2 == 0 ? QColor(20, 20, 20) : kWhite);
            p.drawPolygon(sq);
        }
    }
}

void DrawGridMarks(QPainter& p, const PieceLayout& piece)
{
    QPen pen(kWhite, 1.4);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    for (const auto& [centre, heading] : piece.gridMarks) {
        const double rad = heading * kPi / 180.0;
        // `across` is the heading turned a quarter turn and `back` points against the heading.
        // Each mark is a 14.4-pixel bar across the slot, 0.72 lane widths, with 4-pixel ticks
        // pointing backwards from both ends.
        const QPointF across(-std::sin(rad), std::cos(rad));
        const QPointF back(-std::cos(rad), -std::sin(rad));
        const double half = kLaneWidth * 0.36;
        const QPointF a = centre - across * half;
        const QPointF b = centre + across * half;
        p.drawLine(a, b);
        p.drawLine(a, a + back * 4.0);
        p.drawLine(b, b + back * 4.0);
    }
}

}  // namespace

QImage DrawPiece(const PieceLayout& piece, KerbColour kerb)
{
    QImage img(piece.size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    FillBand(p, piece.outline, kOutline);
    const QColor kerbColour = kerb == KerbColour::Red ? kRed : kBlue;
    DrawKerb(p, piece.leftKerb, kerbColour);
    DrawKerb(p, piece.rightKerb, kerbColour);
    FillBand(p, piece.asphalt, QBrush(AsphaltTexture()));

    QPen edge(kWhite, 1.8);
    edge.setCapStyle(Qt::FlatCap);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    for (const auto& line : piece.edgeLines)
        p.drawPath(Path(Extended(line)));

    // Lane lines are not extended, so each dash pattern starts at the line's own first point.
    QPen dash(QColor(225, 225, 220), 1.5);
    dash.setCapStyle(Qt::FlatCap);
    dash.setDashPattern({5.0, 4.0});
    p.setPen(dash);
    for (const auto& line : piece.laneLines)
        p.drawPath(Path(line));

    // A start/finish layout is recognised by a two-point startLine. The chequers are drawn after
    // the grid marks and cover any mark they overlap.
    if (piece.startLine.size() == 2) {
        DrawGridMarks(p, piece);
        DrawChequers(p, piece);
    }
    p.end();
    return img;
}

}  // namespace tresca::pieces

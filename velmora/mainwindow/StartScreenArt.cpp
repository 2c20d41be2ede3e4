/*
 * Paints the start screen's artwork with QPainter: the mode buttons, the application icon and the
 * background. DrawModeButton fills a rounded gradient face and hands its upper picture area to one
 * of four private drawing helpers, chosen by ModeArt. It then shrinks a bold caption until it fits
 * the button's width. VelmoraIcon draws the same emblem at six pixel sizes and collects them in
 * one QIcon. PaintStartBackground draws into any painter and leaves the painter's settings as it
 * found them; DrawStartBackground wraps it in a new pixmap.
 */
#include "velmora/mainwindow/StartScreenArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

const QColor kGold(244, 196, 48);
const QColor kGoldDark(170, 120, 20);

// Every coordinate is a fraction of r's width or height, measured from its centre x or top, so the
// trophy scales with the rectangle it is given.
void DrawTrophy(QPainter& p, const QRectF& r)
{
    const double cx = r.center().x();
    const double w = r.width();
    QLinearGradient metal(r.left(), 0, r.right(), 0);
    metal.setColorAt(0, kGoldDark);
    metal.setColorAt(0.45, kGold.lighter(130));
    metal.setColorAt(1, kGoldDark);
    p.setPen(QPen(kGoldDark.darker(140), 1.5));
    p.setBrush(metal);
    // Handles.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, w * 0.06));
    // Qt gives arc angles in sixteenths of a degree. The left arc starts at 90° and sweeps 180°
    // counter-clockwise through the left side; the right arc starts at -90° and sweeps through the
    // right side, so the two handles mirror each other.
    p.drawArc(QRectF(cx - w * 0.42, r.top() + r.height() * 0.08, w * 0.3, r.height() * 0.32), 90 * 16, 180 * 16);
    p.drawArc(QRectF(cx + w * 0.12, r.top() + r.height() * 0.08, w * 0.3, r.height() * 0.32), -90 * 16, 180 * 16);
    // Cup.
    QPainterPath cup;
    // The cup runs straight across the rim, then curves down to a neck 0.1 of the width wide at
    // 58% of the height. That neck matches the stem below, which is drawn at the same width and
    // height.
    cup.moveTo(cx - w * 0.28, r.top() + r.height() * 0.05);
    cup.lineTo(cx + w * 0.28, r.top() + r.height() * 0.05);
    cup.cubicTo(cx + w * 0.28, r.top() + r.height() * 0.45, cx + w * 0.1, r.top() + r.height() * 0.55, cx + w * 0.05,
                r.top() + r.height() * 0.58);
    cup.lineTo(cx - w * 0.05, r.top() + r.height() * 0.58);
    cup.cubicTo(cx - w * 0.1, r.top() + r.height() * 0.55, cx - w * 0.28, r.top() + r.height() * 0.45,
                cx - w * 0.28, r.top() + r.height() * 0.05);
    p.setPen(QPen(kGoldDark.darker(140), 1.2));
    p.setBrush(metal);
    p.drawPath(cup);
    // Stem and base.
    p.drawRect(QRectF(cx - w * 0.05, r.top() + r.height() * 0.58, w * 0.1, r.height() * 0.18));
    p.drawRoundedRect(QRectF(cx - w * 0.22, r.top() + r.height() * 0.76, w * 0.44, r.height() * 0.1), 2, 2);
    // The brown plinth keeps the dark outline pen set for the cup. It starts at 86% of the height,
    // where the rounded base ends.
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(cx - w * 0.28, r.top() + r.height() * 0.86, w * 0.56, r.height() * 0.12));
    // A star on the cup.
    QPainterPath star;
    const QPointF c(cx, r.top() + r.height() * 0.27);
    const double ro = w * 0.1, ri = w * 0.04;
    // Ten points, 36° apart, alternate between outer radius ro and inner radius ri, giving a
    // five-pointed star. The first point, at -90°, points straight up because screen y grows
    // downward.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rad = (i % 2 == 0) ? ro : ri;
        const QPointF pt(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 220));
    p.drawPath(star);
}

void DrawFlag(QPainter& p, const QRectF& r)
{
    // Pole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 210));
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.12, r.top(), r.width() * 0.06, r.height()), 2, 2);
    // A waving chequered cloth: squares on a sine-bent grid.
    const int cols = 6, rows = 4;
    const double fx = r.left() + r.width() * 0.18, fw = r.width() * 0.74, fh = r.height() * 0.55;
    const double fy = r.top() + r.height() * 0.04;
    // Maps a cloth fraction (u across, v down) to a point on the screen. The vertical shift
    // depends only on u, so every square in a column moves by the same amount and neighbouring
    // squares keep sharing corners.
    auto at = [&](double u, double v) {
        // As u runs from 0 to 1 the sine covers 0.8 of a period, and its amplitude is 6% of r's
        // height. For example, u = 0.3125 gives sin(π/2) = 1, the deepest dip.
        const double wave = std::sin(u * M_PI * 1.6) * r.height() * 0.06;
        return QPointF(fx + u * fw, fy + v * fh + wave);
    };
    for (int i = 0; i < cols; ++i) {
        for (int j = 0; j < rows; ++j) {
            const double u0 = double(i) / cols, u1 = double(i + 1) / cols;
            const double v0 = double(j) / rows, v1 = double(j + 1) / rows;
            QPolygonF q;
            q << at(u0, v0) << at(u1, v0) << at(u1, v1) << at(u0, v1);
            // The parity of i + j alternates dark and light squares like a chessboard, with square
            // (0,0) dark.
            p.setBrush((i + j) % 2 == 0 ? QColor(20, 20, 24) : QColor(250, 250, 250));
            p.drawPolygon(q);
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 40, 50), 1));
    // The outline samples 21 points along the top edge (v = 0) and back along the bottom edge (v =
    // 1). This follows the wave more smoothly than the grid's seven column edges would.
    QPolygonF outline;
    for (int i = 0; i <= 20; ++i)
        outline << at(i / 20.0, 0);
    for (int i = 20; i >= 0; --i)
        outline << at(i / 20.0, 1);
    p.drawPolygon(outline);
}

void DrawLapChart(QPainter& p, const QRectF& r)
{
    const QRectF board(r.left() + r.width() * 0.06, r.top() + r.height() * 0.04, r.width() * 0.88,
                       r.height() * 0.9);
    p.setPen(QPen(QColor(200, 210, 230), 1.2));
    p.setBrush(QColor(250, 252, 255));
    p.drawRoundedRect(board, 4, 4);
    p.setPen(QPen(QColor(200, 210, 228), 1));
    for (int i = 1; i < 5; ++i) {
        const double y = board.top() + board.height() * i / 5.0;
        p.drawLine(QPointF(board.left() + 4, y), QPointF(board.right() - 4, y));
    }
    // Three cars' lap times.
    const QColor colours[] = {QColor(210, 40, 40), QColor(30, 110, 220), QColor(30, 160, 80)};
    // Each value is a fraction of the board's inner height measured down from the top, so smaller
    // values sit higher. For example, 0.2 gives y = top + 6 + (height - 12) × 0.2. The six samples
    // per line are spread evenly across the inner width.
    const double data[3][6] = {{0.7, 0.5, 0.55, 0.35, 0.3, 0.2},
                               {0.8, 0.65, 0.5, 0.55, 0.4, 0.35},
                               {0.55, 0.6, 0.7, 0.6, 0.65, 0.5}};
    for (int s = 0; s < 3; ++s) {
        QPolygonF line;
        for (int i = 0; i < 6; ++i)
            line << QPointF(board.left() + 8 + (board.width() - 16) * i / 5.0,
                            board.top() + 6 + (board.height() - 12) * data[s][i]);
        p.setPen(QPen(colours[s], 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(line);
        p.setBrush(colours[s]);
        p.setPen(Qt::NoPen);
        // A dot marks only the last point of each line.
        p.drawEllipse(line.last(), 2.6, 2.6);
    }
}

void DrawDoor(QPainter& p, const QRectF& r)
{
    const QRectF frame(r.left() + r.width() * 0.22, r.top() + r.height() * 0.02, r.width() * 0.5,
                       r.height() * 0.95);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 40));
    p.drawRect(frame);
    // The door stands ajar: a panel seen at an angle.
    QPolygonF door;
    // The panel hinges on the frame's left edge. Its far edge stands at 72% of the frame's width,
    // dropped by 7% at the top and reaching 2% below the bottom, which suggests a door seen at an
    // angle.
    door << frame.topLeft() << QPointF(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.07)
         << QPointF(frame.left() + frame.width() * 0.72, frame.bottom() + frame.height() * 0.02)
         << frame.bottomLeft();
    QLinearGradient wood(frame.left(), 0, frame.right(), 0);
    wood.setColorAt(0, QColor(150, 92, 48));
    wood.setColorAt(1, QColor(112, 64, 30));
    p.setBrush(wood);
    p.setPen(QPen(QColor(80, 45, 20), 1));
    p.drawPolygon(door);
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(frame.left() + frame.width() * 0.6, frame.center().y()), 2.8, 2.8);
    // An arrow leading out.
    p.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double y = frame.center().y();
    const double x0 = frame.right() - frame.width() * 0.05, x1 = r.right() - r.width() * 0.04;
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    // The two arrowhead strokes run back 7 px from the tip and 6 px up and down.
    p.drawLine(QPointF(x1, y), QPointF(x1 - 7, y - 6));
    p.drawLine(QPointF(x1, y), QPointF(x1 - 7, y + 6));
}

}  // namespace

QPixmap DrawModeButton(ModeArt art, QSize size)
{
    QPixmap pm(size);
    // The transparent fill lets whatever lies behind show through the rounded corners.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-px outline on pixel centres, so it stays crisp and inside
    // the pixmap.
    const QRectF all(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);

    QLinearGradient face(0, 0, 0, size.height());
    face.setColorAt(0, QColor(58, 92, 160));
    face.setColorAt(0.6, QColor(28, 52, 110));
    face.setColorAt(1, QColor(16, 30, 70));
    p.setPen(QPen(QColor(140, 170, 230), 1));
    p.setBrush(face);
    p.drawRoundedRect(all, 10, 10);

    const double pad = size.width() * 0.14;
    // The picture keeps 14% padding on each side and takes 60% of the height, starting at 8%. The
    // caption band starts at 72%.
    const QRectF picture(pad, size.height() * 0.08, size.width() - 2 * pad, size.height() * 0.6);
    switch (art) {
    case ModeArt::Season: DrawTrophy(p, picture); break;
    case ModeArt::SingleRace: DrawFlag(p, picture); break;
    case ModeArt::Practice: DrawLapChart(p, picture); break;
    case ModeArt::Exit: DrawDoor(p, picture); break;
    }

    static const char* const words[] = {"SEASON", "SINGLE RACE", "PRACTICE", "EXIT"};
    // The caption is picked by ModeArt's integer value, so the order of words has to follow the
    // enum's values.
    const QString word = words[static_cast<int>(art)];
    QFont font("DejaVu Sans");
    font.setBold(true);
    // The start size is a eleventh of the height, but never below 9 px. For example, an 88-px
    // button gives 8, which is raised to 9.
    font.setPixelSize(std::max(9, size.height() / 11));
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    QFontMetricsF fm(font);
    // The font shrinks one pixel at a time until the caption is 10 px narrower than the button,
    // but never below 7 px. At 7 px a long word can still be wider than the button.
    while (fm.horizontalAdvance(word) > size.width() - 10 && font.pixelSize() > 7) {
        font.setPixelSize(font.pixelSize() - 1);
        fm = QFontMetricsF(font);
    }
    p.setFont(font);
    const QRectF text(0, size.height() * 0.72, size.width(), size.height() * 0.22);
    // A translucent black copy, offset by one pixel, is drawn first as a shadow beneath the white
    // text.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(text.translated(1, 1), Qt::AlignCenter, word);
    p.setPen(QColor(255, 255, 255));
    p.drawText(text, Qt::AlignCenter, word);
    return pm;
}

QIcon VelmoraIcon()
{
    QIcon icon;
    // Each size is painted separately rather than scaled from the largest one, so the pen widths
    // and fonts are chosen for that size.
    for (int s : {16, 24, 32, 48, 64, 128}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5, 0.5, s - 1.0, s - 1.0);
        QRadialGradient g(r.center(), s / 2.0);
        g.setColorAt(0, QColor(60, 100, 190));
        g.setColorAt(1, QColor(16, 32, 80));
        // The border width grows with size but is never under 1 px; for example, 48 px gives a
        // 2-px border.
        p.setPen(QPen(kGold, std::max(1.0, s / 24.0)));
        p.setBrush(g);
        p.drawEllipse(r);
        // A chequered band behind the letter.
        const int n = 6;
        // The band has six cells across 80% of the width, in two rows starting at 62% of the
        // height. For example, s = 32 gives cells of about 4.27 px. The clip path, inset by s/16,
        // keeps the band inside the border.
        const double cell = s * 0.8 / n;
        const double y0 = s * 0.62;
        p.setPen(Qt::NoPen);
        QPainterPath clip;
        clip.addEllipse(r.adjusted(s / 16.0, s / 16.0, -s / 16.0, -s / 16.0));
        p.setClipPath(clip);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 2; ++j) {
                p.setBrush((i + j) % 2 ? QColor(20, 20, 24) : QColor(245, 245, 245));
                p.drawRect(QRectF(s * 0.1 + i * cell, y0 + j * cell, cell, cell));
            }
        // Clipping is turned off before the letter is drawn, so the letter is never cut by the
        // ellipse.
        p.setClipping(false);
        QFont f("DejaVu Sans");
        f.setBold(true);
        f.setPixelSize(std::max(8, int(s * 0.62)));
        p.setFont(f);
        p.setPen(kGold);
        // The text rectangle is raised by 8% of s, so the letter's centre sits at 37% of the
        // height, above the band.
        p.drawText(QRectF(0, -s * 0.08, s, s * 0.9), Qt::AlignCenter, "V");
        // Painting on the pixmap is finished before it is added to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void PaintStartBackground(QPainter& p, QSize size)
{
    // save() and restore() keep the caller's painter state unchanged, including the antialiasing
    // hint set here.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(14, 26, 58));
    sky.setColorAt(1, QColor(40, 70, 130));
    // expandedTo makes the filled area at least 1×1, even when the size is empty.
    p.fillRect(QRect(QPoint(0, 0), size.expandedTo(QSize(1, 1))), sky);
    // Sweeping lanes of a track bending across the screen.
    const double w = size.width(), h = size.height();
    // Each of the six curves is raised by 3.5% of the height, and each starts and ends 20 px
    // outside the edges. The outer two lanes (0 and 5) are solid, brighter and thicker; the four
    // inner lanes are faint dashes.
    for (int lane = 0; lane < 6; ++lane) {
        QPainterPath path;
        const double off = lane * h * 0.035;
        path.moveTo(-20, h * 0.86 - off);
        path.cubicTo(w * 0.3, h * 0.6 - off, w * 0.55, h * 1.05 - off, w + 20, h * 0.7 - off);
        p.setPen(QPen(QColor(255, 255, 255, lane == 0 || lane == 5 ? 60 : 22), lane == 0 || lane == 5 ? 3 : 1.5,
                      lane == 0 || lane == 5 ? Qt::SolidLine : Qt::DashLine));
        p.drawPath(path);
    }
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setItalic(true);
    // The title size is 9% of the height, kept between 14 and 56 px.
    f.setPixelSize(std::clamp(int(h * 0.09), 14, 56));
    p.setFont(f);
    p.setPen(QColor(244, 196, 48, 200));
    p.drawText(QRectF(0, h * 0.72, w - 24, h * 0.26), Qt::AlignRight | Qt::AlignVCenter, "Velmora 2007");
    p.restore();
}

QPixmap DrawStartBackground(QSize size)
{
    // The pixmap is at least 1×1, because QPainter cannot paint on a null pixmap. It is not
    // cleared first, since the sky gradient covers it.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    PaintStartBackground(p, size);
    return pm;
}

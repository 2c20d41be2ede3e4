/*
 * Paints the race window's pictures with QPainter onto pixmaps of the size asked for, so each
 * picture scales with its widget. Every position and size is a fraction of the pixmap's width or
 * height. Most pictures start from a transparent Blank pixmap; the weather and track-condition
 * pictures fill the whole pixmap with a ground colour instead. Flag and LittleCar are shared
 * helpers that place their shapes around a foot or centre point.
 */
#include "velmora/raceview/RaceViewArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The colour of the words under the race-control button pictures.
const QColor kWordBlue(20, 40, 200);

// Transparent, so whatever lies behind the picture shows through wherever nothing is drawn.
QPixmap Blank(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

void Flag(QPainter& p, QPointF foot, double h, QColor cloth, bool chequered)
{
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(foot, foot - QPointF(0, h));
    const QRectF cloth_r(foot.x(), foot.y() - h, h * 0.7, h * 0.45);
    if (!chequered) {
        p.fillRect(cloth_r, cloth);
        p.setPen(QPen(cloth.darker(160), 1));
        p.drawRect(cloth_r);
        return;
    }
    const int n = 4;
    const double cw = cloth_r.width() / n, ch = cloth_r.height() / 3;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3; ++j)
            p.fillRect(QRectF(cloth_r.x() + i * cw, cloth_r.y() + j * ch, cw, ch), (i + j) % 2 ? Qt::white : Qt::black);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(cloth_r);
}

void LittleCar(QPainter& p, QPointF centre, double len, QColor body)
{
    p.setPen(QPen(body.darker(200), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(centre.x() - len / 2, centre.y() - len * 0.18, len, len * 0.36), 3, 3);
    p.setBrush(Qt::black);
    for (double dx : {-0.3, 0.3})
        for (double dy : {-0.24, 0.24})
            p.drawEllipse(QPointF(centre.x() + dx * len, centre.y() + dy * len), len * 0.08, len * 0.06);
}

}  // namespace

// The top 58% of the height holds the picture and the rest the caption. For example, a 100 by 60
// button gives picH 34.8 and a word band of 25.2 px.
QPixmap RaceButtonPicture(RaceButtonArt art, QSize size)
{
    QPixmap pm = Blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double picH = h * 0.58;
    const QRectF words(0, picH, w, h - picH);
    QString text;
    switch (art) {
    case RaceButtonArt::NextTurn:
        text = "NEXT RACE TURN";
        LittleCar(p, {w * 0.25, picH * 0.6}, w * 0.22, QColor(200, 30, 30));
        LittleCar(p, {w * 0.5, picH * 0.4}, w * 0.22, QColor(30, 120, 40));
        LittleCar(p, {w * 0.75, picH * 0.6}, w * 0.22, QColor(230, 180, 20));
        break;
    case RaceButtonArt::FinishLap: {
        text = "FINISH LAP";
        p.setPen(QPen(QColor(130, 130, 130), picH * 0.16));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(w * 0.22, picH * 0.15, w * 0.56, picH * 0.7));
        break;
    }
    case RaceButtonArt::FinishRace:
        text = "FINISH RACE";
        Flag(p, {w * 0.3, picH * 0.95}, picH * 0.85, Qt::black, true);
        Flag(p, {w * 0.58, picH * 0.95}, picH * 0.85, Qt::black, true);
        break;
    case RaceButtonArt::PauseRace:
        text = "PAUSE RACE";
        for (int i = 0; i < 4; ++i)
            Flag(p, {w * (0.14 + 0.2 * i), picH * 0.95}, picH * 0.8, QColor(250, 215, 0), false);
        break;
    case RaceButtonArt::EndRace:
        text = "END RACE";
        Flag(p, {w * 0.3, picH * 0.95}, picH * 0.85, QColor(220, 20, 20), false);
        Flag(p, {w * 0.58, picH * 0.95}, picH * 0.85, QColor(220, 20, 20), false);
        break;
    case RaceButtonArt::StartRace:
    // Both starts share the single green flag and differ only in their words.
    case RaceButtonArt::StartLap:
        text = art == RaceButtonArt::StartRace ? "START RACE" : "START LAP";
        Flag(p, {w * 0.42, picH * 0.95}, picH * 0.85, QColor(20, 170, 40), false);
        break;
    }
    QFont f = p.font();
    f.setBold(true);
    // The font is half the word band, never below 9 px; in the 60 px example that is 12 px.
    f.setPixelSize(std::max(9, static_cast<int>((h - picH) * 0.5)));
    p.setFont(f);
    p.setPen(kWordBlue);
    // Word wrap lets a caption such as "NEXT RACE TURN" break onto two lines on a narrow button.
    p.drawText(words, Qt::AlignCenter | Qt::TextWordWrap, text);
    return pm;
}

// Three equal-width blocks: second place on the left, first in the centre and tallest at half the
// height, third on the right and lowest. Each block carries its place number.
QPixmap PodiumPicture(QSize size)
{
    QPixmap pm = Blank(size);
    QPainter p(&pm);
    const double w = size.width(), h = size.height();
    const QColor gold(212, 175, 55), silver(192, 192, 200), bronze(205, 127, 50);
    const double step = w / 3.0;
    p.fillRect(QRectF(0, h * 0.62, step, h * 0.38), silver);
    p.fillRect(QRectF(step, h * 0.5, step, h * 0.5), gold);
    p.fillRect(QRectF(2 * step, h * 0.72, step, h * 0.28), bronze);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(8, static_cast<int>(h * 0.18)));
    p.setFont(f);
    p.drawText(QRectF(0, h * 0.62, step, h * 0.38), Qt::AlignCenter, "2");
    p.drawText(QRectF(step, h * 0.5, step, h * 0.5), Qt::AlignCenter, "1");
    p.drawText(QRectF(2 * step, h * 0.72, step, h * 0.28), Qt::AlignCenter, "3");
    return pm;
}

// Green "IN" for the entrance, red "OUT" otherwise. The disc is inset 1 px so its 1.5 px white
// outline is not clipped at the edges.
QPixmap PitMarkerPicture(bool entrance, QSize size)
{
    QPixmap pm = Blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    p.setBrush(entrance ? QColor(20, 150, 40) : QColor(200, 30, 30));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(r);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(7, size.height() / 3));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, entrance ? "IN" : "OUT");
    return pm;
}

QPixmap WeatherPicture(int value, QSize size)
{
    // 2 to 4 rain from grey clouds, 5 grey clouds, 6 the sun half behind a cloud, 7 and up the sun alone.
    QPixmap pm(size);
    // Value 6 and up gets a blue sky; anything lower gets a flat grey sky.
    const bool blueSky = value >= 6;
    // The blue brightens with the value, clamped to 0..12. For example, 6 gives red 0.375 and
    // green 0.65, while 12 gives 0.45 and 0.75.
    const double fair = std::clamp(value, 0, 12) / 12.0;
    pm.fill(blueSky ? QColor::fromRgbF(0.3 + 0.15 * fair, 0.55 + 0.2 * fair, 0.95) : QColor(150, 155, 165));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    if (value >= 6) {
        p.setBrush(QColor(250, 210, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(w * 0.6, h * 0.4), w * 0.22, w * 0.22);
    }
    // The cloud is drawn after the sun, so at 6 a white cloud covers part of it. Below 6 the cloud
    // is dark grey.
    if (value <= 6) {
        const QColor cloud = value < 6 ? QColor(110, 110, 120) : QColor(245, 245, 250);
        p.setBrush(cloud);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(w * 0.35, h * 0.58), w * 0.2, h * 0.15);
        p.drawEllipse(QPointF(w * 0.52, h * 0.52), w * 0.22, h * 0.18);
        p.drawEllipse(QPointF(w * 0.7, h * 0.6), w * 0.16, h * 0.12);
    }
    if (value < 5) {
        p.setPen(QPen(QColor(40, 90, 220), 1.5));
        // Rain streaks number 5 − value: value 4 draws one and value 2 draws three. Each slants 3
        // px to the left as it falls.
        for (int i = 0; i < 5 - value; ++i) {
            const double x = w * (0.25 + 0.12 * i);
            p.drawLine(QPointF(x, h * 0.74), QPointF(x - 3, h * 0.92));
        }
    }
    return pm;
}

QPixmap TrackConditionPicture(bool wet, QSize size)
{
    QPixmap pm(size);
    // Both grounds dark enough for the white words to read (about 5:1 on the dry sand, 8:1 on the wet blue).
    pm.fill(wet ? QColor(60, 80, 120) : QColor(120, 112, 96));
    QPainter p(&pm);
    QFont f = p.font();
    f.setBold(true);
    // The word takes a third of the height, never below 8 px.
    f.setPixelSize(std::max(8, size.height() / 3));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, wet ? "WET" : "DRY");
    return pm;
}

QPixmap BlueFlagPicture(QSize size)
{
    QPixmap pm = Blank(size);
    QPainter p(&pm);
    // The pole stands 15% across on the bottom edge and is the full height less 2 px.
    Flag(p, {size.width() * 0.15, size.height() - 1.0}, size.height() - 2.0, QColor(30, 60, 230), false);
    return pm;
}

// A light grey rounded card over the middle 60% of the width, showing the car's number in a font a
// third of the width, never below 7 px.
QPixmap MissingCarPicture(int car, QSize size)
{
    QPixmap pm = Blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 230, 230));
    p.setPen(QPen(Qt::black, 1));
    p.drawRoundedRect(QRectF(size.width() * 0.2, 1, size.width() * 0.6, size.height() - 2), 4, 4);
    QFont f = p.font();
    f.setPixelSize(std::max(7, size.width() / 3));
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QString::number(car));
    return pm;
}

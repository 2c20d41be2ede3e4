/*
 * Paints top-down car pictures into images with QPainter. Render fills a canvas, then centres,
 * rotates and scales it. PaintCar then picks the body painter by style. DrawCar, DrawCarPreview
 * and DrawMarker call Render with fixed sizes, angles and backgrounds, and CarSets pairs each of
 * the three styles with the same ten liveries. Each painter lays its shapes down in order, so
 * later shapes cover earlier ones: tyres first, then the body over their inner parts, then
 * stripes, glass and details.
 */
#include "tresca/pieces/CarPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace tresca::pieces {

namespace {

const QColor kTyre(24, 24, 26);
const QColor kGlass(28, 40, 58);

QPen Edge(const QColor& c) { return QPen(c.darker(170), 0.7); }

// Draws a tyre as a dark rounded box centred on (cx, cy) with no outline; the body drawn
// afterwards covers its inner part.
void Wheel(QPainter& p, double cx, double cy, double w, double h)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kTyre);
    p.drawRoundedRect(QRectF(cx - w / 2, cy - h / 2, w, h), 0.9, 0.9);
}

// The car faces up, centred on the origin, about 26 pixels long.
void PaintOpenWheel(QPainter& p, const Livery& l)
{
    // The front tyres are narrower and shorter than the rear ones (2.8 by 4.6 against 3.4 by 5.6).
    Wheel(p, -5.4, -8.0, 2.8, 4.6);
    Wheel(p, 5.4, -8.0, 2.8, 4.6);
    Wheel(p, -5.5, 6.2, 3.4, 5.6);
    Wheel(p, 5.5, 6.2, 3.4, 5.6);
    p.setPen(Edge(l.trim));
    p.setBrush(l.trim);
    p.drawRect(QRectF(-6.8, -13.0, 13.6, 2.2));  // front wing
    p.drawRect(QRectF(-6.0, 9.6, 12.0, 3.0));    // rear wing
    // The nose starts narrow at y -12, widens to the sidepods at x ±4 and tapers into the rear
    // wing. Both wings were drawn first, so the body covers their middles.
    QPainterPath body;
    body.moveTo(-1.1, -12.0);
    body.lineTo(1.1, -12.0);
    body.lineTo(2.2, -5.0);
    body.lineTo(4.0, -2.0);
    body.lineTo(4.0, 6.5);
    body.lineTo(2.4, 10.0);
    body.lineTo(-2.4, 10.0);
    body.lineTo(-4.0, 6.5);
    body.lineTo(-4.0, -2.0);
    body.lineTo(-2.2, -5.0);
    body.closeSubpath();
    p.setPen(Edge(l.body));
    p.setBrush(l.body);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(l.accent);
    p.drawRect(QRectF(-0.7, -11.5, 1.4, 8.0));  // nose stripe
    p.setBrush(kGlass);
    p.drawEllipse(QRectF(-1.9, -3.6, 3.8, 6.4));  // cockpit
    p.setBrush(l.accent);
    // The helmet lies inside the cockpit ellipse and is drawn after it, so it stays visible.
    p.drawEllipse(QRectF(-1.4, -1.6, 2.8, 2.8));  // helmet
}

void PaintClosedBody(QPainter& p, const Livery& l, bool stock)
{
    // Half the track width. With half 6.0 the body spans x -5.4 to 5.4, and each tyre, 1.6 wide
    // around ±6.0, shows 1.4 outside it. The stock car comes out 0.6 wider overall.
    const double half = stock ? 6.3 : 6.0;
    Wheel(p, -half, -7.5, 1.6, 4.4);
    Wheel(p, half, -7.5, 1.6, 4.4);
    Wheel(p, -half, 7.5, 1.6, 4.6);
    Wheel(p, half, 7.5, 1.6, 4.6);
    p.setPen(Edge(l.body));
    p.setBrush(l.body);
    // A corner radius of 2.5 gives the stock car a squarer body than the sports car's 4.5.
    p.drawRoundedRect(QRectF(-half + 0.6, -13.0, 2 * half - 1.2, 26.0), stock ? 2.5 : 4.5, stock ? 2.5 : 4.5);
    p.setPen(Qt::NoPen);
    // stripes over bonnet, roof and boot
    p.setBrush(l.accent);
    // The roof is painted later over x -4 to 4, y -4 to 4.6. So the sports car's twin stripes show
    // only on bonnet and boot, and the stock car's cross stripe only beside the roof.
    if (stock) {
        p.drawRect(QRectF(-half + 0.6, -1.0, 2 * half - 1.2, 1.6));
    } else {
        p.drawRect(QRectF(-2.1, -12.8, 1.3, 25.6));
        p.drawRect(QRectF(0.8, -12.8, 1.3, 25.6));
    }
    // glass
    QPainterPath screen;
    screen.moveTo(-4.2, -4.0);
    screen.lineTo(4.2, -4.0);
    screen.lineTo(3.4, -7.0);
    screen.lineTo(-3.4, -7.0);
    screen.closeSubpath();
    p.setBrush(kGlass);
    p.drawPath(screen);
    p.drawRect(QRectF(-3.6, 4.6, 7.2, 2.2));
    p.setBrush(l.body.darker(112));
    // Roof in a slightly darker body colour, drawn after both windows and meeting the windscreen's
    // lower edge at y -4.
    p.drawRect(QRectF(-4.0, -4.0, 8.0, 8.6));  // roof
    if (stock) {
        p.setBrush(QColor(245, 245, 245));
        // Stock car roundel: a white disc with a smaller trim-coloured disc, painted over the
        // roof.
        p.drawEllipse(QRectF(-2.6, -2.2, 5.2, 5.2));  // roundel
        p.setBrush(l.trim);
        p.drawEllipse(QRectF(-1.3, -0.9, 2.6, 2.6));
    }
    // lights
    p.setBrush(QColor(255, 244, 190));
    // Light positions follow half, so the lights stay at the body's corners at either width.
    p.drawEllipse(QRectF(-half + 1.2, -12.8, 2.2, 1.4));
    p.drawEllipse(QRectF(half - 3.4, -12.8, 2.2, 1.4));
    p.setBrush(QColor(200, 20, 20));
    p.drawRect(QRectF(-half + 1.2, 12.0, 2.4, 0.9));
    p.drawRect(QRectF(half - 3.6, 12.0, 2.4, 0.9));
    // spoiler in the trim colour
    p.setBrush(l.trim);
    p.drawRect(QRectF(-half + 0.8, 10.2, 2 * half - 1.6, 1.3));
}

void PaintCar(QPainter& p, CarStyle style, const Livery& l)
{
    // There is no default, so a style outside the enum paints nothing and leaves only the fill.
    switch (style) {
    case CarStyle::OpenWheel: PaintOpenWheel(p, l); break;
    case CarStyle::SportsCar: PaintClosedBody(p, l, false); break;
    case CarStyle::StockCar: PaintClosedBody(p, l, true); break;
    }
}

QImage Render(CarStyle style, const Livery& l, double angle, double scale, const QSize& size, const QColor& fill)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The transforms apply to car coordinates in reverse order: scaled first, then turned about
    // the car's origin, then moved to the image centre, so the car rotates in place. A positive
    // angle turns clockwise on screen.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(angle);
    p.scale(scale, scale);
    PaintCar(p, style, l);
    // Painting is ended before the image is returned.
    p.end();
    return img;
}

std::vector<Livery> Liveries()
{
    // Built anew on each call, so every car set gets its own copy of the same ten schemes (name,
    // body, trim, accent).
    return {
        {"Red", QColor(200, 30, 30), QColor(245, 245, 245), QColor(250, 200, 30)},
        {"Blue", QColor(30, 80, 190), QColor(240, 240, 240), QColor(250, 130, 30)},
        {"Green", QColor(30, 138, 60), QColor(245, 210, 40), QColor(245, 245, 245)},
        {"Yellow", QColor(240, 196, 25), QColor(30, 30, 30), QColor(210, 30, 30)},
        {"Orange", QColor(240, 122, 25), QColor(20, 40, 90), QColor(245, 245, 245)},
        {"Silver", QColor(185, 190, 198), QColor(30, 30, 30), QColor(20, 160, 160)},
        {"Black", QColor(35, 37, 42), QColor(212, 175, 55), QColor(210, 30, 30)},
        {"White", QColor(242, 242, 242), QColor(200, 30, 30), QColor(30, 80, 190)},
        {"Purple", QColor(106, 45, 191), QColor(245, 245, 245), QColor(240, 120, 190)},
        {"Teal", QColor(18, 160, 160), QColor(245, 245, 245), QColor(30, 30, 30)},
    };
}

}  // namespace

std::vector<CarSet> CarSets()
{
    return {
        {"Open Wheel", CarStyle::OpenWheel, Liveries()},
        {"Sports Car", CarStyle::SportsCar, Liveries()},
        {"Stock Car", CarStyle::StockCar, Liveries()},
    };
}

QImage DrawCar(CarStyle style, const Livery& livery, int facing)
{
    // The facing code times 15 degrees gives the angle: facing 6 turns the up-facing car 90
    // degrees to face right, and facing 12 faces it down. It is drawn at natural scale on a
    // transparent 33 by 37 picture.
    return Render(style, livery, 15.0 * facing, 1.0, QSize(kCarPictureWidth, kCarPictureHeight), Qt::transparent);
}

QImage DrawCarPreview(CarStyle style, const Livery& livery)
{
    // At 90 degrees the car faces right. At 2.8 scale its roughly 26 unit length becomes about 73
    // pixels, inside the 96 wide image. The conversion drops alpha, which is harmless because the
    // background is opaque.
    return Render(style, livery, 90.0, 2.8, QSize(96, 64), QColor(214, 219, 226))
        .convertToFormat(QImage::Format_RGB32);
}

QImage DrawMarker(int facing)
{
    const Livery marker{"Marker", QColor(250, 215, 30), QColor(25, 25, 25), QColor(25, 25, 25)};
    QImage img = DrawCar(CarStyle::OpenWheel, marker, facing);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(QColor(220, 20, 20));
    // The dot sits at the picture centre, which is the car's origin after Render's translation,
    // whatever the facing.
    p.drawEllipse(QPointF(kCarPictureWidth / 2.0, kCarPictureHeight / 2.0), 1.7, 1.7);
    p.end();
    return img;
}

}  // namespace tresca::pieces

/*
 * A Qt widget that paints one TrackDesign at 1/m_divisor scale and turns mouse presses, moves and
 * releases into frmMain handler calls. The design's rectangles and marker point are kept in
 * surface-1 twips; ToPixels and MarkerRect convert them to this widget's pixels. A press hit-tests
 * once and keeps the result in m_pressed, and later moves and releases go to that same target
 * until every button is up. With divisor 1 the Picture2, imgPodium, imgTrackInfo2 and imgX2
 * handlers are called; with any other divisor the Picture4, imgPodiumZ, imgTrackInfo4 and imgX4
 * ones are called, and piece numbers are offset by kMaxShownPieces.
 */
#include "tresca/designer/DesignSurface.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/Twips.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmMain.h"

namespace tresca {

namespace {

constexpr double kTwips = platform::kTwipsPerPixel;
// The marker is 16 pixels square at every scale, because MarkerRect sizes it in pixels after
// conversion.
constexpr int kMarkerPixels = 16;

// The mouse buttons as the handlers compare them: 1 left, 2 right, 3 both.
int ButtonBits(Qt::MouseButtons buttons)
{
    // The middle button adds 4, so left plus middle gives 5, which equals neither 1 nor 3.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

DesignSurface::DesignSurface(TrackDesign& design, frmMain& window, int divisor, QWidget* parent)
    : QWidget(parent), m_design(design), m_window(window), m_divisor(divisor)
{
    // paintEvent fills its own dirty rectangle with white, so Qt does not need to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without mouse tracking, Qt sends move events only while a button is held, so mouseMoveEvent
    // runs only during a drag.
    setMouseTracking(false);
}

QSizeF DesignSurface::SurfaceSize() const
{
    // For example, a drawing 9000 twips wide is 4500 twips wide on a divisor-2 surface.
    return QSizeF(static_cast<double>(m_design.m_DrawingWidth) / m_divisor,
                  static_cast<double>(m_design.m_DrawingHeight) / m_divisor);
}

void DesignSurface::FitToDrawing()
{
    const QSizeF size = SurfaceSize();
    resize(platform::TwipsToPixels(size.width()), platform::TwipsToPixels(size.height()));
}

QRectF DesignSurface::ToPixels(const QRectF& rect1) const
{
    // f is the number of surface-1 twips in one pixel of this surface. At 15 twips a pixel and
    // divisor 2, f is 30, so a 3000-twip-wide rectangle becomes 100 pixels wide.
    const double f = kTwips * m_divisor;
    return QRectF(rect1.left() / f, rect1.top() / f, rect1.width() / f, rect1.height() / f);
}

QRectF DesignSurface::MarkerRect() const
{
    const QPointF centre = m_design.m_StretchMarker / (kTwips * m_divisor);
    return QRectF(centre.x() - kMarkerPixels / 2.0, centre.y() - kMarkerPixels / 2.0, kMarkerPixels, kMarkerPixels);
}

void DesignSurface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The painter is clipped to the update region, so the background image drawn over the whole
    // rect() only touches the dirty part.
    const QRectF dirty = event->rect();
    p.fillRect(event->rect(), Qt::white);
    if (m_design.m_Background.visible)
        p.drawImage(rect(), m_design.m_Background.picture);
    auto draw = [&](const SurfaceImage& image) {
        const QRectF r = ToPixels(image.rect);
        if (image.visible && r.intersects(dirty))
            p.drawImage(r, image.picture);
    };
    // Slots 1 to PieceCount+1 are drawn, capped at kMaxShownPieces. The slot just past the placed
    // pieces gets the dashed outline only when the cap did not cut it off (last > PieceCount).
    const int last = std::min<int>(m_design.m_PieceCount + 1, kMaxShownPieces);
    for (int i = 1; i <= last; ++i)
        draw(m_design.m_PieceImage[static_cast<size_t>(i)]);
    if (m_design.m_OutlineVisible && last > m_design.m_PieceCount) {
        p.setPen(QPen(QColor(0, 90, 220), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(ToPixels(m_design.m_PieceImage[static_cast<size_t>(last)].rect));
    }
    // The draw order is pieces, podium, info panel, stretch outline, then marker. Each later item
    // covers the earlier ones, and HitAt tests them in the reverse order.
    draw(m_design.m_Podium);
    if (m_design.m_TrackInfo.visible) {
        const QRectF r = ToPixels(m_design.m_TrackInfo.rect);
        if (r.intersects(dirty))
            p.drawImage(r, m_design.InfoPanel());
    }
    if (m_design.m_StretchOutline.visible) {
        p.setPen(QPen(QColor(220, 30, 30), 2));
        p.setBrush(Qt::NoBrush);
        // The stretch outline is not tested against the dirty rectangle; it is drawn whenever it
        // is visible.
        p.drawRect(ToPixels(m_design.m_StretchOutline.rect));
    }
    if (m_design.m_StretchMarkerVisible) {
        const QRectF r = MarkerRect();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 230, 40));
        // The rectangle is shrunk by one pixel so the 1-pixel border stays inside the 16-pixel
        // square.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(QPen(QColor(200, 0, 0), 2));
        // A red cross is drawn 3 pixels in from each corner of the marker.
        p.drawLine(r.topLeft() + QPointF(3, 3), r.bottomRight() - QPointF(3, 3));
        p.drawLine(r.topRight() + QPointF(-3, 3), r.bottomLeft() + QPointF(3, -3));
    }
}

// px is a position in widget pixels. Pieces are tested from the highest index down and only up to
// PieceCount, so the outline slot past the last piece is never hit.
DesignSurface::Hit DesignSurface::HitAt(const QPointF& px) const
{
    if (m_design.m_StretchMarkerVisible && MarkerRect().contains(px))
        return {Target::Marker, 0};
    if (m_design.m_TrackInfo.visible && ToPixels(m_design.m_TrackInfo.rect).contains(px))
        return {Target::Info, 0};
    if (m_design.m_Podium.visible && ToPixels(m_design.m_Podium.rect).contains(px))
        return {Target::Podium, 0};
    for (int i = m_design.m_PieceCount; i >= 1; --i) {
        const SurfaceImage& image = m_design.m_PieceImage[static_cast<size_t>(i)];
        if (image.visible && ToPixels(image.rect).contains(px))
            return {Target::Piece, i};
    }
    // When nothing is hit, the default Hit is returned: the Surface target with piece 0.
    return {};
}

QPointF DesignSurface::Relative(const Hit& hit, const QPointF& px) const
{
    QRectF rect1;
    switch (hit.target) {
    case Target::Piece: rect1 = m_design.m_PieceImage[static_cast<size_t>(hit.piece)].rect; break;
    case Target::Podium: rect1 = m_design.m_Podium.rect; break;
    case Target::Info: rect1 = m_design.m_TrackInfo.rect; break;
    default: break;
    }
    // px * kTwips converts the pixel position to this surface's twips, and topLeft / m_divisor
    // converts the target's surface-1 origin the same way. The difference is the offset inside the
    // target. For example, at divisor 2 with 15 twips a pixel, pixel (100,40) on a piece whose
    // origin is (3000,1200) gives (0,0). For Surface and Marker the rectangle is empty, so the
    // result is a surface position.
    return px * kTwips - rect1.topLeft() / m_divisor;
}

void DesignSurface::mousePressEvent(QMouseEvent* event)
{
    const QPointF px = event->position();
    const int button = ButtonBits(event->buttons());
    // A new hit test is made only when the pressed button is the only one down. A second button
    // pressed during a drag keeps the first target, so "both" (3) reaches the same handler.
    if (event->buttons() == event->button())
        m_pressed = HitAt(px);
    const QPointF at = Relative(m_pressed, px);
    const bool one = m_divisor == 1;
    // Only Surface and Podium presses are forwarded here; presses on pieces, the info panel and
    // the marker are only recorded for the moves and the release that follow.
    switch (m_pressed.target) {
    case Target::Surface:
        if (one)
            m_window.Picture2_MouseDown(button, at.x(), at.y());
        else
            m_window.Picture4_MouseDown(button, at.x(), at.y());
        break;
    case Target::Podium:
        if (one)
            m_window.imgPodium_MouseDown(button);
        else
            m_window.imgPodiumZ_MouseDown(button);
        break;
    default: break;
    }
}

void DesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    const int button = ButtonBits(event->buttons());
    const QPointF at = Relative(m_pressed, event->position());
    const bool one = m_divisor == 1;
    switch (m_pressed.target) {
    case Target::Piece:
        // On the scaled surface the piece number is offset by kMaxShownPieces, so frmMain can tell
        // the two surfaces' pieces apart.
        m_window.imgTP_MouseMove(m_pressed.piece + (one ? 0 : kMaxShownPieces), button, at.x(), at.y());
        break;
    case Target::Podium:
        if (one)
            m_window.imgPodium_MouseMove(button, at.x(), at.y());
        else
            m_window.imgPodiumZ_MouseMove(button, at.x(), at.y());
        break;
    case Target::Info:
        if (one)
            m_window.imgTrackInfo2_MouseMove(button, at.x(), at.y());
        else
            m_window.imgTrackInfo4_MouseMove(button, at.x(), at.y());
        break;
    default: break;
    }
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    // event->button() is the button just released, not the ones still held down.
    const int button = ButtonBits(event->button());
    const Hit hit = m_pressed;
    const QPointF at = Relative(hit, event->position());
    // The target is kept until the last button is released, so moves made with a remaining button
    // still go to it.
    if (event->buttons() == Qt::NoButton)
        m_pressed = {};
    if (hit.target == Target::Piece)
        m_window.imgTP_MouseUp(hit.piece + (m_divisor == 1 ? 0 : kMaxShownPieces), button, at.x(), at.y());
    else if (hit.target == Target::Marker && button == 1 && HitAt(event->position()).target == Target::Marker)
        m_divisor == 1 ? m_window.imgX2_Click() : m_window.imgX4_Click();
}

}  // namespace tresca

#pragma once

#include <QWidget>

namespace tresca {

class TrackDesign;
class frmMain;

// One drawing surface of the designer (Picture2 at full scale, Picture4 at half scale): paints the
// design's pictures and marks, and hands its mouse events to the window as the picture under the
// pointer receives them. One screen pixel is 15 twips of the surface.
class DesignSurface : public QWidget {
public:
    DesignSurface(TrackDesign& design, frmMain& window, int divisor, QWidget* parent);

    int Divisor() const { return m_divisor; }
    // The drawing's size in twips of this surface.
    QSizeF SurfaceSize() const;
    void FitToDrawing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Target { Surface, Piece, Podium, Info, Marker };
    struct Hit {
        Target target = Target::Surface;
        int piece = 0;
    };
    Hit HitAt(const QPointF& twips) const;
    // A surface-1 rectangle in this surface's pixels.
    QRectF ToPixels(const QRectF& rect1) const;
    QRectF MarkerRect() const;
    QPointF Relative(const Hit& hit, const QPointF& twips) const;

    TrackDesign& m_design;
    frmMain& m_window;
    int m_divisor;
    Hit m_pressed;
};

}  // namespace tresca

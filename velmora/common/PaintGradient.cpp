#include "velmora/common/PaintGradient.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QWidget>
#include <array>
#include <cmath>

#include "platform/VbNum.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"

namespace {

// Drawing is laid out in millimetres; the screen is taken at the fixed 15 twips (96 dpi) per pixel.
constexpr int kPenPixels = 6;

QColor BandColour(double t, int r1, int g1, int b1, int r2, int g2, int b2)
{
    auto mix = [t](int c1, int c2) {
        const double c = (255.0 - t) * (c1 / 255.0) + t * (c2 / 255.0);
        return std::clamp(static_cast<int>(platform::RoundHalfEven(c)), 0, 255);
    };
    return QColor(mix(r1, r2), mix(g1, g2), mix(b1, b2));
}

// What a window's gradient is drawn from, kept with the window so that the picture is drawn again at each new
// size: drawn once at the size the window had then, it would repeat beyond that, with a seam where it starts over.
class GradientKeeper : public QObject {
public:
    explicit GradientKeeper(QWidget* window)
        : QObject(window), m_ground(window->palette().color(QPalette::Window))
    {
        window->installEventFilter(this);
    }

    static GradientKeeper& Of(QWidget* window)
    {
        for (QObject* child : window->children())
            if (auto* keeper = dynamic_cast<GradientKeeper*>(child))
                return *keeper;
        return *new GradientKeeper(window);
    }

    void Paint(QWidget* window, int16_t style, std::array<int16_t, 6> colours)
    {
        m_style = style;
        m_colours = colours;
        Lay(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size() != m_drawn)
            Lay(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void Lay(QWidget* window)
    {
        m_drawn = window->size();
        const auto& [r1, g1, b1, r2, g2, b2] = m_colours;
        const QImage img = RenderGradient(m_drawn, m_style, r1, g1, b1, r2, g2, b2, m_ground);
        QPalette pal = window->palette();
        pal.setBrush(QPalette::Window, QBrush(img));
        window->setPalette(pal);
        window->setAutoFillBackground(true);
        theme::RefreshTones(window);
        window->update();
    }

    QColor m_ground;  // the window's plain colour, under what the style leaves undrawn
    int16_t m_style = 0;
    std::array<int16_t, 6> m_colours{};
    QSize m_drawn;
};

}  // namespace

QImage RenderGradient(QSize pixels, int16_t style, int16_t r1, int16_t g1, int16_t b1, int16_t r2, int16_t g2,
                      int16_t b2, QColor background)
{
    QImage img(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(background);
    // Multiply first so a width of whole millimetres comes out exact.
    const double w = pixels.width() * 25.4 / 96.0;
    const double h = pixels.height() * 25.4 / 96.0;
    if (pixels.width() <= 0 || pixels.height() <= 0 || w == 0 || h == 0)
        return img;

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen;
    pen.setWidth(kPenPixels);
    pen.setCapStyle(Qt::FlatCap);
    auto px = [](double mm) { return mm * 96.0 / 25.4; };
    auto band = [&](double i, float s) {
        pen.setColor(BandColour(i / static_cast<double>(s), r1, g1, b1, r2, g2, b2));
        p.setPen(pen);
    };

    switch (style) {
    case 1: {
        const float s = static_cast<float>(h / 255.0);
        for (int i = 0; i <= static_cast<int>(std::floor(h)); ++i) {
            band(i, s);
            p.drawLine(QPointF(0, px(i)), QPointF(px(w), px(i)));
        }
        break;
    }
    case 2: {
        const float s = static_cast<float>(w / 255.0);
        for (int i = 0; i <= static_cast<int>(std::floor(w)); ++i) {
            band(i, s);
            p.drawLine(QPointF(px(i), 0), QPointF(px(i), px(h)));
        }
        break;
    }
    case 3: {
        const float s = static_cast<float>(2 * w / 255.0);
        for (int i = 0; i <= static_cast<int>(std::floor(2 * w)); ++i) {
            band(i, s);
            p.drawLine(QPointF(px(i), 0), QPointF(px(i - 2 * w), px(2 * h)));
        }
        break;
    }
    case 4: {
        const float s = static_cast<float>(2 * w / 255.0);
        for (int i = 0; i <= static_cast<int>(std::floor(2 * w)); ++i) {
            band(i, s);
            p.drawLine(QPointF(px(i - w), 0), QPointF(px(i), px(2 * h)));
        }
        break;
    }
    case 5: {
        pen.setWidth(kPenPixels * 3);
        const double r = (w / 2 <= h / 2) ? w / 2 : h / 2;
        const float s = static_cast<float>(r / 255.0);
        const QPointF centre(px(w / 2), px(h / 2));
        // The rings step down from the radius itself, so the outermost one has the end colour also when
        // the radius is not a whole number of millimetres.
        for (int k = 0; k <= static_cast<int>(std::floor(r)); ++k) {
            const double i = r - k;
            band(i, s);
            if (i < 1) {
                // The innermost circle, under a millimetre across, is the pen's dot.
                pen.setCapStyle(Qt::RoundCap);
                p.setPen(pen);
                p.drawPoint(centre);
            } else {
                p.drawEllipse(centre, px(i), px(i));
            }
        }
        break;
    }
    default:
        break;
    }
    return img;
}

void PaintGradient(QWidget* window, int16_t style, int16_t r1, int16_t g1, int16_t b1, int16_t r2, int16_t g2,
                   int16_t b2)
{
    if (!window)
        return;
    // Marked first: the style sheet's polish would otherwise put back the palette without the picture.
    const auto luma = [](int r, int g, int b) { return 0.299 * r + 0.587 * g + 0.114 * b; };
    theme::MarkGradientWindow(window, (luma(r1, g1, b1) + luma(r2, g2, b2)) / 2 < 160);
    GradientKeeper::Of(window).Paint(window, style, {r1, g1, b1, r2, g2, b2});
}

void PaintDialogGradient(QWidget* window)
{
    PaintGradient(window, g_GradStyle, g_GradDialogR1, g_GradDialogG1, g_GradDialogB1, g_GradDialogR2,
                  g_GradDialogG2, g_GradDialogB2);
}

void PaintTableGradient(QWidget* window)
{
    PaintGradient(window, g_GradStyle, g_GradTableR1, g_GradTableG1, g_GradTableB1, g_GradTableR2, g_GradTableG2,
                  g_GradTableB2);
}

void PaintGreenGradient(QWidget* window)
{
    PaintGradient(window, g_GradStyle, g_GradGreenR1, g_GradGreenG1, g_GradGreenB1, g_GradGreenR2, g_GradGreenG2,
                  g_GradGreenB2);
}

void PaintRedGradient(QWidget* window)
{
    PaintGradient(window, g_GradStyle, g_GradRedR1, g_GradRedG1, g_GradRedB1, g_GradRedR2, g_GradRedG2,
                  g_GradRedB2);
}

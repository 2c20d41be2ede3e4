#include "tresca/designer/frmFullTrackView.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

#include "platform/EscapeKey.h"
#include "platform/Picture.h"
#include "platform/Twips.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"

namespace tresca {

namespace {
// The information box is shown at no less than this share of its size on the drawing: its smallest words
// are then about 8 pixels high, its name about 11.
constexpr double kInfoReadableScale = 0.7;

QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
                 platform::TwipsToPixels(height));
}
}  // namespace

frmFullTrackView::frmFullTrackView()
{
    setObjectName("frmFullTrackView");
    setWindowTitle("Full Track View");
    setFixedSize(platform::TwipsToPixels(8295), platform::TwipsToPixels(6900));
    imgZoomOut = new QLabel(this);
    imgZoomOut->setObjectName("imgZoomOut");
    imgZoomOut->setGeometry(TwipsRect(120, 120, 8000, 6000));
    imgZoomOut->setScaledContents(true);
    imgZoomOut->setFrameShape(QFrame::Box);
    imgTrackInfo = new QLabel(imgZoomOut);
    imgTrackInfo->setObjectName("imgTrackInfo");
    imgTrackInfo->hide();
    Command1 = new QPushButton("Close", this);
    Command1->setObjectName("Command1");
    platform::SetCancelButton(*this, Command1);
    Command1->setGeometry(TwipsRect(3480, 6240, 1335, 495));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmFullTrackView::Form_Load() { Command1->show(); }

void frmFullTrackView::Form_Unload() { g_FullTrackViewOpen = false; }

void frmFullTrackView::Command1_Click() { accept(); }

bool frmFullTrackView::LoadPicture(const QString& path)
{
    const QPixmap picture = platform::ReadPixmap(path);
    if (picture.isNull())
        return false;
    imgZoomOut->setPixmap(picture);
    return true;
}

void frmFullTrackView::ShowTrackInfo(const TrackDesign& design)
{
    const SurfaceImage& info = design.m_TrackInfo.visible ? design.m_TrackInfo : design.m_TrackInfoPanel;
    if (!info.visible || design.m_DrawingWidth <= 0 || design.m_DrawingHeight <= 0) {
        imgTrackInfo->hide();
        return;
    }
    const QRect room = imgZoomOut->contentsRect();
    const double shrinkX = room.width() / static_cast<double>(design.m_DrawingWidth);
    const double shrinkY = room.height() / static_cast<double>(design.m_DrawingHeight);
    // The share of its size on the drawing the box would keep if it shrank with it, raised to one that reads.
    const double withDrawing = std::min(shrinkX, shrinkY) * platform::kTwipsPerPixel;
    const double scale = std::clamp(withDrawing, kInfoReadableScale, 1.0);
    const QSize size(std::min(room.width(), static_cast<int>(info.rect.width() / platform::kTwipsPerPixel * scale)),
                     std::min(room.height(), static_cast<int>(info.rect.height() / platform::kTwipsPerPixel * scale)));
    // Where its corner lies on the drawing, kept inside the picture when the larger box would run past its edge.
    const int x = std::clamp(room.left() + static_cast<int>(info.rect.left() * shrinkX), room.left(),
                             room.right() + 1 - size.width());
    const int y = std::clamp(room.top() + static_cast<int>(info.rect.top() * shrinkY), room.top(),
                             room.bottom() + 1 - size.height());
    imgTrackInfo->setPixmap(QPixmap::fromImage(design.InfoPanel(size)));
    imgTrackInfo->setGeometry(QRect(QPoint(x, y), size));
    imgTrackInfo->show();
}

}  // namespace tresca

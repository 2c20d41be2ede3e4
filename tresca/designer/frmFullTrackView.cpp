#include "tresca/designer/frmFullTrackView.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "platform/Twips.h"
#include "tresca/designer/TrescaGlobals.h"

namespace tresca {

namespace {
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
    Command1 = new QPushButton("Close", this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(TwipsRect(3480, 6240, 1335, 495));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmFullTrackView::Form_Load() { Command1->show(); }

void frmFullTrackView::Form_Unload() { g_FullTrackViewOpen = false; }

void frmFullTrackView::Command1_Click() { accept(); }

bool frmFullTrackView::LoadPicture(const QString& path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return false;
    imgZoomOut->setPixmap(picture);
    return true;
}

}  // namespace tresca

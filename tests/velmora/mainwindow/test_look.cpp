// What a player sees of the windows built so far: each fits a 1366 x 768 screen, the chosen check box
// or option button stands out on the gradient, and texts open at their start. With VT_SHOTS_DIR set the
// tests also leave their pictures there, each window on a 1366 x 768 screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <memory>

#include "platform/Forms.h"
#include "platform/Look.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmEULA.h"
#include "velmora/mainwindow/frmRaceOptions.h"
#include "velmora/raceview/frmTrackLoad.h"

namespace {

constexpr QSize kScreen(1366, 768);
// A title bar and a task bar take this much of the screen's height.
constexpr int kFrameAndTaskBar = 70;

class Look : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};
    void SetUp() override
    {
        vdata::ResetGlobals();
        g_AppFolder = folder.Path();
        g_TracksFolder = folder.File("Tracks/");
        m_sheetBefore = qApp->styleSheet();
        theme::Apply();
    }
    // The look the test program had before (the shipped one on the tour, none otherwise) comes back.
    void TearDown() override { qApp->setStyleSheet(m_sheetBefore); }
    QString m_sheetBefore;

    // The window as shown, centred on an empty 1366 x 768 screen, saved when pictures are asked for.
    static void Shot(QWidget& w, const char* name)
    {
        const QString dir = qEnvironmentVariable("VT_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QImage screen(kScreen, QImage::Format_RGB32);
        screen.fill(QColor(58, 110, 165));
        QPainter p(&screen);
        const QPixmap window = w.grab();
        const QPoint at((kScreen.width() - window.width()) / 2, std::max(0, (kScreen.height() - window.height()) / 2));
        p.fillRect(QRect(at - QPoint(0, 24), QSize(window.width(), 24)), QColor(40, 40, 48));
        p.setPen(Qt::white);
        p.drawText(QRect(at - QPoint(-8, 24), QSize(window.width(), 24)), Qt::AlignVCenter, w.windowTitle());
        p.drawPixmap(at, window);
        p.end();
        QDir().mkpath(dir);
        ASSERT_TRUE(screen.save(dir + "/" + name + ".png"));
    }

    // Mean brightness (0..255) of a check box's or option button's indicator as drawn.
    static double IndicatorBrightness(QAbstractButton* b)
    {
        QStyleOptionButton opt;
        opt.initFrom(b);
        const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
        const QRect r = b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                                   &opt, b);
        const QImage img = b->grab().toImage();
        double sum = 0;
        int n = 0;
        for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
            for (int x = r.left() + 3; x <= r.right() - 3; ++x, ++n)
                sum += qGray(img.pixel(x, y));
        return n ? sum / n : -1;
    }
};

}  // namespace

TEST_F(Look, TheSettingsDialogFitsTheScreenAndItsChoicesStandOut)
{
    frmRaceOptions& d = platform::Form<frmRaceOptions>();
    d.show();
    QApplication::processEvents();
    EXPECT_LE(d.minimumSizeHint().width(), kScreen.width());
    EXPECT_LE(d.minimumSizeHint().height(), kScreen.height() - kFrameAndTaskBar);
    EXPECT_LE(d.height(), kScreen.height() - kFrameAndTaskBar);
    EXPECT_LE(d.width(), kScreen.width());
    EXPECT_TRUE(d.cmdOK->isVisible());

    ASSERT_TRUE(d.chkLOS->isChecked());
    ASSERT_FALSE(d.chkManDRE->isChecked());
    const double on = IndicatorBrightness(d.chkLOS);
    const double off = IndicatorBrightness(d.chkManDRE);
    EXPECT_GT(off, 170) << "an empty box is light";
    EXPECT_LT(on, off - 50) << "a ticked box carries a dark tick";
    // A chosen option button has a dark dot in a light ring: far darker than an empty one.
    EXPECT_GT(IndicatorBrightness(d.optPointStructure[1]) - IndicatorBrightness(d.optPointStructure[0]), 60);
    EXPECT_GT(IndicatorBrightness(d.optPointStructure[1]), 170);
    // The captions are light on the gradient.
    EXPECT_TRUE(d.property("vtGradient").toBool());
    EXPECT_NE(d.palette().brush(QPalette::Window).textureImage().isNull(), true);
    Shot(d, "settings");
    platform::Unload<frmRaceOptions>();
}

TEST_F(Look, TheAgreementOpensAtItsTopWithItsChoicePlain)
{
    frmEULA eula;
    eula.Form_Load();
    eula.show();
    QApplication::processEvents();
    EXPECT_LE(eula.height(), kScreen.height() - kFrameAndTaskBar);
    ASSERT_GT(eula.rtbEULA->verticalScrollBar()->maximum(), 0) << "the text is longer than its box";
    EXPECT_EQ(eula.rtbEULA->verticalScrollBar()->value(), 0);
    EXPECT_EQ(eula.rtbEULA->textCursor().position(), 0);
    EXPECT_GT(IndicatorBrightness(eula.optEULA[0]) - IndicatorBrightness(eula.optEULA[1]), 60);
    EXPECT_GT(IndicatorBrightness(eula.optEULA[0]), 170);
    EXPECT_FALSE(eula.palette().brush(QPalette::Window).textureImage().isNull()) << "the gradient stays once shown";
    Shot(eula, "agreement");
}

TEST_F(Look, TheChooserShowsItsFolderAndAShippedTrackFillsThePreview)
{
    frmTrackLoad& f = platform::Form<frmTrackLoad>();
    f.show();
    QApplication::processEvents();
    f.Form_Activate();
    ASSERT_GT(f.File1->count(), 0);
    EXPECT_EQ(f.Dir1->currentItem()->text().trimmed(), "Tracks");
    // The shipped track's picture is its track: the preview shows it large, not in a corner.
    const QImage picture = f.picTrkGif->pixmap().toImage();
    ASSERT_FALSE(picture.isNull());
    QRect used;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                used |= QRect(x, y, 1, 1);
    EXPECT_GT(used.width(), picture.width() * 3 / 4) << f.File1->currentItem()->text().toStdString();
    EXPECT_GT(used.height(), picture.height() * 3 / 4) << f.File1->currentItem()->text().toStdString();
    EXPECT_LE(f.height(), kScreen.height() - kFrameAndTaskBar);
    Shot(f, "chooser");
    platform::Unload<frmTrackLoad>();
}

// One check box or option button drawn by `style` in `state` on a ground of the gradient's blue.
static QImage Indicator(const QStyle& style, QStyle::PrimitiveElement element, QStyle::State state)
{
    QImage picture(22, 22, QImage::Format_RGB32);
    picture.fill(QColor(58, 110, 165));
    QStyleOptionButton opt;
    opt.rect = QRect(3, 3, 16, 16);
    opt.state = state;
    opt.palette = QApplication::palette();
    QPainter p(&picture);
    style.drawPrimitive(element, &opt, &p, nullptr);
    return picture;
}

TEST_F(Look, CheckBoxesAndOptionButtonsAreDrawnAsTheTrackBuilderDrawsThem)
{
    const std::unique_ptr<QStyle> shared(platform::NewLookStyle());
    using S = QStyle;
    const S::State states[] = {S::State_Enabled | S::State_Off, S::State_Enabled | S::State_On,
                               S::State_Enabled | S::State_NoChange, S::State_Enabled | S::State_Off | S::State_MouseOver,
                               S::State_Off, S::State_On};
    for (const S::PrimitiveElement element : {S::PE_IndicatorCheckBox, S::PE_IndicatorRadioButton})
        for (const S::State state : states)
            EXPECT_TRUE(Indicator(*qApp->style(), element, state) == Indicator(*shared, element, state))
                << "element " << element << ", state " << state;
}

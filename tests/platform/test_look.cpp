// The look both programs wear: disabled words read on every ground a control lays under them and still look
// disabled; selected words read on the selection; check boxes and option buttons stand out wherever they lie.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "platform/Look.h"
#include "support/Contrast.h"

using testsupport::ContrastRatio;

TEST(Look, DisabledWordsReadOnEveryGroundAndStayDimmerThanEnabledOnes)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const QPalette pal = platform::LookPalette(*fusion);
    const struct {
        QPalette::ColorRole words, ground;
        QPalette::ColorGroup groundGroup;
    } cases[] = {
        {QPalette::WindowText, QPalette::Window, QPalette::Disabled},  // a caption in a disabled frame
        {QPalette::WindowText, QPalette::Window, QPalette::Active},    // a disabled caption in a window
        {QPalette::ButtonText, QPalette::Button, QPalette::Disabled},  // a disabled button
        {QPalette::Text, QPalette::Base, QPalette::Active},            // a disabled menu item, a list row
        {QPalette::Text, QPalette::Base, QPalette::Disabled},          // a disabled list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words << " on " << c.ground << " of group " << c.groundGroup);
        const QColor disabled = pal.color(QPalette::Disabled, c.words);
        const QColor ground = pal.color(c.groundGroup, c.ground);
        EXPECT_GE(ContrastRatio(disabled, ground), testsupport::kDisabledContrast);
        EXPECT_LT(ContrastRatio(disabled, ground), ContrastRatio(pal.color(QPalette::Active, c.words), ground) / 2)
            << "plainly dimmer than enabled words";
    }
}

TEST(Look, SelectedWordsReadOnTheSelectionInEveryWindow)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const QPalette pal = platform::LookPalette(*fusion);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_GE(ContrastRatio(pal.color(group, QPalette::HighlightedText), pal.color(group, QPalette::Highlight)),
                  testsupport::kReadableContrast)
            << group;
        // A selection still stands out from the rows around it.
        EXPECT_GE(ContrastRatio(pal.color(group, QPalette::Highlight), pal.color(group, QPalette::Base)), 3.0) << group;
    }
    EXPECT_GE(ContrastRatio(pal.color(QPalette::Disabled, QPalette::HighlightedText),
                            pal.color(QPalette::Disabled, QPalette::Highlight)),
              testsupport::kDisabledContrast);
}

namespace {

// The shared look laid over the whole test program while it lives; the look it had before comes back after.
class LookApplied {
public:
    LookApplied() : m_style(QApplication::style()->name()), m_palette(QApplication::palette()) { platform::ApplyLook(); }
    ~LookApplied()
    {
        QApplication::setStyle(m_style);
        QApplication::setPalette(m_palette);
    }
    LookApplied(const LookApplied&) = delete;
    LookApplied& operator=(const LookApplied&) = delete;

private:
    QString m_style;
    QPalette m_palette;
};

}  // namespace

TEST(Look, CheckBoxesAndOptionButtonsStandOutOnLightAndDarkGrounds)
{
    const LookApplied look;
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    for (const bool dark : {false, true}) {
        // The window's own light grey, and a dark panel as a window that paints its own ground lays under them.
        auto* panel = new QWidget;
        if (dark) {
            QPalette pal = panel->palette();
            pal.setColor(QPalette::Window, QColor(16, 32, 80));
            pal.setColor(QPalette::WindowText, Qt::white);
            panel->setPalette(pal);
            panel->setAutoFillBackground(true);
        }
        auto* column = new QVBoxLayout(panel);
        for (const Qt::CheckState state : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
            auto* box = new QCheckBox(state == Qt::Unchecked ? "Empty" : state == Qt::Checked ? "Ticked" : "Partly");
            box->setObjectName(QString("chk%1%2").arg(dark ? "Dark" : "Light").arg(state));
            box->setTristate(state == Qt::PartiallyChecked);
            box->setCheckState(state);
            column->addWidget(box);
        }
        for (const bool on : {false, true}) {
            // Each in a group of its own, so both can be chosen at once.
            auto* group = new QWidget;
            auto* option = new QRadioButton(on ? "Chosen" : "Not chosen", group);
            option->setObjectName(QString("opt%1%2").arg(dark ? "Dark" : "Light").arg(on));
            option->setChecked(on);
            (new QVBoxLayout(group))->addWidget(option);
            column->addWidget(group);
        }
        row->addWidget(panel);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    testsupport::ExpectReadable(window, "check boxes and option buttons on light and dark grounds");
}

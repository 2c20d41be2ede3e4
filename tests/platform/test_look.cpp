// The palette both programs wear: disabled words read on every ground a control lays under them and still look
// disabled; selected words read on the selection.
#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleFactory>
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

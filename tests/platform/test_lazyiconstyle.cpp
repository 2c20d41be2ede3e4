/*
 * Checks that platform::LazyIconStyle hands out standard icons that look like a plain Fusion
 * style's icons, and that an icon kept after its style is destroyed draws nothing. A separate
 * Fusion instance serves as the reference for the pixel and size comparisons.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <memory>

#include "platform/LazyIconStyle.h"

namespace {

// The icon is rendered at 16 by 16 so two icons can be compared pixel for pixel as images.
QImage Picture(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

}  // namespace

TEST(LazyIconStyle, ItsIconsShowWhatTheBaseStyleDraws)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    platform::LazyIconStyle style(QStyleFactory::create("Fusion"));
    for (QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                         QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning}) {
        SCOPED_TRACE(which);
        const QIcon icon = style.standardIcon(which);
        EXPECT_FALSE(icon.isNull());
        const QImage expected = Picture(fusion->standardIcon(which));
        // An empty reference image would let the equality below pass on two null images, so its
        // absence stops the case.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Picture(icon), expected);
        // Matching pixels alone could hide a different reported size, so the size is compared too.
        EXPECT_EQ(icon.actualSize(QSize(16, 16)), fusion->standardIcon(which).actualSize(QSize(16, 16)));
    }
}

TEST(LazyIconStyle, AnArrowThatOutlivesItsStyleDrawsNothing)
{
    QIcon arrow;
    {
        platform::LazyIconStyle style(QStyleFactory::create("Fusion"));
        arrow = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    }
    // The style is gone once its block ends, so drawing the kept icon must give a null pixmap.
    EXPECT_TRUE(arrow.pixmap(QSize(16, 16)).isNull());
}

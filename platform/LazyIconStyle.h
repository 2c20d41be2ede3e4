#pragma once

#include <QProxyStyle>

namespace platform {

// A style that hands out the tool bar extension arrows as icons that load their picture only when first
// shown. Every menu bar asks for one while it is built, and loading it brings in all the image format plugins
// before the first window can paint, although a menu bar that fits its window never shows the arrow.
class LazyIconStyle : public QProxyStyle {
public:
    // `base` as QProxyStyle takes it: nullptr for the platform's default style.
    explicit LazyIconStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace platform

#pragma once

#include <QLabel>

namespace platform {

// A label whose text never widens its window, as a status bar's panel must not: it asks for room for its whole
// text, but takes no more than `leastWidth` if that is all there is, and then cuts the text with "…" (at its end,
// or in its middle for a path, whose file name is at its end) and offers the whole text as its tip. text() stays
// whole.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent, int leastWidth = 0, Qt::TextElideMode cut = Qt::ElideRight);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_LeastWidth;
    Qt::TextElideMode m_Cut;
};

}  // namespace platform

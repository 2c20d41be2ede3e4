#pragma once

// Report pages as two browsers show them: the program's page view and headless Chromium (Debian chromium).
// Both are asked where every piece of text lies, and both are photographed at the same size, so a test can
// tell whether the page view shows a page as a web browser does.
#include <QImage>
#include <QString>
#include <vector>

namespace platform {
class HtmlView;
}

namespace testsupport {

// One run of text as laid out: its words, where it starts on the page and how wide it is, in CSS pixels.
struct TextBox {
    QString text;
    int x = 0, y = 0, width = 0;
};

struct PageLook {
    bool shown = false;  // false when the browser could not show the page (the log says why)
    QString log;
    QImage shot;  // the top of the page, at the size asked for
    std::vector<TextBox> texts;
};

// Chromium's path, or empty when it is not installed.
QString ChromiumExecutable();

// Opens `page` headless at `width` x `height`: a screenshot saved at `shotPath`; with `layout` the text boxes
// too (read from a copy of the page beside it that reports them). Console messages land in the log.
PageLook OpenInChromium(const QString& page, const QString& shotPath, int width, int height, bool layout = true);

// Waits until the view has loaded its page and painted it (more than one colour on it); false if it did not.
bool WaitPainted(platform::HtmlView& view);

// The same page in the program's page view at the same size (shown on the current platform).
PageLook OpenInPageView(platform::HtmlView& view, const QString& page, int width, int height);

// How far two looks of one page lie apart.
struct LookDifference {
    QString firstMismatch;      // the first text that is missing, extra or in another order; empty when none
    int matched = 0;            // texts found in both, in the same order
    int worstShift = 0;         // the largest distance, in pixels, a text stands from its place in the other
    QString worstText;          // the text that moved most
    double pictureDifference = 0;  // mean difference of the two screenshots downscaled by 4, 0..1
};
LookDifference CompareLooks(const PageLook& a, const PageLook& b);

// The page in a page view and in Chromium at 1366 x 768, photographed (kept in build/tests/report_shots/ and
// in VT_SHOT_DIR when set, as `name`_view.png, `name`_chromium.png and `name`_pair.png) and compared.
// `compared` is false when Chromium could not show it (the log says why).
struct PagePair {
    bool compared = false;
    QString log;
    LookDifference difference;
};
PagePair ComparePageViewWithChromium(const QString& page, const QString& name);

// The page view shows a page as Chromium does: the same texts in the same order, each within two pixels of
// where Chromium puts it, and screenshots at 1366 x 768 that differ by less than 2% once both are scaled down
// by four (what is left comes from text smoothing and the scroll bar's corner).
void ExpectSameLook(const LookDifference& d, const QString& name);

// The two screenshots side by side, the page view on the left, for people to look at.
QImage SideBySide(const QImage& left, const QImage& right);

}  // namespace testsupport

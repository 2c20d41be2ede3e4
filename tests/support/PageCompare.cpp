/*
 * Lays out one report page in two renderers and measures how far apart they are. OpenInChromium
 * runs headless Chromium twice. The first run takes a screenshot. The second uses --dump-dom on a
 * copy of the page with a script appended that writes kTextBoxes' result into a pre element.
 * OpenInPageView evaluates the same script inside HtmlView and grabs the widget. CompareLooks
 * pairs text boxes by index and averages the colour difference of the downscaled screenshots.
 * ComparePageViewWithChromium drives both renderers, saves the pictures and returns the difference
 * for ExpectSameLook.
 */
#include "support/PageCompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include "platform/HtmlView.h"

namespace testsupport {

namespace {

// Every visible run of text in document order, with its box; the same script runs in both browsers.
const char* const kTextBoxes = R"js((function () {
  const out = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const text = n.textContent.replace(/\s+/g, ' ').trim();
    if (!text) continue;
    const range = document.createRange();
    range.selectNodeContents(n);
    const box = range.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) continue;
    out.push([text, Math.round(box.left + window.scrollX), Math.round(box.top + window.scrollY),
              Math.round(box.width)]);
  }
  return JSON.stringify(out);
})())js";

// Each element is a four-item array of text, x, y and width. Text that is not a JSON array gives
// no boxes, and a missing item reads as an empty string or 0.
std::vector<TextBox> ParseTextBoxes(const QString& json)
{
    std::vector<TextBox> boxes;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonArray a = v.toArray();
        boxes.push_back({a.at(0).toString(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()});
    }
    return boxes;
}

// Runs Chromium headless with `extra` arguments on `url`; empty log and false when it did not run to its end.
bool RunChromium(const QStringList& extra, const QString& url, int width, int height, QString& output, QString& log)
{
    // Without an executable, output and log are left untouched.
    const QString exe = ChromiumExecutable();
    if (exe.isEmpty())
        return false;
    // Each run gets a fresh profile, which is removed when this function returns, after the
    // process has ended.
    QTemporaryDir profile;
    QProcess p;
    p.start(exe, QStringList{"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                             "--disable-background-networking", "--disable-component-update", "--disable-sync",
                             "--user-data-dir=" + profile.path(), "--enable-logging=stderr", "--v=0",
                             "--hide-scrollbars", QString("--window-size=%1,%2").arg(width).arg(height)} +
                     extra + QStringList{url});
    // Allows 20 s to start and 180 s to finish; on timeout the process is killed and reaped before
    // returning false.
    if (!p.waitForStarted(20000))
        return false;
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    output = QString::fromUtf8(p.readAllStandardOutput());
    // The log is appended to, so both Chromium runs of OpenInChromium collect their messages in
    // look.log, while output is replaced.
    log += QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitCode() == 0;
}

}  // namespace

QString ChromiumExecutable() { return QStandardPaths::findExecutable("chromium"); }

PageLook OpenInChromium(const QString& page, const QString& shotPath, int width, int height, bool layout)
{
    PageLook look;
    QString ignored;
    // Removes any old screenshot so that a stale picture is not read when Chromium writes none.
    QFile::remove(shotPath);
    // FullyEncoded percent-encodes spaces and other characters in the path, so Chromium receives
    // the URL as one argument.
    const QString url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()).toString(QUrl::FullyEncoded);
    if (!RunChromium({"--screenshot=" + shotPath}, url, width, height, ignored, look.log))
        return look;
    // A missing or unreadable file gives a null image, which ends the call with shown false.
    look.shot = QImage(shotPath);
    if (look.shot.isNull())
        return look;
    if (layout) {
        // A copy beside the page (its pictures resolve alike) that writes its text boxes into itself once
        // loaded; Chromium prints the page as it then stands.
        QFile original(page);
        if (!original.open(QIODevice::ReadOnly))
            return look;
        const QString probe = page + ".probe.html";
        QFile copy(probe);
        if (!copy.open(QIODevice::WriteOnly))
            return look;
        copy.write(original.readAll());
        // encodeURIComponent leaves no '<' or '&' in the text, so the dumped DOM holds it
        // unescaped; the regex's [^<]* and fromPercentEncoding below rely on that.
        copy.write(QString("<SCRIPT>window.addEventListener('load', function () { const p = "
                           "document.createElement('pre'); p.id = 'vt-boxes'; p.textContent = "
                           "encodeURIComponent(%1); document.body.appendChild(p); });</SCRIPT>")
                       .arg(kTextBoxes)
                       .toUtf8());
        copy.close();
        QString dom;
        const bool ran = RunChromium({"--dump-dom"}, QUrl::fromLocalFile(probe).toString(QUrl::FullyEncoded),
                                     width, height, dom, look.log);
        QFile::remove(probe);
        // Compiled once and reused on every call.
        static const QRegularExpression boxes(R"(<pre id="vt-boxes">([^<]*)</pre>)");
        const QRegularExpressionMatch m = boxes.match(dom);
        if (!ran || !m.hasMatch())
            return look;
        // Every early return above leaves shown false, though shot may already be set.
        look.texts = ParseTextBoxes(QUrl::fromPercentEncoding(m.captured(1).toUtf8()));
    }
    look.shown = true;
    return look;
}

bool WaitPainted(platform::HtmlView& view)
{
    if (!view.WaitLoaded())
        return false;
    // The engine paints a moment after the page has loaded.
    for (int i = 0; i < 200; ++i) {
        // The conversion to RGB32 lets raw pixel values be compared directly.
        const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Inside the edges, where the scroll bars of a view not yet at its size would stand.
        const QRgb first = shot.pixel(shot.width() / 2, shot.height() / 2);
        // Samples every seventh pixel, 20 px inside each edge, against the centre; one differing
        // pixel counts as painted. There are at most 200 rounds, each processing events for up to
        // 50 ms.
        for (int y = 20; y < shot.height() - 20; y += 7)
            for (int x = 20; x < shot.width() - 20; x += 7)
                if (shot.pixel(x, y) != first)
                    return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return false;
}

PageLook OpenInPageView(platform::HtmlView& view, const QString& page, int width, int height)
{
    PageLook look;
    view.resize(width, height);
    view.show();
    // A failed navigation or load returns a look with nothing shown.
    if (!view.Navigate(page) || !view.WaitLoaded())
        return look;
    // Texts are read before the paint wait, and shown depends only on texts being found, not on
    // WaitPainted's result.
    look.texts = ParseTextBoxes(view.Evaluate(kTextBoxes).toString());
    WaitPainted(view);
    look.shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    look.shown = !look.texts.empty();
    return look;
}

LookDifference CompareLooks(const PageLook& a, const PageLook& b)
{
    LookDifference d;
    // Pairs by index up to the shorter list and stops at the first differing text, so matched
    // counts the common leading run.
    const size_t n = std::min(a.texts.size(), b.texts.size());
    for (size_t i = 0; i < n; ++i) {
        const TextBox& ta = a.texts[i];
        const TextBox& tb = b.texts[i];
        if (ta.text != tb.text) {
            d.firstMismatch = QString("#%1: \"%2\" against \"%3\"").arg(i).arg(ta.text, tb.text);
            break;
        }
        ++d.matched;
        // The shift is the largest of the x, y and width differences; for example, differences of
        // 1, 3 and 0 give 3.
        const int shift = std::max({std::abs(ta.x - tb.x), std::abs(ta.y - tb.y), std::abs(ta.width - tb.width)});
        if (shift > d.worstShift) {
            d.worstShift = shift;
            d.worstText = QString("#%1 \"%2\" at (%3,%4) w %5 against (%6,%7) w %8")
                              .arg(i)
                              .arg(ta.text.left(40))
                              .arg(ta.x)
                              .arg(ta.y)
                              .arg(ta.width)
                              .arg(tb.x)
                              .arg(tb.y)
                              .arg(tb.width);
        }
    }
    // When all shared texts agree but the counts differ, the counts are reported instead, for
    // example "30 texts against 31".
    if (d.firstMismatch.isEmpty() && a.texts.size() != b.texts.size())
        d.firstMismatch = QString("%1 texts against %2").arg(a.texts.size()).arg(b.texts.size());

    // A null shot, or shots of different sizes, score 1, the maximum.
    if (!a.shot.isNull() && a.shot.size() == b.shot.size()) {
        // Scroll bars differ between the two; the right edge where they stand is left out.
        const QRect area(0, 0, a.shot.width() - 20, a.shot.height());
        // At 1366 x 768 the area is 1346 x 768, scaled to about 336 x 192.
        const QSize small = area.size() / 4;
        const QImage sa = a.shot.copy(area).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
        const QImage sb = b.shot.copy(area).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
        double sum = 0;
        for (int y = 0; y < sa.height(); ++y)
            for (int x = 0; x < sa.width(); ++x) {
                const QRgb pa = sa.pixel(x, y), pb = sb.pixel(x, y);
                sum += std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) +
                       std::abs(qBlue(pa) - qBlue(pb));
            }
        // Divides by 3 × 255 per pixel, so 0 means identical and 1 means black against white
        // everywhere.
        d.pictureDifference = sum / (3.0 * 255.0 * sa.width() * sa.height());
    } else {
        d.pictureDifference = 1;
    }
    return d;
}

PagePair ComparePageViewWithChromium(const QString& page, const QString& name)
{
    PagePair pair;
    // The folder beside the test binary always comes first, and Chromium writes its screenshot
    // there.
    QStringList dirs{QCoreApplication::applicationDirPath() + "/report_shots/"};
    if (!qEnvironmentVariableIsEmpty("VT_SHOT_DIR"))
        dirs << qEnvironmentVariable("VT_SHOT_DIR") + "/";
    for (const QString& dir : dirs)
        QDir().mkpath(dir);
    const PageLook chromium = OpenInChromium(page, dirs[0] + name + "_chromium.png", 1366, 768);
    pair.log = chromium.log;
    // When Chromium fails, the page view is never opened and compared stays false.
    if (!chromium.shown)
        return pair;
    platform::HtmlView view;
    const PageLook shown = OpenInPageView(view, page, 1366, 768);
    for (const QString& dir : dirs) {
        shown.shot.save(dir + name + "_view.png");
        // Chromium's shot is saved again in every folder, overwriting the copy Chromium wrote in
        // the first.
        chromium.shot.save(dir + name + "_chromium.png");
        SideBySide(shown.shot, chromium.shot).save(dir + name + "_pair.png");
    }
    pair.compared = true;
    pair.difference = CompareLooks(shown, chromium);
    return pair;
}

void ExpectSameLook(const LookDifference& d, const QString& name)
{
    EXPECT_EQ(d.firstMismatch, "") << name.toStdString();
    // More than 20 matched texts are required, so a nearly empty page fails even with no mismatch.
    EXPECT_GT(d.matched, 20) << name.toStdString();
    EXPECT_LE(d.worstShift, 2) << name.toStdString() << ": " << d.worstText.toStdString();
    EXPECT_LT(d.pictureDifference, 0.02) << name.toStdString();
}

QImage SideBySide(const QImage& left, const QImage& right)
{
    const int gap = 12;
    // The canvas is as tall as the taller shot; the gap and any uncovered area stay grey.
    QImage both(left.width() + gap + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    both.fill(QColor(90, 90, 90));
    QPainter p(&both);
    p.drawImage(0, 0, left);
    p.drawImage(left.width() + gap, 0, right);
    return both;
}

}  // namespace testsupport

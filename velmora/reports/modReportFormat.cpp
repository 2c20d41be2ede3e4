/*
 * Shared text pieces for report pages. HtmlFontCell fills the global font tags and cell openers
 * once at start-up, and the other functions turn times, gaps, numbers and race text into the
 * strings pages show. The time formatters round to whole milliseconds through Milliseconds and pad
 * with Digits. GapText rounds through FixedDecimals before deciding whether a gap counts as zero.
 */
#include "velmora/reports/modReportFormat.h"

#include <cmath>
#include <cstdint>

#include "platform/VbNum.h"

namespace {

QString FontTag(const char* face, int size, const char* colour)
{
    const QChar q('"');
    return QString("<FONT FACE = ") + q + face + q + "SIZE =" + q + QString::number(size) + q + "COLOR =" + q +
           colour + q + ">";
}

// The duration in whole thousandths of a second; callers pass no negative time, a stray one shows as 0.
int64_t Milliseconds(double seconds)
{
    // Written as a negated test so that NaN, zero and negatives all return 0.
    if (!(seconds > 0.0))
        return 0;
    return static_cast<int64_t>(std::llround(seconds * 1000.0));
}

// rightJustified does not cut, so a value wider than width keeps all its digits: Digits(123, 2)
// gives "123".
QString Digits(int64_t value, int width) { return QString::number(value).rightJustified(width, '0'); }

}  // namespace

void HtmlFontCell()
{
    QString* const black[] = {&g_HtmlTimes1Black,   &g_HtmlTimes2Black,   &g_HtmlTimes3Black,   &g_HtmlTimes4Black,
                              &g_HtmlTimes5Black,   &g_HtmlCourier1Black, &g_HtmlCourier2Black, &g_HtmlCourier3Black,
                              &g_HtmlCourier4Black, &g_HtmlCourier5Black};
    QString* const white[] = {&g_HtmlTimes1White,   &g_HtmlTimes2White,   &g_HtmlTimes3White,   &g_HtmlTimes4White,
                              &g_HtmlTimes5White,   &g_HtmlCourier1White, &g_HtmlCourier2White, &g_HtmlCourier3White,
                              &g_HtmlCourier4White, &g_HtmlCourier5White};
    // Indexes 0..4 are Times sizes 1..5 and indexes 5..9 are Courier sizes 1..5; i = 6 gives
    // Courier New size 2, for g_HtmlCourier2Black and g_HtmlCourier2White.
    for (int i = 0; i < 10; ++i) {
        const char* face = i < 5 ? "Times New Roman" : "Courier New";
        *black[i] = FontTag(face, i % 5 + 1, "#000000");
        *white[i] = FontTag(face, i % 5 + 1, "#FFFFFF");
    }
    g_HtmlAlignCenter = "ALIGN=\"CENTER\"";
    // Built after the loop because both cell openers embed g_HtmlCourier2Black; built earlier,
    // they would take an empty tag.
    g_HtmlCell = "<TD> " + g_HtmlCourier2Black;
    g_HtmlCellCenter = "<TD " + g_HtmlAlignCenter + ">" + g_HtmlCourier2Black;
}

QString FormatTimeMS(const double& seconds)
{
    // Rounding to milliseconds before truncating to seconds makes 59.9996 s read "01:00" rather
    // than "00:59".
    const int64_t whole = Milliseconds(seconds) / 1000;
    const int64_t h = whole / 3600;
    const QString ms = Digits(whole % 3600 / 60, 2) + ":" + Digits(whole % 60, 2);
    return h == 0 ? ms : Digits(h, 2) + ":" + ms;
}

QString FormatTimeMSms(const double& seconds)
{
    const int64_t ms = Milliseconds(seconds);
    const int64_t whole = ms / 1000;
    // Hours are dropped, and minutes are not padded: 61.0004 s gives "1:01.000".
    return QString::number(whole % 3600 / 60) + ":" + Digits(whole % 60, 2) + "." + Digits(ms % 1000, 3);
}

QString HtmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

QString FixedDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = value;
    // Only values whose scaled form stays below 1e15 are rounded here; infinities, NaN and huge
    // values reach FormatFixed unchanged.
    if (std::isfinite(value) && std::fabs(value * scale) < 1e15)
        rounded = std::round(value * scale) / scale;  // std::round takes a half away from zero
    return platform::FormatFixed(rounded, decimals);
}

QString GapText(double secondsBehind, int lapsBehind)
{
    // A lap count of one or more wins over any seconds passed.
    if (lapsBehind >= 1)
        return lapsBehind == 1 ? QString("1 lap") : QString::number(lapsBehind) + " laps";
    const QString shown = FixedDecimals(std::fabs(secondsBehind), 2);
    // Level (or a hair ahead, where a crossing car's turn is split) is no gap: never "-0.00" nor "--".
    return secondsBehind <= 0 || shown == "0.00" ? QString("0.00") : "-" + shown;
}

QString FixedWidth(const QString& text, int width) { return text.left(width).leftJustified(width, ' '); }

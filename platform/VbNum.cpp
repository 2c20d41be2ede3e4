/*
 * BASIC-style rounding, whole-number conversion, number reading and US formatting. CLng and CInt
 * round through RoundHalfEven, then clamp to their type's range. Val and NumericValue share
 * ScanRadix, for &H and &O literals, and ScanDecimal: Val takes the number at the text's start,
 * blanks inside allowed, while NumericValue needs the whole trimmed text to be one.
 */
#include "platform/VbNum.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <QRegularExpression>

namespace platform {

double Int(double x) { return std::floor(x); }

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    // An exact half takes the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (lower -3, fmod
    // -1) gives -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
}

int32_t CLng(double x)
{
    const double r = RoundHalfEven(x);
    // NaN gives 0; infinities fall to the clamps.
    if (std::isnan(r))
        return 0;
    // Clamped before the cast, as converting an out-of-range double to int32_t is undefined.
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int16_t CInt(double x)
{
    // Clamps in two steps: 40000.4 rounds to 40000, which clamps to 32767.
    const int32_t v = CLng(x);
    if (v > 32767)
        return 32767;
    if (v < -32768)
        return -32768;
    return static_cast<int16_t>(v);
}

bool FitsInt16(double x)
{
    // The rounded value is tested: 32767.5 rounds to 32768 and does not fit.
    const double r = RoundHalfEven(x);
    return r >= -32768.0 && r <= 32767.0;
}

bool FitsInt16(int64_t x) { return x >= -32768 && x <= 32767; }

namespace {

// Parses a decimal number at text[pos...]; returns the count of characters used (0 if none).
int ScanDecimal(const QString& text, int pos, double* out, bool allowBlanks)
{
    QString digits;
    int i = pos;
    // With allowBlanks, as Val uses it, spaces and tabs are passed over around the sign and among
    // the digits: "- 1 2" reads -12.
    auto skipBlanks = [&] {
        while (allowBlanks && i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        digits += text[i++];
    skipBlanks();
    bool anyDigit = false;
    bool seenPoint = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            anyDigit = true;
        } else if (c == '.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else if (!(allowBlanks && (c == ' ' || c == '\t'))) {
            break;
        }
        ++i;
    }
    if (!anyDigit)
        return 0;
    int used = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        int j = i + 1;
        QString expo = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            expo += text[j++];
        bool expDigit = false;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) {
            expo += text[j++];
            expDigit = true;
        }
        if (expDigit) {
            digits += expo;
            used = j;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    *out = ok ? v : 0.0;
    return used - pos;
}

int ScanRadix(const QString& text, int pos, double* out)
{
    // Needs & then H or O in either case; at most 11 ASCII digits of that base are read.
    if (pos + 1 >= text.size() || text[pos] != '&')
        return 0;
    const QChar kind = text[pos + 1].toUpper();
    const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
    if (base == 0)
        return 0;
    int i = pos + 2;
    qint64 v = 0;
    while (i < text.size() && i - pos - 2 < 11) {
        bool ok = false;
        const int d = QString(text[i]).toInt(&ok, base);
        if (!ok || text[i].unicode() >= 128)
            break;
        v = v * base + d;
        ++i;
    }
    // The digit count sets the width: &HFFFF reads -1, &H0FFFF reads 65535; octal stays positive.
    const int len = i - pos - 2;
    if (len == 0)
        return 0;
    // Hex literals of up to 4 digits are 16-bit, up to 8 digits 32-bit, both two's complement.
    if (base == 16 && len <= 4 && v > 0x7FFF)
        v -= 0x10000;
    else if (base == 16 && len <= 8 && v > 0x7FFFFFFF)
        v -= 0x100000000LL;
    *out = static_cast<double>(v);
    return i - pos;
}

}  // namespace

double Val(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    double v = 0;
    // The radix form is tried first; "&Z" fails both scans and gives 0.
    if (ScanRadix(text, i, &v) > 0)
        return v;
    if (ScanDecimal(text, i, &v, true) > 0)
        return v;
    return 0.0;
}

std::optional<double> NumericValue(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    double v = 0;
    if (ScanRadix(t, 0, &v) == t.size())
        return v;
    // US grouping commas are accepted between digits, as the regional settings allow.
    QString plain;
    for (int i = 0; i < t.size(); ++i) {
        // A comma is dropped only between two digits: "1,000" and even "1,00" read as numbers,
        // "1,,000" does not.
        if (t[i] == ',' && i > 0 && t[i - 1].isDigit() && i + 1 < t.size() && t[i + 1].isDigit())
            continue;
        plain += t[i];
    }
    // No blanks inside: "1 2" is not numeric.
    if (ScanDecimal(plain, 0, &v, false) != plain.size())
        return std::nullopt;
    return v;
}

bool IsNumeric(const QString& text) { return NumericValue(text).has_value(); }

const QLocale& UsLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString FormatFixed(double value, int decimals, bool grouping)
{
    QLocale loc = UsLocale();
    loc.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    // Shown figures round a half away from zero (0.125 shows "0.13"). The scaled value is first read at
    // 15 significant digits, so a product such as 1.005 x 100 = 100.49999999999999 counts as the half it is.
    const double scale = std::pow(10.0, decimals);
    double rounded = value;
    // Infinities, NaN and scaled magnitudes of 1e15 or more skip this rounding step.
    if (std::isfinite(value) && std::fabs(value * scale) < 1e15)
        rounded = std::round(QString::number(value * scale, 'g', 15).toDouble()) / scale;
    QString s = loc.toString(rounded, 'f', decimals);
    if (s.startsWith('-') && s.mid(1).toDouble() == 0.0 && !s.contains(QRegularExpression("[1-9]")))
        s.remove(0, 1);
    return s;
}

QString FormatGeneral(double value)
{
    // -0.0 equals 0.0, so it too gives "0".
    if (value == 0.0)
        return "0";
    QString s = QString::number(value, 'g', 15);
    if (s.contains('e')) {
        // Keep the exponent form readable: 1E-07, 1.5E+20.
        const int e = s.indexOf('e');
        QString mant = s.left(e);
        QString expo = s.mid(e + 1);
        const QChar sign = expo.startsWith('-') ? '-' : '+';
        expo.remove(0, (expo.startsWith('-') || expo.startsWith('+')) ? 1 : 0);
        while (expo.size() < 2)
            expo.prepend('0');
        return mant + "E" + sign + expo;
    }
    return s;
}

QString FormatRoundTrip(double value)
{
    char buf[64];
    // to_chars with no format gives the shortest round-trip text, independent of locale.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    QString s = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
    s.replace('e', 'E');
    return s;
}

QString FormatLongDate(const QDate& date) { return UsLocale().toString(date, "dddd, MMM d yyyy"); }

// With AP in the pattern hh is the 12-hour hour: 19:05:09 shows "07:05:09 PM".
QString FormatTimeAmPm(const QTime& time) { return UsLocale().toString(time, "hh:mm:ss AP"); }

}  // namespace platform

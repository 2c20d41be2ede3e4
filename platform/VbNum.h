#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// Number and text conversions with the classic BASIC semantics the game's rules are written in,
// and the one place where "regional" formatting is decided (always US English, whatever the machine).
namespace platform {

// Int: the largest whole number not greater than x (so Int(-2.5) is -3).
double Int(double x);

// Conversions to whole numbers round to the nearest, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);
int32_t CLng(double x);
// 16-bit conversion; values outside -32768..32767 are clamped (callers check FitsInt16 where it matters).
int16_t CInt(double x);
bool FitsInt16(double x);
bool FitsInt16(int64_t x);

// Val: the number at the start of the text (blanks skipped, "&H" hex and "&O" octal understood); 0 if none.
double Val(const QString& text);
// IsNumeric: the whole text (blanks around allowed) reads as a number.
bool IsNumeric(const QString& text);
// The number such a text reads as ("1,000" is 1000, with US grouping); nullopt when it is not numeric.
std::optional<double> NumericValue(const QString& text);

// The fixed locale used for every number, date and time shown to the player.
const QLocale& UsLocale();

// n decimals with grouping, e.g. FormatFixed(1234.5, 2) == "1,234.50".
QString FormatFixed(double value, int decimals, bool grouping = true);
// General number form: as many decimals as needed, up to 15 significant digits, no grouping ("0.5", "-12").
QString FormatGeneral(double value);
// Shortest text that reads back to exactly the same double ("0.1", "1E-07"), with "." always.
QString FormatRoundTrip(double value);
// "dddd, mmm d yyyy", e.g. "Sunday, Dec 13 2026".
QString FormatLongDate(const QDate& date);
// "hh:mm:ss AM/PM", e.g. "07:05:09 PM".
QString FormatTimeAmPm(const QTime& time);

}  // namespace platform

#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/SeqFile.h"

// The text form of online messages: one line per message, a bracketed tag and its parameters, CR LF on the
// wire. Membership and chat messages carry ten-character number fields; race data carries values joined by ",".
namespace online {

inline constexpr int kFieldWidth = 10;
// A peer that sends a line longer than this without a line end is not speaking our protocol.
inline constexpr int kMaxLineLength = 64 * 1024;
// Connection indexes 1..39 give cars 2..40; a further player would have no car.
inline constexpr int kMaxConnectionIndex = 39;

// Ten characters: zero-padded decimal, or a minus sign and nine digits (-1 gives "-000000001").
QString sFormatSend(long long value);
// Field n (from 1) of a parameter text: its ten characters, fewer at the end, empty past it.
QString sParam(const QString& params, int n);
// Everything from field n to the end.
QString sLongParam(const QString& params, int n);
// A number field as a connection index or car number; nullopt when it is not a whole number.
std::optional<int> FieldNumber(const QString& field);

// Splits a line into its tag (up to and including the first "]") and its parameters; no "]": empty tag.
void SplitTag(const QString& line, QString& tag, QString& params);

// A name a peer gives itself or its driver names someone: it holds a character that shows. Nothing, blanks (on the
// Latin-1 wire a no-break space is one more), controls (C0, DEL and C1, which arrive as U+0080..U+009F) and format
// characters (a soft hyphen, a zero-width space, a direction mark) alone would show as nobody, or as boxes, in a
// member list or on a grid; a name with letters among them names someone.
bool NamesSomeone(const QString& name);

// Free text put into a message: a line break would end the message early, so it becomes a blank.
using platform::OneLine;
// A text value inside a ","-joined list: besides line breaks, a "," would move every later value, so it
// becomes ";" (as a '"' becomes "'" in the files).
QString ListText(const QString& text);

// What arrives on one connection, cut into lines. Text after the last CR LF waits for the next arrival.
class LineBuffer {
public:
    // Appends an arrival; false when a line it touches, finished or not, is longer than kMaxLineLength (the
    // connection should then be closed; the buffer is emptied).
    bool Append(const QString& text);
    // Takes the next complete line off the front (without its CR LF); nullopt when none is complete.
    std::optional<QString> TakeLine();
    bool HasLine() const;
    QString Pending() const { return m_text.mid(m_taken); }
    void Clear();

private:
    QString m_text;
    // Lines are taken by moving past them: a flood of short lines in one arrival costs no copy per line.
    qsizetype m_taken = 0;
};

// ---- values of the race-data messages ----
QString BoolText(bool value);          // "True" / "False"
QString DoubleText(double value);      // shortest text that reads back to the same value, "." always
std::optional<bool> ParseBool(const QString& text);
std::optional<int16_t> ParseInt(const QString& text);
std::optional<int32_t> ParseLong(const QString& text);
std::optional<double> ParseDouble(const QString& text);

// The picture of a car as it travels: the path after the cars folder, " " when the car has none. Also leaves
// it in g_CarGraphicName and the cut position and length in g_CarGraphicCut and g_CarGraphicLen.
QString CarPictureField(int car);

// The 22 set-up values of car `car` joined by "," ("[CRS]" carries car 1; "[SIPB]" its first 19).
QStringList CarSetupValues(int car);
// The lines of a speed block for car c, tags included, in the order they are sent.
QStringList SpeedBlockLines(int c);

// The picture stem a peer names for a car, inside the cars folder and with pictures there; otherwise `kept`.
QString PeerCarPicture(const QString& picture, const QString& kept);

// Parses the 22 values of a "[CRS]" record and, only when all of them are sound, stores them as car `car`.
// A picture name that names no pictures in the cars folder leaves the car's own. False (nothing stored) for a
// short, long or bad record, or one whose driver's name names nobody.
bool ReadCRSValues(int car, const QString& params);

// Reads a speed block back from the lines of its speed file (parameter texts, tags removed) and applies it
// to `expectedCar` when every line is well formed, names that car and is in range. False, nothing applied,
// otherwise. Sets g_CurrentCar to the car.
bool ApplySpeedBlock(int expectedCar, const QStringList& lines);

}  // namespace online

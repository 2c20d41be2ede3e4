/*
 * Converts between the rich text box's run list and RTF text. WriteRtf gathers each distinct font
 * and colour into the document's tables, then writes only the control words whose value changes
 * from one run to the next, with every character from 0x80 up escaped. ReadRtf checks for the
 * "{\rtf" opening and hands the bytes to Reader, which walks them once with a stack of group
 * states. It routes each character to the font table, the colour table, nowhere, or text runs,
 * joining characters of one format into one run.
 */
#include "platform/Rtf.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace platform {

// Indices 0 to 15 pick from the 16 colours below; any other index gives black, entry 0.
QColor QBColor(int n)
{
    static const std::array<QColor, 16> palette = {
        QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};
    return n >= 0 && n < 16 ? palette[static_cast<size_t>(n)] : palette[0];
}

// ----------------------------------------------------------------------------------------------
// Writer

namespace {

int HalfPoints(double points)
{
    // Rounds to the nearest half point: both 10.5 and 10.3 points give \fs21, since 20.6 rounds to
    // 21.
    return static_cast<int>(std::lround(points * 2));
}

QString EscapeRtfText(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == '\r' || ch == '\n') {
            // A CR LF pair, a lone CR and a lone LF each become one \par. The CR LF written after
            // it is layout only, which this reader skips.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\par\r\n";
        } else if (ch == '\t') {
            out += "\\tab ";
        } else if (ch == '\\' || ch == '{' || ch == '}') {
            out += '\\';
            out += QChar(ch);
        } else if (ch < 0x20) {
            // other control characters have no place in a document
        } else if (ch < 0x80) {
            out += QChar(ch);
        } else if (ch <= 0xFF && ch >= 0xA0) {
            out += QString("\\'%1").arg(int(ch), 2, 16, QChar('0'));
        } else {
            // RTF's \u takes a signed 16-bit number; "?" stands in for readers without Unicode.
            out += QString("\\u%1?").arg(int(static_cast<int16_t>(ch)));
        }
    }
    return out;
}

}  // namespace

QString WriteRtf(const std::vector<RtfRun>& runs, const QString& baseFont)
{
    // The base font is entry 0, matching the \deff0 written below.
    QStringList fonts{baseFont};
    QList<QColor> colors;
    for (const RtfRun& r : runs) {
        if (!fonts.contains(r.fontName))
            fonts << r.fontName;
        if (!colors.contains(r.color))
            colors << r.color;
    }

    QString out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += QString("{\\f%1\\fnil %2;}").arg(i).arg(EscapeRtfText(fonts[i]));
    // The colour table opens with an empty automatic entry, so a run's colour index is its place
    // in `colors` plus one: runs in red then black get \cf1 and \cf2.
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors)
        out += QString("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    out += "}\r\n\\pard";

    // The state the text is in; the first run states everything.
    int font = -1, size = -1, color = -1;
    // Bold and underline start off, RTF's own default, so they are written only when a run turns
    // them on. Font, size and colour start at -1, so the first run writes all three.
    bool bold = false, underline = false;
    for (const RtfRun& r : runs) {
        if (r.text.isEmpty())
            continue;
        QString words;
        const int f = static_cast<int>(fonts.indexOf(r.fontName));
        const int s = HalfPoints(r.fontSize);
        const int c = static_cast<int>(colors.indexOf(r.color)) + 1;
        if (f != font)
            words += QString("\\f%1").arg(font = f);
        if (s != size)
            words += QString("\\fs%1").arg(size = s);
        if (c != color)
            words += QString("\\cf%1").arg(color = c);
        if (r.bold != bold)
            words += (bold = r.bold) ? "\\b" : "\\b0";
        if (r.underline != underline)
            words += (underline = r.underline) ? "\\ul" : "\\ulnone";
        // The space ends the last control word, so text starting with a digit is not read as its
        // parameter: without it, "\fs24" before "12" would read as \fs2412.
        if (!words.isEmpty())
            out += words + ' ';
        out += EscapeRtfText(r.text);
    }
    out += "}";
    return out;
}

// ----------------------------------------------------------------------------------------------
// Reader

namespace {

// Windows-1252 for 0x80..0x9F, where it differs from Latin-1.
const std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0xFFFD};

// Bytes are read as code page 1252: 0x80 to 0x9F through the table, every other byte as the
// Latin-1 character of the same number.
QChar FromAnsi(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return QChar(kCp1252High[b - 0x80]);
    return QChar(b);
}

// Where a character read in a group goes: document text, the pending font name, the colour being
// built, or nowhere.
enum class Dest { Text, FontTable, ColorTable, Skip };

// The formatting of one group. A "{" pushes a copy of the current state, so a nested group
// inherits its parent's formatting and destination; "}" brings the parent's back.
struct State {
    Dest dest = Dest::Text;
    bool bold = false;
    bool underline = false;
    int font = 0;
    // 24 half points is 12 points, the size of text before any \fs.
    int halfPoints = 24;
    int color = 0;
    int unicodeSkip = 1;
};

constexpr int kMaxDepth = 512;

// Groups whose content is not document text.
bool IsSkippedDestination(const QByteArray& word)
{
    // Nested groups inherit Skip, so everything inside one of these groups is dropped until it
    // closes.
    static const QSet<QByteArray> skipped = {
        "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr", "headerf",
        "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable", "rsidtbl",
        "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "filetbl", "revtbl", "field", "fldinst", "bkmkstart", "bkmkend", "shp", "nonshppict"};
    return skipped.contains(word);
}

class Reader {
public:
    explicit Reader(const QByteArray& d) : data(d) {}

    std::vector<RtfRun> Run()
    {
        states.push_back(State());
        while (pos < data.size()) {
            const char ch = data[pos++];
            if (ch == '{') {
                // A "{" at this depth ends reading, and the runs gathered so far are returned.
                if (states.size() >= kMaxDepth)
                    break;  // a document this deep is not one we can show
                states.push_back(states.back());
                continue;
            }
            if (ch == '}') {
                EndGroup();
                continue;
            }
            if (ch == '\\') {
                ControlWord();
            } else if (ch != '\r' && ch != '\n') {
                Char(FromAnsi(static_cast<unsigned char>(ch)));
            }
        }
        return std::move(runs);
    }

private:
    State& Cur() { return states.back(); }

    void EndGroup()
    {
        // A font entry whose name has no ";" before its group closes is still stored under its \f
        // number.
        if (Cur().dest == Dest::FontTable && !pendingFontName.isEmpty()) {
            fonts[pendingFontNumber] = pendingFontName.trimmed();
            pendingFontName.clear();
        }
        // The outermost state is never popped, so surplus closing braces cannot empty the stack.
        if (states.size() > 1)
            states.pop_back();
    }

    void ControlWord()
    {
        if (pos >= data.size())
            return;
        const char c = data[pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos;
            Symbol(c);
            return;
        }
        QByteArray word;
        // Control words are cut at 32 letters; any further letters are then read as text.
        while (pos < data.size() && std::isalpha(static_cast<unsigned char>(data[pos])) && word.size() < 32)
            word += data[pos++];
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (pos < data.size() && data[pos] == '-') {
            negative = true;
            ++pos;
        }
        int digits = 0;
        while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data[pos]))) {
            // Only the first nine digits count, so the parameter stays below 10^9 and fits an int;
            // later digits are consumed and dropped.
            if (digits++ < 9)
                param = param * 10 + (data[pos] - '0');
            ++pos;
            hasParam = true;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter and is consumed; further spaces are
        // text.
        if (pos < data.size() && data[pos] == ' ')
            ++pos;
        Word(word, hasParam, static_cast<int>(param));
    }

    void Symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Char(QChar(c));
            break;
        case '~':
            Char(QChar(0xA0));
            break;
        case '_':
            Char(QChar('-'));
            break;
        case '*':
            // \* marks a destination the reader need not know, so the rest of that group is
            // skipped.
            Cur().dest = Dest::Skip;
            break;
        case '\'': {
            // The two bytes after \' are consumed even when they are not hex, and then nothing is
            // added.
            if (pos + 2 <= data.size()) {
                bool ok = false;
                const int v = data.mid(pos, 2).toInt(&ok, 16);
                pos += 2;
                if (ok)
                    Char(FromAnsi(static_cast<unsigned char>(v)));
            }
            break;
        }
        case '\r':
        case '\n':
            Char(QChar('\n'));  // "\" before a line end is a paragraph mark
            break;
        default:
            break;  // "\-" and others print nothing
        }
    }

    void Word(const QByteArray& w, bool hasParam, int p)
    {
        State& s = Cur();
        // A bare word or a nonzero parameter means on: \b and \b1 set bold, \b0 clears it. \fs is
        // capped at 3276 half points (1638 points), and zero or negative \fs is ignored. Words not
        // listed are ignored.
        const bool on = !hasParam || p != 0;
        if (w == "fonttbl")
            s.dest = Dest::FontTable;
        else if (w == "colortbl") {
            s.dest = Dest::ColorTable;
            // A colour table replaces the list; its first ";" commits the black placeholder as
            // entry 0, the automatic colour.
            colors.clear();
            colorPart = QColor(0, 0, 0);
        } else if (IsSkippedDestination(w))
            s.dest = Dest::Skip;
        else if (w == "par" || w == "line")
            Char(QChar('\n'));
        else if (w == "tab")
            Char(QChar('\t'));
        else if (w == "b")
            s.bold = on;
        else if (w == "ul")
            s.underline = on;
        else if (w == "ulnone")
            s.underline = false;
        else if (w == "plain") {
            s.bold = s.underline = false;
            s.halfPoints = 24;
            // \plain returns to 12 points, the default font, the automatic colour and no bold or
            // underline.
            s.font = defaultFont;
            s.color = 0;
        } else if (w == "fs" && hasParam && p > 0)
            s.halfPoints = std::min(p, 3276);
        else if (w == "cf" && hasParam)
            s.color = p;
        else if (w == "deff" && hasParam)
            defaultFont = s.font = p;
        else if (w == "f" && hasParam) {
            if (s.dest == Dest::FontTable) {
                // Inside the font table \f starts a new entry, whose name is the text up to ";" or
                // the group's end.
                pendingFontNumber = p;
                pendingFontName.clear();
            } else {
                s.font = p;
            }
        } else if (w == "uc" && hasParam)
            s.unicodeSkip = std::clamp(p, 0, 8);
        else if (w == "u" && hasParam) {
            Char(QChar(static_cast<char16_t>(static_cast<int16_t>(p))));
            SkipFallback(s.unicodeSkip);
        } else if (s.dest == Dest::ColorTable && hasParam) {
            // Colour parts are clamped to 0 to 255 and count only inside the colour table;
            // "\red255\green0\blue0;" commits red.
            const int v = std::clamp(p, 0, 255);
            if (w == "red")
                colorPart.setRed(v);
            else if (w == "green")
                colorPart.setGreen(v);
            else if (w == "blue")
                colorPart.setBlue(v);
        } else if (w == "emdash")
            Char(QChar(0x2014));
        else if (w == "endash")
            Char(QChar(0x2013));
        else if (w == "bullet")
            Char(QChar(0x2022));
        else if (w == "lquote")
            Char(QChar(0x2018));
        else if (w == "rquote")
            Char(QChar(0x2019));
        else if (w == "ldblquote")
            Char(QChar(0x201C));
        else if (w == "rdblquote")
            Char(QChar(0x201D));
    }

    // After \uN the reader skips N fallback characters (a "\'hh" counts as one).
    void SkipFallback(int count)
    {
        for (int i = 0; i < count && pos < data.size(); ++i) {
            const char c = data[pos];
            if (c == '{' || c == '}')
                return;
            if (c == '\\') {
                if (pos + 1 < data.size() && data[pos + 1] == '\'')
                    pos += 4;
                else
                    return;
            } else {
                ++pos;
            }
        }
    }

    void Char(QChar ch)
    {
        State& s = Cur();
        switch (s.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            // A ";" ends the font's name, stored trimmed under the number its \f gave.
            if (ch == ';') {
                fonts[pendingFontNumber] = pendingFontName.trimmed();
                pendingFontName.clear();
            } else {
                pendingFontName += ch;
            }
            return;
        case Dest::ColorTable:
            if (ch == ';') {
                // Each ";" commits the colour built so far, and the next entry starts from black,
                // so a part left out reads as 0.
                colors.push_back(colorPart);
                colorPart = QColor(0, 0, 0);
            }
            return;
        case Dest::Text:
            break;
        }
        RtfRun r;
        r.bold = s.bold;
        r.underline = s.underline;
        // An unknown font number falls back to the default font's name, then to Arial.
        r.fontName = fonts.value(s.font, fonts.value(defaultFont, "Arial"));
        r.fontSize = s.halfPoints / 2.0;
        // Entry 0 of the table is the automatic colour, which reads as black.
        r.color = s.color > 0 && s.color < colors.size() ? colors[s.color] : QColor(0, 0, 0);
        // Paragraph marks are stored as CR LF, the line end the writer turns back into \par.
        const QString text = ch == '\n' ? QStringLiteral("\r\n") : QString(ch);
        // Consecutive characters of one format grow the last run, so a plain paragraph is one run.
        if (!runs.empty() && runs.back().SameFormat(r)) {
            runs.back().text += text;
        } else {
            r.text = text;
            runs.push_back(std::move(r));
        }
    }

    const QByteArray& data;
    qsizetype pos = 0;
    std::vector<State> states;
    std::vector<RtfRun> runs;
    QHash<int, QString> fonts;
    QList<QColor> colors{QColor(0, 0, 0)};
    QColor colorPart;
    int pendingFontNumber = 0;
    QString pendingFontName;
    int defaultFont = 0;
};

}  // namespace

std::optional<std::vector<RtfRun>> ReadRtf(const QByteArray& data)
{
    // Whitespace may come before "{\rtf". Anything else yields nullopt rather than an empty list,
    // which SetTextRTF takes as plain text.
    if (!data.trimmed().startsWith("{\\rtf"))
        return std::nullopt;
    return Reader(data).Run();
}

}  // namespace platform

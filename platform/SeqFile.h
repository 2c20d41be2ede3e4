#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/FileError.h"

// Sequential text files in the comma-separated form every data file of the two programs uses:
// one write call is one line (CR LF), text in double quotes, numbers bare with "." whatever the
// locale, Booleans as #TRUE# / #FALSE#. Failures throw FileError with the classic error numbers.
namespace platform {

// The longest items a reader takes, in bytes of the file. No number is written longer than 24 characters, and no
// text the programs write comes near a mebibyte (a text typed into a box holds at most 32767 characters, a
// highlight line names two drivers, a chat or network line holds at most 64 KiB). A longer item is damage, and is refused
// without reading on to its end.
inline constexpr qsizetype kMaxNumberItemBytes = 256;
inline constexpr qsizetype kMaxTextItemBytes = qsizetype(1) << 20;

// What the writer spends on items, each with the comma or line end after it: every reader's bound on its file is
// the sum of these over the most its writers write. No number or Boolean is written longer than 24 characters (a
// whole number of 16 bits takes 6, of 32 bits 11, a Boolean 7, a double of 17 digits with its sign, point and
// exponent 24); a text of `letters` letters (UTF-16 units, as a text box counts them) takes at most three bytes a
// letter in its quotes; a path at most the 4096 bytes a path of this system takes (PATH_MAX) in its quotes.
inline constexpr qsizetype kMaxValueBytes = 24;
inline constexpr qsizetype kMaxPathBytes = 4096;
constexpr qsizetype ValueItemsBytes(qsizetype count) { return count * (kMaxValueBytes + 2); }
constexpr qsizetype TextItemBytes(qsizetype letters) { return 3 * letters + 4; }
inline constexpr qsizetype kMaxPathItemBytes = kMaxPathBytes + 4;

// One item of a write call; built implicitly from text, whole numbers, doubles and Booleans.
class SeqItem {
public:
    SeqItem(const QString& text);
    SeqItem(const char* text);
    SeqItem(bool value);
    SeqItem(double value);
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    SeqItem(T value) : m_text(QString::number(static_cast<long long>(value)))
    {
    }
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// The text on one line: each line end in it (CR LF, CR or LF) becomes a blank.
QString OneLine(const QString& text);
// At most `units` 16-bit units of the text, never half of a letter outside the 16-bit range.
QString LeftWhole(const QString& text, qsizetype units);

class SeqWriter {
public:
    enum class Mode { Output, Append, Scratch };
    // Output writes to a temporary file that replaces the target only when Close succeeds;
    // Append adds to the end of the file (creating it when missing);
    // Scratch writes the file in place and does not wait for the disk: for a file rewritten every race turn
    // that only this run of the program reads back. A Scratch file not closed, or whose Close failed, is
    // removed rather than left cut short.
    explicit SeqWriter(const QString& path, Mode mode = Mode::Output);
    ~SeqWriter();  // without Close, an Output file is discarded and the old file stays
    SeqWriter(const SeqWriter&) = delete;
    SeqWriter& operator=(const SeqWriter&) = delete;

    // Write: the items joined by "," on one line.
    void Write(std::initializer_list<SeqItem> items);
    template <typename... T>
    void WriteItems(const T&... items)
    {
        Write({SeqItem(items)...});
    }
    // Print: a line written as it stands, without quotes.
    void Print(const QString& line);
    // Holds the file to `largest` bytes, the most its reader takes: a write past them throws FileError 6, so the
    // file is never closed (an Output file leaves the old one as it was, a Scratch file is removed).
    void LimitTo(qsizetype largest) { m_largest = largest; }
    void Close();
    const QString& Path() const { return m_path; }

    // The quoted form of a text item: a '"' cannot be stored inside quotes, so it becomes "'", and a line end
    // (a name pasted with one) would end the item early, so it becomes a blank.
    static QString Quote(const QString& text);

private:
    void Raw(const QByteArray& bytes);
    QString m_path;
    std::unique_ptr<QSaveFile> m_save;
    std::unique_ptr<QFile> m_append;
    bool m_scratch = false;
    bool m_closed = false;
    qsizetype m_largest = -1;
    qsizetype m_size = 0;
    QByteArray m_written;  // what an Output file was given, to leave a file that already holds it alone
};

class SeqReader {
public:
    // Opens and reads the whole file, as ReadWholeFile does: each reader names the largest file of its kind.
    SeqReader(const QString& path, qsizetype largest);
    // Reads from text already in memory (the network's snapshots, tests); path is used in messages.
    static SeqReader FromText(const QString& text, const QString& path = QString());

    bool Eof() const;
    // True when nothing but blanks and line ends is left.
    bool RestIsBlank() const;
    QString ReadString();
    // A text item of at most `longest` letters (UTF-16 units, as a text box counts them); a longer one is
    // malformed, refused without reading on to its end.
    QString ReadString(qsizetype longest);
    int16_t ReadInt();   // 16-bit: a value out of range is error 6
    int32_t ReadLong();
    double ReadDouble();
    bool ReadBool();
    // The rest of the current line as it stands (Line Input).
    QString LineInput();
    // Skips n items (label items that are read and never compared).
    void Skip(int n = 1);
    const QString& Path() const { return m_path; }

    template <typename T>
    SeqReader& operator>>(T& out)
    {
        if constexpr (std::is_same_v<T, QString>)
            out = ReadString();
        else if constexpr (std::is_same_v<T, bool>)
            out = ReadBool();
        else if constexpr (std::is_same_v<T, int16_t>)
            out = ReadInt();
        else if constexpr (std::is_same_v<T, int32_t>)
            out = ReadLong();
        else if constexpr (std::is_same_v<T, double>)
            out = ReadDouble();
        else
            static_assert(sizeof(T) == 0, "unsupported item type");
        return *this;
    }

private:
    SeqReader() = default;
    struct Item {
        QString text;
        bool quoted = false;
        bool hashed = false;  // #...# literal
    };
    // The next item; one that runs on past `longest` bytes is malformed.
    Item NextItem(qsizetype longest);
    static QString TextOf(const Item& item);
    // Moves past blanks (spaces and tabs); more than `longest` of them are malformed.
    void SkipBlanks(qsizetype longest);
    // The file's bytes [from, from + length) as text.
    QString Decode(qsizetype from, qsizetype length) const;
    bool IsUtf8() const;
    double ReadNumber(const char* what);
    [[noreturn]] void Fail(int number, const QString& detail) const;
    // The file as it is on disk. Items are found by their marks (comma, quote, #, blanks, line ends), which are
    // ASCII and mean the same in UTF-8 and in Windows-1252, and only the items read are decoded: a huge file costs
    // no more than its bytes. Whether the file is UTF-8 is found the first time a byte past ASCII is decoded.
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    QString m_path;
    mutable std::optional<bool> m_utf8;
};

// The bytes of a whole file of at most `largest` bytes. Throws FileError 53 when it does not exist (76 when its
// folder does not), 75 when it is a folder, not a regular file (a FIFO, a device; a link to a regular file is
// read) or cannot be read, and 6 when it is larger than `largest`: then none of it is read, and a file that grows
// while it is read is refused once it passes the bound.
QByteArray ReadWholeFile(const QString& path, qsizetype largest);

// The file opened for reading as ReadWholeFile opens it, with the same refusals, for a reader that reads it in its
// own way: the open file descriptor, which the caller closes, and the file's size in `size`.
int OpenRegularFile(const QString& path, qsizetype largest, qint64* size = nullptr);

// Decodes file bytes: UTF-8 when valid, Windows-1252 otherwise (a file written on Windows).
QString DecodeText(const QByteArray& bytes);
QString DecodeWindows1252(QByteArrayView bytes);

}  // namespace platform

#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/FileError.h"

// Sequential text files in the comma-separated form every data file of the two programs uses:
// one write call is one line (CR LF), text in double quotes, numbers bare with "." whatever the
// locale, Booleans as #TRUE# / #FALSE#. Failures throw FileError with the classic error numbers.
namespace platform {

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
    void Close();
    const QString& Path() const { return m_path; }

    // The quoted form of a text item: a '"' cannot be stored inside quotes, so it becomes "'".
    static QString Quote(const QString& text);

private:
    void Raw(const QByteArray& bytes);
    QString m_path;
    std::unique_ptr<QSaveFile> m_save;
    std::unique_ptr<QFile> m_append;
    bool m_scratch = false;
    bool m_closed = false;
    QByteArray m_written;  // what an Output file was given, to leave a file that already holds it alone
};

class SeqReader {
public:
    // Opens and reads the whole file; throws FileError 53 when it does not exist, 75 when it is a folder
    // or cannot be read.
    explicit SeqReader(const QString& path);
    // Reads from text already in memory (the network's snapshots, tests); path is used in messages.
    static SeqReader FromText(const QString& text, const QString& path = QString());

    bool Eof() const;
    // True when nothing but blanks and line ends is left.
    bool RestIsBlank() const;
    QString ReadString();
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
    Item NextItem();
    double ReadNumber(const char* what);
    [[noreturn]] void Fail(int number, const QString& detail) const;
    QString m_text;
    int m_pos = 0;
    QString m_path;
};

// Decodes file bytes: UTF-8 when valid, Windows-1252 otherwise (a file written on Windows).
QString DecodeText(const QByteArray& bytes);
QString DecodeWindows1252(const QByteArray& bytes);

}  // namespace platform

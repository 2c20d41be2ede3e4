#include "platform/SeqFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/SafeSave.h"
#include "platform/VbNum.h"

namespace platform {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int OpenErrorNumber(const QString& path)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        return kErrPathNotFound;
    if (!info.exists())
        return kErrFileNotFound;
    return kErrPathFileAccess;
}

}  // namespace

QString DecodeWindows1252(QByteArrayView bytes)
{
    // Bytes 0x80..0x9F are the code page's typographic characters; the five it leaves unused stay
    // as the control characters Latin-1 gives them.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return DecodeWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// ---- items ----

SeqItem::SeqItem(const QString& text) : m_text(SeqWriter::Quote(text)) {}
SeqItem::SeqItem(const char* text) : m_text(SeqWriter::Quote(QString::fromUtf8(text))) {}
SeqItem::SeqItem(bool value) : m_text(value ? "#TRUE#" : "#FALSE#") {}
SeqItem::SeqItem(double value) : m_text(FormatRoundTrip(value)) {}

// ---- writer ----

namespace {

// Read as a reader reads it, so that what is not a regular file is refused rather than waited on.
bool HoldsExactly(const QString& path, const QByteArray& bytes)
{
    try {
        return ReadWholeFile(path, bytes.size()) == bytes;
    } catch (const FileError&) {
        return false;
    }
}

// Closing flushes what is still buffered, which fails again on a full disk, and QFile::remove gives up on the
// error that close leaves: the file goes by its name once it is closed.
void DiscardWrittenInPlace(QFile& file)
{
    file.close();
    QFile::remove(file.fileName());
}

}  // namespace

SeqWriter::SeqWriter(const QString& path, Mode mode) : m_path(path)
{
    // Refused before anything is made beside it: a save onto a link to a device would put its temporary file
    // in the devices' folder, and opening a FIFO to write waits for a reader.
    QString refused;
    if (!SaveMayReplace(path, &refused))
        throw FileError(kErrPathFileAccess, path, refused);
    if (mode == Mode::Output) {
        m_save = std::make_unique<QSaveFile>(path);
        if (!m_save->open(QIODevice::WriteOnly))
            throw FileError(QFileInfo(path).dir().exists() ? kErrPathFileAccess : kErrPathNotFound, path,
                            m_save->errorString());
    } else {
        m_scratch = mode == Mode::Scratch;
        m_append = std::make_unique<QFile>(path);
        if (!m_append->open(QIODevice::WriteOnly | (m_scratch ? QIODevice::Truncate : QIODevice::Append)))
            throw FileError(QFileInfo(path).dir().exists() ? kErrPathFileAccess : kErrPathNotFound, path,
                            m_append->errorString());
    }
}

SeqWriter::~SeqWriter()
{
    if (!m_closed && m_save)
        m_save->cancelWriting();
    if (!m_closed && m_scratch)
        DiscardWrittenInPlace(*m_append);
}

QString OneLine(const QString& text)
{
    QString t = text;
    t.replace("\r\n", " ");
    t.replace('\r', ' ');
    t.replace('\n', ' ');
    return t;
}

QString LeftWhole(const QString& text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    qsizetype cut = std::max<qsizetype>(units, 0);
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

QString SeqWriter::Quote(const QString& text)
{
    QString t = OneLine(text);
    t.replace('"', '\'');
    return '"' + t + '"';
}

void SeqWriter::Raw(const QByteArray& bytes)
{
    if (m_closed)
        throw FileError(kErrPathFileAccess, m_path, "written after close");
    m_size += bytes.size();
    if (m_largest >= 0 && m_size > m_largest)
        throw FileError(kErrOverflow, m_path, "larger than its reader takes");
    QIODevice* dev = m_save ? static_cast<QIODevice*>(m_save.get()) : m_append.get();
    if (dev->write(bytes) != bytes.size())
        throw FileError(kErrPathFileAccess, m_path, dev->errorString());
    if (m_save)
        m_written += bytes;
}

void SeqWriter::Write(std::initializer_list<SeqItem> items)
{
    QString line;
    bool first = true;
    for (const SeqItem& item : items) {
        if (!first)
            line += ',';
        line += item.Text();
        first = false;
    }
    Raw((line + "\r\n").toUtf8());
}

void SeqWriter::Print(const QString& line) { Raw((line + "\r\n").toUtf8()); }

void SeqWriter::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_save) {
        // A file that already holds exactly this is left as it is: replacing it would only wait on the disk,
        // and the settings file is written so at every start.
        if (HoldsExactly(m_path, m_written)) {
            m_save->cancelWriting();
            m_save.reset();
            return;
        }
        QString why;
        if (!CommitSafely(*m_save, &why))
            throw FileError(kErrPathFileAccess, m_path, why);
    } else {
        const bool written = m_append->flush() && m_append->error() == QFileDevice::NoError;
        const QString why = m_append->errorString();
        m_append->close();
        if (!written || m_append->error() != QFileDevice::NoError) {
            if (m_scratch)
                DiscardWrittenInPlace(*m_append);
            throw FileError(kErrPathFileAccess, m_path, written ? m_append->errorString() : why);
        }
    }
}

namespace {

// Closes a file descriptor when its reading ends, however it ends.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

int OpenRegularFile(const QString& path, qsizetype largest, qint64* size)
{
    if (path.isEmpty())
        throw FileError(kErrBadFileName, path);
    // Opened without waiting: a FIFO opened for reading would wait for a writer, and a terminal for a line. What is
    // not a regular file (a FIFO, a device such as /dev/zero, a folder), whatever link leads to it, is refused by
    // what was opened, before a byte of it is read.
    FileDescriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        throw FileError(OpenErrorNumber(path), path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw FileError(kErrPathFileAccess, path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(info.st_mode))
        throw FileError(kErrPathFileAccess, path, "is a folder");
    if (!S_ISREG(info.st_mode))
        throw FileError(kErrPathFileAccess, path, "not a file");
    // A file larger than any of its kind is refused by its size, before its bytes cost memory.
    if (info.st_size > largest)
        throw FileError(kErrOverflow, path, "a file larger than any of its kind");
    if (size)
        *size = info.st_size;
    return std::exchange(file.fd, -1);
}

QByteArray ReadWholeFile(const QString& path, qsizetype largest)
{
    qint64 size = 0;
    const FileDescriptor file{OpenRegularFile(path, largest, &size)};
    // What the file holds is read, with room for one byte more to see its end; should it grow meanwhile, it is read
    // on, held to the bound all the same.
    const auto tooLarge = [&] { return FileError(kErrOverflow, path, "a file larger than any of its kind"); };
    QByteArray bytes(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > largest)
                throw tooLarge();
            bytes.resize(std::min(largest + 1, 2 * have + 4096));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError(kErrPathFileAccess, path, QString::fromLocal8Bit(std::strerror(errno)));
        if (got == 0)
            break;
        have += got;
    }
    bytes.truncate(have);
    return bytes;
}

// ---- reader ----

SeqReader::SeqReader(const QString& path, qsizetype largest) : m_bytes(ReadWholeFile(path, largest)), m_path(path)
{
    if (m_bytes.startsWith("\xef\xbb\xbf") && IsUtf8())
        m_pos = 3;  // the byte order mark of a UTF-8 file
}

SeqReader SeqReader::FromText(const QString& text, const QString& path)
{
    SeqReader r;
    r.m_bytes = text.toUtf8();
    r.m_utf8 = true;
    r.m_path = path;
    return r;
}

void SeqReader::Fail(int number, const QString& detail) const
{
    const char* b = m_bytes.constData();
    const auto line = std::count(b, b + std::min(m_pos, m_bytes.size()), '\n') + 1;
    throw FileError(number, m_path, QString("line %1: %2").arg(line).arg(detail));
}

bool SeqReader::IsUtf8() const
{
    if (!m_utf8)
        m_utf8 = QByteArrayView(m_bytes).isValidUtf8();
    return *m_utf8;
}

QString SeqReader::Decode(qsizetype from, qsizetype length) const
{
    const QByteArrayView bytes(m_bytes.constData() + from, length);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii || IsUtf8() ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

bool SeqReader::Eof() const { return m_pos >= m_bytes.size(); }

bool SeqReader::RestIsBlank() const
{
    const qsizetype n = m_bytes.size();
    for (qsizetype i = m_pos; i < n;) {
        const auto lead = static_cast<uchar>(m_bytes[i]);
        // One letter: a byte, or in UTF-8 the bytes its lead byte announces.
        qsizetype length = 1;
        if (lead >= 0x80 && IsUtf8())
            length = std::min<qsizetype>(lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2, n - i);
        const QString letter = lead < 0x80 ? QString(QChar(lead)) : Decode(i, length);
        if (!std::all_of(letter.begin(), letter.end(), [](QChar c) { return c.isSpace(); }))
            return false;
        i += length;
    }
    return true;
}

void SeqReader::SkipBlanks(qsizetype longest)
{
    const char* b = m_bytes.constData();
    const qsizetype from = m_pos;
    const qsizetype stop = std::min(m_bytes.size(), from + longest + 1);
    while (m_pos < stop && IsBlank(b[m_pos]))
        ++m_pos;
    if (m_pos - from > longest)
        Fail(kErrTypeMismatch, "blanks longer than any item");
}

SeqReader::Item SeqReader::NextItem(qsizetype longest)
{
    const qsizetype n = m_bytes.size();
    const char* b = m_bytes.constData();
    SkipBlanks(longest);
    if (m_pos >= n)
        Fail(kErrInputPastEnd, "input past end of file");

    // No item runs on past `longest` bytes: a longer one is damage, refused before it is read to its end (a
    // hostile file of one endless line would otherwise be read whole, and its line copied, for one item).
    Item item;
    const char c = b[m_pos];
    if (c == '"' || c == '#') {
        // Only up to the closing mark: scanning on to the line's end for every item would make a long
        // line cost its length squared.
        const qsizetype from = m_pos + 1;
        const qsizetype stop = std::min(n, from + longest + 1);
        qsizetype close = from;
        while (close < stop && b[close] != c && !IsLineEnd(b[close]))
            ++close;
        if (close - from > longest)
            Fail(kErrTypeMismatch, "an item longer than any of its kind");
        if (close >= n || b[close] != c)
            Fail(kErrTypeMismatch, c == '"' ? "unterminated text item" : "unterminated # item");
        item.text = Decode(from, close - from);
        item.quoted = c == '"';
        item.hashed = c == '#';
        m_pos = close + 1;
        SkipBlanks(longest);
        if (m_pos < n && b[m_pos] != ',' && !IsLineEnd(b[m_pos]))
            Fail(kErrTypeMismatch, "text after a closing quote");
    } else {
        const qsizetype from = m_pos;
        const qsizetype stop = std::min(n, from + longest + 1);
        while (m_pos < stop && b[m_pos] != ',' && !IsLineEnd(b[m_pos]))
            ++m_pos;
        if (m_pos - from > longest)
            Fail(kErrTypeMismatch, "an item longer than any of its kind");
        item.text = Decode(from, m_pos - from).trimmed();
    }
    // Consume the delimiter: one comma, or one line end.
    if (m_pos < n) {
        if (b[m_pos] == ',') {
            ++m_pos;
        } else if (b[m_pos] == '\r') {
            ++m_pos;
            if (m_pos < n && b[m_pos] == '\n')
                ++m_pos;
        } else if (b[m_pos] == '\n') {
            ++m_pos;
        }
    }
    return item;
}

QString SeqReader::TextOf(const Item& item)
{
    if (item.hashed) {
        if (item.text.compare("TRUE", Qt::CaseInsensitive) == 0)
            return "True";
        if (item.text.compare("FALSE", Qt::CaseInsensitive) == 0)
            return "False";
    }
    return item.text;
}

QString SeqReader::ReadString() { return TextOf(NextItem(kMaxTextItemBytes)); }

QString SeqReader::ReadString(qsizetype longest)
{
    // A letter takes at most three bytes of UTF-8 (one of four bytes is two letters), one of Windows-1252.
    const Item item = NextItem(std::min(kMaxTextItemBytes, 3 * longest));
    if (item.text.size() > longest)
        Fail(kErrTypeMismatch, "an item longer than any of its kind");
    return TextOf(item);
}

double SeqReader::ReadNumber(const char* what)
{
    const Item item = NextItem(kMaxNumberItemBytes);
    if (item.hashed) {
        if (item.text.compare("TRUE", Qt::CaseInsensitive) == 0)
            return -1;
        if (item.text.compare("FALSE", Qt::CaseInsensitive) == 0)
            return 0;
        Fail(kErrTypeMismatch, QString("expected %1, found #%2#").arg(what, item.text));
    }
    const QString t = item.text.trimmed();
    bool ok = false;
    double v = t.toDouble(&ok);  // QString::toDouble is locale-independent ("." only)
    if (!ok && t.startsWith('&')) {
        v = Val(t);
        ok = IsNumeric(t);
    }
    if (!ok || !std::isfinite(v))
        Fail(kErrTypeMismatch, QString("expected %1, found '%2'").arg(what, item.text.left(40)));
    return v;
}

int16_t SeqReader::ReadInt()
{
    const double v = ReadNumber("a whole number");
    if (!FitsInt16(v))
        Fail(kErrOverflow, "number out of range");
    return CInt(v);
}

int32_t SeqReader::ReadLong()
{
    const double v = RoundHalfEven(ReadNumber("a whole number"));
    if (v < -2147483648.0 || v > 2147483647.0)
        Fail(kErrOverflow, "number out of range");
    return static_cast<int32_t>(v);
}

double SeqReader::ReadDouble() { return ReadNumber("a number"); }

bool SeqReader::ReadBool()
{
    const Item item = NextItem(kMaxNumberItemBytes);
    const QString t = item.text.trimmed();
    if (t.compare("TRUE", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare("FALSE", Qt::CaseInsensitive) == 0)
        return false;
    if (!item.hashed) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok)
            return v != 0.0;
    }
    Fail(kErrTypeMismatch, QString("expected #TRUE# or #FALSE#, found '%1'").arg(item.text.left(40)));
}

QString SeqReader::LineInput()
{
    const qsizetype n = m_bytes.size();
    const char* b = m_bytes.constData();
    if (m_pos >= n)
        Fail(kErrInputPastEnd, "input past end of file");
    const qsizetype start = m_pos;
    const qsizetype stop = std::min(n, start + kMaxTextItemBytes + 1);
    while (m_pos < stop && !IsLineEnd(b[m_pos]))
        ++m_pos;
    if (m_pos - start > kMaxTextItemBytes)
        Fail(kErrTypeMismatch, "a line longer than any");
    const QString line = Decode(start, m_pos - start);
    if (m_pos < n && b[m_pos] == '\r')
        ++m_pos;
    if (m_pos < n && b[m_pos] == '\n')
        ++m_pos;
    return line;
}

void SeqReader::Skip(int n)
{
    for (int i = 0; i < n; ++i)
        NextItem(kMaxTextItemBytes);
}

}  // namespace platform

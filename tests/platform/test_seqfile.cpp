#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SafeSave.h"
#include "platform/SeqFile.h"
#include "support/NotAFile.h"

using namespace platform;

namespace {

// A bound no file of these tests comes near.
constexpr qsizetype kLarge = qsizetype(64) << 20;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const FileError& e) {
        return e.Number();
    }
    return 0;
}

// One line saved to `path` the given way.
void Saved(const QString& path, SeqWriter::Mode mode)
{
    SeqWriter w(path, mode);
    w.WriteItems("abc");
    w.Close();
}

}  // namespace

TEST(SeqFile, RoundTripOfEveryItemKind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("round.txt");
    const QStringList texts = {"plain", "with, comma", "  blanks  ", "", "say \"hi\"", "pasted\r\nname", "lf\nand\rcr"};
    const std::vector<double> doubles = {0.1, 1.0 / 3.0, 1e-7, 123456.789, -2.5, 0.0, 1e300};
    {
        SeqWriter w(path);
        for (const QString& t : texts)
            w.WriteItems(t, int16_t(-32768), 40000, true, false);
        for (double d : doubles)
            w.WriteItems(d);
        w.Close();
    }
    const QByteArray raw = ReadAll(path);
    EXPECT_TRUE(raw.startsWith("\"plain\",-32768,40000,#TRUE#,#FALSE#\r\n"));
    EXPECT_TRUE(raw.contains("\"say 'hi'\""));  // a quote cannot live inside a text item

    // The same content with LF line ends reads the same.
    const QString lfPath = dir.filePath("lf.txt");
    QByteArray lf = raw;
    lf.replace("\r\n", "\n");
    WriteRaw(lfPath, lf);

    for (const QString& p : {path, lfPath}) {
        SeqReader r(p, kLarge);
        for (const QString& t : texts) {
            QString expected = t;
            expected.replace('"', '\'');
            expected.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');  // a line end would cut the item
            EXPECT_EQ(r.ReadString(), expected);
            EXPECT_EQ(r.ReadInt(), -32768);
            EXPECT_EQ(r.ReadLong(), 40000);
            EXPECT_TRUE(r.ReadBool());
            EXPECT_FALSE(r.ReadBool());
        }
        for (double d : doubles)
            EXPECT_EQ(r.ReadDouble(), d) << "exact round trip of " << d;
        EXPECT_TRUE(r.Eof());
        EXPECT_EQ(ErrorOf([&] { r.ReadString(); }), kErrInputPastEnd);
    }
}

TEST(SeqFile, ErrorNumbers)
{
    QTemporaryDir dir;
    EXPECT_EQ(ErrorOf([&] { SeqReader r(dir.filePath("missing.txt"), kLarge); }), kErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { SeqReader r(dir.filePath("no/such/folder.txt"), kLarge); }), kErrPathNotFound);
    EXPECT_EQ(ErrorOf([&] { SeqReader r(dir.path(), kLarge); }), kErrPathFileAccess);
    EXPECT_EQ(ErrorOf([&] { SeqWriter w(dir.filePath("no/such/out.txt")); }), kErrPathNotFound);

    struct Case {
        const char* text;
        std::function<void(SeqReader&)> read;
        int error;
    };
    const std::vector<Case> cases = {
        {"\"text\"\r\n", [](SeqReader& r) { r.ReadInt(); }, kErrTypeMismatch},
        {"abc\r\n", [](SeqReader& r) { r.ReadDouble(); }, kErrTypeMismatch},
        {",\r\n", [](SeqReader& r) { r.ReadInt(); }, kErrTypeMismatch},           // empty number item
        {"40000\r\n", [](SeqReader& r) { r.ReadInt(); }, kErrOverflow},
        {"\"open text\r\n", [](SeqReader& r) { r.ReadString(); }, kErrTypeMismatch},
        {"\"a\"b,1\r\n", [](SeqReader& r) { r.ReadString(); }, kErrTypeMismatch},
        {"maybe\r\n", [](SeqReader& r) { r.ReadBool(); }, kErrTypeMismatch},
        {"1,2\r\n", [](SeqReader& r) { r.Skip(3); }, kErrInputPastEnd},
        {"", [](SeqReader& r) { r.LineInput(); }, kErrInputPastEnd},
    };
    for (const Case& c : cases) {
        SeqReader r = SeqReader::FromText(c.text, "case");
        EXPECT_EQ(ErrorOf([&] { c.read(r); }), c.error) << c.text;
    }
}

TEST(SeqFile, ItemsLinesAndLineInput)
{
    SeqReader r = SeqReader::FromText("\"Label\"\r\n  12 , -3.5,\"x\"\r\nfree text, with comma\r\n#2007-01-02#\r\n");
    EXPECT_EQ(r.ReadString(), "Label");
    EXPECT_EQ(r.ReadInt(), 12);
    EXPECT_EQ(r.ReadDouble(), -3.5);
    EXPECT_EQ(r.ReadString(), "x");
    EXPECT_EQ(r.LineInput(), "free text, with comma");
    EXPECT_EQ(r.ReadString(), "2007-01-02");
    EXPECT_TRUE(r.Eof());
}

TEST(SeqFile, UnclosedOutputLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    WriteRaw(path, "\"old\"\r\n");
    {
        SeqWriter w(path);
        w.WriteItems(QString("new"));
        // no Close: as when a save throws half-way
    }
    EXPECT_EQ(ReadAll(path), "\"old\"\r\n");
    {
        SeqWriter w(path, SeqWriter::Mode::Append);
        w.WriteItems(1, 2);
        w.Close();
    }
    EXPECT_EQ(ReadAll(path), "\"old\"\r\n1,2\r\n");
}

// Writing a file with what it already holds leaves it alone (no wait on the disk for it); other text replaces it.
TEST(SeqFile, OutputOfTheSameTextLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    WriteRaw(path, "\"-- Laps--\"\r\n20\r\n");
    const QDateTime past = QDateTime::currentDateTime().addDays(-3);
    auto setPast = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    };
    auto write = [&](int laps) {
        SeqWriter w(path);
        w.WriteItems("-- Laps--");
        w.WriteItems(laps);
        w.Close();
    };
    setPast();
    write(20);
    EXPECT_EQ(QFileInfo(path).lastModified(), past);
    EXPECT_EQ(ReadAll(path), "\"-- Laps--\"\r\n20\r\n");
    write(25);
    EXPECT_NE(QFileInfo(path).lastModified(), past);
    EXPECT_EQ(ReadAll(path), "\"-- Laps--\"\r\n25\r\n");
    // A longer or shorter file with the same beginning is replaced too.
    WriteRaw(path, "\"-- Laps--\"\r\n25\r\nmore\r\n");
    write(25);
    EXPECT_EQ(ReadAll(path), "\"-- Laps--\"\r\n25\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.ini"});
}

TEST(SeqFile, ScratchOutputReplacesInPlaceAndLeavesNoCutFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scratch.rip");
    WriteRaw(path, "\"a much longer old text\"\r\n");
    {
        SeqWriter w(path, SeqWriter::Mode::Scratch);
        w.WriteItems(QString("new"), 7);
        w.Close();
    }
    EXPECT_EQ(ReadAll(path), "\"new\",7\r\n");
    {
        SeqWriter w(path, SeqWriter::Mode::Scratch);
        w.WriteItems(QString("half"));
        // no Close: the write was abandoned, and half a file must not pass for a whole one
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SeqFile, Latin1FileIsReadWhenNotUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("latin.txt");
    WriteRaw(path, "\"Ren\xe9\"\r\n");
    SeqReader r(path, kLarge);
    EXPECT_EQ(r.ReadString(), QString::fromUtf8("René"));
}

TEST(SeqFile, TextThatIsNotUtf8IsReadAsWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cp1252.txt");
    WriteRaw(path, "\"Sean O\x92" "Brien\",\"\x80 \x96 \x81\"\r\n");
    SeqReader r(path, kLarge);
    EXPECT_EQ(r.ReadString(), QString::fromUtf8("Sean O’Brien"));
    EXPECT_EQ(r.ReadString(), QString::fromUtf8("€ – ") + QChar(0x81));  // 0x81 is unused by the code page
    // Saved back, it is UTF-8 and reads the same.
    {
        SeqWriter w(path);
        w.WriteItems(QString::fromUtf8("Sean O’Brien"));
        w.Close();
    }
    EXPECT_EQ(ReadAll(path), QByteArray("\"Sean O\xe2\x80\x99" "Brien\"\r\n"));
}

TEST(SeqFile, ItemsOfOneLongLineAreReadInTurn)
{
    // A quoted item is closed by its own quote: the reader never looks on to the end of the line for each
    // item, which made a one-line file of many items take minutes.
    QString line;
    const int count = 160000;
    for (int i = 0; i < count; ++i)
        line += QString("\"N%1\",").arg(i);
    line += "7";
    SeqReader r = SeqReader::FromText(line);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(r.ReadString(), QString("N%1").arg(i));
    EXPECT_EQ(r.ReadInt(), 7);
    EXPECT_TRUE(r.Eof());
    // A quote left open is still a malformed item, also at the very end.
    SeqReader open = SeqReader::FromText("\"a\",\"b");
    open.ReadString();
    EXPECT_EQ(ErrorOf([&] { open.ReadString(); }), kErrTypeMismatch);
}

// An item longer than any of its kind is a malformed item, found without reading on to its end: a file of one
// endless line is refused at once, whatever the reader asked for. Items up to the bound read.
TEST(SeqFile, ItemsLongerThanAnyOfTheirKindAreRefused)
{
    const QString digits(kMaxNumberItemBytes - 2, '0');
    const QString letters(kMaxTextItemBytes, 'x');
    struct Case {
        const char* what;
        QString text;
        std::function<void(SeqReader&)> read;
        int error;
    };
    const auto readDouble = [](SeqReader& r) { r.ReadDouble(); };
    const auto readString = [](SeqReader& r) { r.ReadString(); };
    const std::vector<Case> cases = {
        {"the longest number written", "-2.2250738585072014E-308,1", readDouble, 0},
        {"a number at the bound", "1." + digits + ",1", readDouble, 0},
        {"a number past the bound", "1." + digits + "0,1", readDouble, kErrTypeMismatch},
        {"a whole number past the bound", "1." + digits + "0,1", [](SeqReader& r) { r.ReadInt(); }, kErrTypeMismatch},
        {"a Boolean past the bound", "1." + digits + "0,1", [](SeqReader& r) { r.ReadBool(); }, kErrTypeMismatch},
        {"a number with no end", "1" + digits + digits + digits, readDouble, kErrTypeMismatch},
        {"blanks before a number", QString(kMaxNumberItemBytes + 1, ' ') + "1", readDouble, kErrTypeMismatch},
        {"a text at the bound", '"' + letters + "\",1", readString, 0},
        {"a text past the bound", '"' + letters + "x\",1", readString, kErrTypeMismatch},
        {"a bare text past the bound", letters + "x,1", readString, kErrTypeMismatch},
        {"a # item past the bound", '#' + letters + "x#,1", readString, kErrTypeMismatch},
        {"a skipped text past the bound", '"' + letters + "x\",1", [](SeqReader& r) { r.Skip(); }, kErrTypeMismatch},
        {"a line past the bound", letters + "x\r\n1", [](SeqReader& r) { r.LineInput(); }, kErrTypeMismatch},
        {"blanks after a text", "\"a\"" + QString(kMaxTextItemBytes + 1, ' ') + ",1", readString,
         kErrTypeMismatch},
        // The bound counts the file's bytes: a text of two-byte letters reaches it at half as many letters.
        {"a text of wide letters", '"' + QString(kMaxTextItemBytes / 2 + 1, QChar(0xE9)) + '"', readString,
         kErrTypeMismatch},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath("case.txt");
        WriteRaw(path, c.text.toUtf8());
        SeqReader r(path, kLarge);
        EXPECT_EQ(ErrorOf([&] { c.read(r); }), c.error) << c.what;
        if (c.error == 0) {
            EXPECT_EQ(r.ReadInt(), 1) << c.what;
        }
    }
}

// A reader that knows how long a text may be counts it in letters, as a text box does, whatever bytes the file
// spends on each; a reader that knows how large its file may be refuses a larger one before reading it.
TEST(SeqFile, TextsAndFilesHeldToTheirReadersBounds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("case.txt");
    const struct {
        const char* what;
        QByteArray bytes;
        QString read;  // none when refused
    } texts[] = {
        {"letters of one byte", "\"abc\"", "abc"},
        {"one letter more", "\"abcd\"", {}},
        {"a bare text one letter more", "abcd", {}},
        {"letters of three bytes", "\"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\"", QString(3, QChar(0x20AC))},
        {"one more of three bytes", "\"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\"", {}},
        {"letters of Windows-1252", "\"\x80\x80\x80\"", QString(3, QChar(0x20AC))},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        WriteRaw(path, t.bytes);
        SeqReader r(path, kLarge);
        QString read;
        EXPECT_EQ(ErrorOf([&] { read = r.ReadString(3); }), t.read.isNull() ? kErrTypeMismatch : 0);
        EXPECT_EQ(read, t.read);
    }
    WriteRaw(path, "\"abc\"\r\n");
    EXPECT_EQ(SeqReader(path, 7).ReadString(), "abc");
    EXPECT_EQ(ErrorOf([&] { SeqReader(path, 6); }), kErrOverflow);
}

// A writer held to the bytes its reader takes writes a file of exactly that many, and refuses one byte more before
// the file is closed: the old file stays as it was, and a scratch file cut short is removed.
TEST(SeqFile, WritesHeldToTheirReadersBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("held.txt");
    const QString euros(2, QChar(0x20AC));  // "€€" and its line end: 10 bytes
    {
        SeqWriter w(path);
        w.LimitTo(20);
        w.WriteItems(euros);
        w.WriteItems(euros);
        w.Close();
    }
    EXPECT_EQ(ReadAll(path).size(), 20);
    EXPECT_EQ(SeqReader(path, 20).ReadString(), euros);
    for (const auto mode : {SeqWriter::Mode::Output, SeqWriter::Mode::Scratch}) {
        SCOPED_TRACE(mode == SeqWriter::Mode::Output ? "output" : "scratch");
        WriteRaw(path, "\"old\"\r\n");
        EXPECT_EQ(ErrorOf([&] {
                      SeqWriter w(path, mode);
                      w.LimitTo(20);
                      w.WriteItems(euros);
                      w.WriteItems(euros + "a");
                      w.Close();
                  }),
                  kErrOverflow);
        if (mode == SeqWriter::Mode::Output) {
            EXPECT_EQ(ReadAll(path), "\"old\"\r\n");
        } else {
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
}

// A file is read in one encoding throughout, whatever the reader has read of it before: UTF-8 when the whole file
// is UTF-8, a byte order mark at its start dropped, and Windows-1252 when any byte of it is not UTF-8.
TEST(SeqFile, OneEncodingForTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("text.txt");
    WriteRaw(path, "\xef\xbb\xbf\"Ren\xc3\xa9\",\"Zo\xc3\xab\"\r\n");
    SeqReader utf8(path, kLarge);
    EXPECT_EQ(utf8.ReadString(), QString::fromUtf8("René"));
    EXPECT_EQ(utf8.ReadString(), QString::fromUtf8("Zoë"));
    WriteRaw(path, "\"Ren\xc3\xa9\",\"O\x92" "Brien\"\r\n");
    SeqReader windows(path, kLarge);
    EXPECT_EQ(windows.ReadString(), QString::fromUtf8("RenÃ©"));
    EXPECT_EQ(windows.ReadString(), QString::fromUtf8("O’Brien"));
    SeqReader text = SeqReader::FromText(QString::fromUtf8("\"Zoë\",  Ann Lee  ,\r\n"));
    EXPECT_EQ(text.ReadString(), QString::fromUtf8("Zoë"));
    EXPECT_EQ(text.ReadString(), "Ann Lee");
    EXPECT_EQ(text.ReadString(), "");
    EXPECT_TRUE(text.Eof());
}

// Only a regular file is read, whatever link leads to it: a FIFO would hold the program until someone writes to
// it, /dev/zero would fill its memory, and /dev/null would read as an empty file. Each is refused at once, as a
// file that cannot be read; a link to a regular file reads as the file.
TEST(SeqFile, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.crs");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = dir.filePath("real.crs");
    WriteRaw(file, "\"abc\"\r\n");
    const struct {
        const char* what;
        QString path;
    } refused[] = {
        {"a FIFO", fifo},
        {"/dev/zero behind a link", dir.filePath("zero.crs")},
        {"/dev/null behind a link", dir.filePath("null.crs")},
    };
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.crs")));
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("null.crs")));
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.crs")));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Read aside, so that a read that waits fails the test instead of holding it: a writer that opens and
        // closes the FIFO then ends the wait.
        auto read = std::async(std::launch::async, [&] { return ErrorOf([&] { SeqReader r(c.path, kLarge); }); });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waits";
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        }
        EXPECT_EQ(read.get(), kErrPathFileAccess);
    }
    EXPECT_EQ(SeqReader(dir.filePath("link.crs"), 7).ReadString(), "abc");
}

// A file is held to its bound however it is read: one whose size says nothing of what it holds (a file of the
// system's, as one that grows while it is read) is read on only as far as the bound.
TEST(SeqFile, AFileThatHoldsMoreThanItsSizeSaysIsHeldToTheBound)
{
    const QString status = "/proc/self/status";
    ASSERT_EQ(QFileInfo(status).size(), 0);
    EXPECT_EQ(ErrorOf([&] { SeqReader r(status, 64); }), kErrOverflow);
    SeqReader whole(status, kLarge);
    EXPECT_TRUE(whole.LineInput().startsWith("Name:"));
}

// A save puts a file only where nothing is or a regular file is: a FIFO, a device, or a link to either, is refused
// at once as the readers refuse it, and left as it was. Opening a FIFO to see what it holds, or to write to it,
// would wait for its other end for ever.
TEST(SeqFile, NothingButARegularFileIsSavedOver)
{
    const struct {
        const char* how;
        std::function<int(const QString&)> save;
    } saves[] = {
        {"a whole file", [](const QString& path) { return ErrorOf([&] { Saved(path, SeqWriter::Mode::Output); }); }},
        {"a file written in place", [](const QString& path) {
             return ErrorOf([&] { Saved(path, SeqWriter::Mode::Scratch); });
         }},
        {"a file added to", [](const QString& path) { return ErrorOf([&] { Saved(path, SeqWriter::Mode::Append); }); }},
        {"a whole file's bytes", [](const QString& path) {
             return SaveWholeFile(path, "\"abc\"\r\n") ? 0 : kErrPathFileAccess;
         }},
    };
    for (const auto& save : saves) {
        const testsupport::NotFiles things("saved.dat");
        for (const auto& thing : things.All()) {
            SCOPED_TRACE(std::string(save.how) + " onto " + thing.what);
            int error = 0;
            testsupport::FinishesPromptly([&] { error = save.save(thing.path); }, {things.Fifo()});
            EXPECT_EQ(error, kErrPathFileAccess);
            EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
        }
    }
    // A link to a regular file is saved through, as it is read through.
    QTemporaryDir dir;
    WriteRaw(dir.filePath("real.dat"), "old");
    ASSERT_TRUE(QFile::link(dir.filePath("real.dat"), dir.filePath("link.dat")));
    Saved(dir.filePath("link.dat"), SeqWriter::Mode::Output);
    EXPECT_EQ(ReadAll(dir.filePath("real.dat")), "\"abc\"\r\n");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.dat")).isSymLink());
}

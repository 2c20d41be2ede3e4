#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/IniFile.h"

using namespace platform;

namespace {

class IniFile : public testing::Test {
protected:
    QString Path() const { return m_dir.filePath("parlox.ini"); }
    void Put(const QByteArray& bytes) const
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Bytes() const
    {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Get(const char* section, const char* key) const
    {
        return GetPrivateProfileString(section, key, "<default>", Path());
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(IniFile, MissingFileGivesDefaultsAndFirstWritesCreateIt)
{
    EXPECT_EQ(Get("Velmora 2007", "Port"), "<default>");
    EXPECT_TRUE(WritePrivateProfileString("Velmora 2007", "Port", "600", Path()));
    EXPECT_TRUE(WritePrivateProfileString("Velmora 2007", "Tutorial", "1", Path()));
    EXPECT_EQ(Bytes(), "[Velmora 2007]\r\nPort=600\r\nTutorial=1\r\n");
    EXPECT_EQ(Get("Velmora 2007", "Port"), "600");
}

TEST_F(IniFile, Lookup)
{
    Put("Orphan=before any section\n"
        "[Velmora 2007]\n"
        "Port = 7000 \r\n"
        "Long Key Name=with blanks inside\n"
        "Quoted=\"  spaced  \"\n"
        "Empty=\n"
        "; a comment\n"
        "[Other]\n"
        "Tutorial=0\n"
        "[ velmora 2007 ]\n"
        "Tutorial=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Velmora 2007", "Port", "7000"},
        {"VELMORA 2007", "port", "7000"},  // names match whatever their case
        {"Velmora 2007", "long key name", "with blanks inside"},
        {"Velmora 2007", "Quoted", "  spaced  "},
        {"Velmora 2007", "Empty", ""},  // present but empty is not missing
        {"Velmora 2007", "Tutorial", "1"},  // found in the second section of that name
        {"Other", "Port", "<default>"},
        {"Velmora", "Port", "<default>"},
        {"", "Orphan", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << " / " << c.key;
}

TEST_F(IniFile, WritingKeepsEverythingElse)
{
    Put("; chat settings\n"
        "[Velmora 2007]\n"
        "port = 600\n"
        "\n"
        "[Other]\n"
        "A=1\n");
    EXPECT_TRUE(WritePrivateProfileString("VELMORA 2007", "Port", "7000", Path()));
    EXPECT_TRUE(WritePrivateProfileString("Velmora 2007", "Tutorial", "0", Path()));
    EXPECT_TRUE(WritePrivateProfileString("Other", "B", "2", Path()));
    EXPECT_TRUE(WritePrivateProfileString("New Section", "Key With Blanks", "x y", Path()));
    EXPECT_EQ(Bytes(),
              "; chat settings\r\n"
              "[Velmora 2007]\r\n"
              "port=7000\r\n"
              "Tutorial=0\r\n"
              "\r\n"
              "[Other]\r\n"
              "A=1\r\n"
              "B=2\r\n"
              "\r\n"
              "[New Section]\r\n"
              "Key With Blanks=x y\r\n");
}

TEST_F(IniFile, TextEncodings)
{
    Put("[S]\nName=Gr\xfc\xdf\n");  // Latin-1, not valid UTF-8
    EXPECT_EQ(Get("S", "Name"), QString::fromUtf8("Grüß"));
    EXPECT_TRUE(WritePrivateProfileString("S", "Name", QString::fromUtf8("Café"), Path()));
    EXPECT_EQ(Bytes(), QByteArray("[S]\r\nName=Caf\xc3\xa9\r\n"));
    EXPECT_EQ(Get("S", "Name"), QString::fromUtf8("Café"));
}

TEST_F(IniFile, RefusesWhatCannotBeStoredSafely)
{
    Put("[S]\r\nA=1\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1\r\n[Injected]", Path()));
    EXPECT_FALSE(WritePrivateProfileString("S", "A=B", "1", Path()));
    EXPECT_FALSE(WritePrivateProfileString("S]x", "A", "1", Path()));
    EXPECT_FALSE(WritePrivateProfileString("", "A", "1", Path()));
    EXPECT_FALSE(WritePrivateProfileString("S", " ", "1", Path()));
    EXPECT_EQ(Bytes(), "[S]\r\nA=1\r\n");

    // A file that cannot be read is never replaced, and reads give the default.
    const QString folder = m_dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1", folder));
    EXPECT_EQ(GetPrivateProfileString("S", "A", "d", folder), "d");
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1", m_dir.filePath("missing/parlox.ini")));
}

// The program keeps a few keys in its profile file: one far larger, or what is not a file at all (/dev/zero behind
// the file's name), is not read, gives the defaults and is never written over.
TEST_F(IniFile, AFileLargerThanAnyProfileOrNoFileAtAllIsNotRead)
{
    const QByteArray large = "[S]\r\nA=1\r\n" + QByteArray(1 << 20, ';') + "\r\n";
    Put(large);
    EXPECT_EQ(Get("S", "A"), "<default>");
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "2", Path()));
    EXPECT_EQ(Bytes().size(), large.size());

    const QString zero = m_dir.filePath("zero.ini");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    EXPECT_EQ(GetPrivateProfileString("S", "A", "d", zero), "d");
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "1", zero));
}

// Writing can make the file larger than it was: the text is written as UTF-8 with CR LF line ends. A write that would
// leave a file the reader refuses (one larger than 64 KiB) fails and keeps the old file, its settings still read.
TEST_F(IniFile, AWriteNeverLeavesAFileTheReaderRefuses)
{
    constexpr qsizetype kLargest = qsizetype(64) << 10;
    const QByteArray head = "[Velmora 2007]\r\nPort=7000\r\n";
    // A comment line of `size` bytes in all, its line end left off when `lineEnd` is false.
    const auto withComment = [&head](qsizetype size, const QByteArray& fill, bool lineEnd) {
        QByteArray bytes = head + ';';
        while (bytes.size() + fill.size() + (lineEnd ? 2 : 0) <= size)
            bytes += fill;
        bytes += QByteArray(size - bytes.size() - (lineEnd ? 2 : 0), ';');
        return lineEnd ? bytes + "\r\n" : bytes;
    };
    struct Case {
        const char* what;
        QByteArray before;
        bool written;
    } cases[] = {
        // Written on Windows: each ’ (0x92) takes three bytes in UTF-8, 40 KB becomes about 80 KB.
        {"Windows-1252 text that doubles", withComment(40791, "d\x92", true), false},
        // The last line end, added in the writing, takes the file two bytes past the bound.
        {"65,535 bytes without the last line end", withComment(kLargest - 1, ";", false), false},
        {"65,534 bytes without the last line end", withComment(kLargest - 2, ";", false), true},
        {"LF line ends that become CR LF", "[Velmora 2007]\nPort=7000\n" + QByteArray(";\n").repeated(30000), false},
        {"64 KiB written again as it is", withComment(kLargest, ";", true), true},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.before.size(), kLargest) << c.what;
        Put(c.before);
        ASSERT_EQ(Get("Velmora 2007", "Port"), "7000") << c.what;
        EXPECT_EQ(WritePrivateProfileString("Velmora 2007", "Port", "7000", Path()), c.written) << c.what;
        if (c.written)
            EXPECT_LE(Bytes().size(), kLargest) << c.what;
        else
            EXPECT_TRUE(Bytes() == c.before) << c.what << ": " << c.before.size() << " bytes became " << Bytes().size();
        EXPECT_EQ(Get("Velmora 2007", "Port"), "7000") << c.what;
    }
}

/*
 * Builds a throwaway program folder for one test inside a QTemporaryDir that is deleted with the
 * object. The constructor fills it with CopyTree: first from the build's program folder when
 * asked, then from the assets. It points VELMORA_HOME and TRESCA_HOME at the folder until the
 * destructor unsets them, and Read, Write and SetSettingsLine then work on paths below Path().
 */
#include "support/ProgramFolder.h"

#include <filesystem>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport {

void CopyTree(const QString& from, const QString& to)
{
    // Only files are listed, so each file's sub-folders are created below just before its copy.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        if (rel.endsWith(".cmake") || rel.endsWith("CMakeLists.txt"))
            continue;
        const QFileInfo info(src);
        if (info.isExecutable() && info.suffix().isEmpty())
            continue;  // the programs themselves
        const QString dst = QDir(to).filePath(rel);
        QDir().mkpath(QFileInfo(dst).path());
        // Not QFile::copy: it forces every one of the folder's files to disk, which slows each test by seconds.
        std::error_code ignored;
        // A failed copy only sets `ignored`, so the walk goes on with the next file.
        std::filesystem::copy_file(src.toStdString(), dst.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

TempProgramFolder::TempProgramFolder(bool withGenerated)
{
    EXPECT_TRUE(m_dir.isValid());
    if (withGenerated)
        CopyTree(VT_PROGRAM_DIR, m_dir.path());
    // The assets are copied last, so an asset replaces a generated file of the same relative path.
    CopyTree(VT_ASSETS_DIR, m_dir.path());
    qputenv("VELMORA_HOME", m_dir.path().toUtf8());
    qputenv("TRESCA_HOME", m_dir.path().toUtf8());
}

TempProgramFolder::~TempProgramFolder()
{
    qunsetenv("VELMORA_HOME");
    qunsetenv("TRESCA_HOME");
}

QString TempProgramFolder::Path() const { return m_dir.path() + "/"; }

void TempProgramFolder::SetSettingsLine(int index, const QByteArray& value) const
{
    QList<QByteArray> lines = Read("VLM.ini").split('\n');
    // VLM.ini has CRLF line ends: splitting at '\n' leaves each line's '\r', which the new value
    // gets back. An index at or beyond the line count changes nothing, though the file is still
    // rewritten.
    if (index < lines.size())
        lines[index] = value + "\r";
    Write("VLM.ini", lines.join('\n'));
}

QString TempProgramFolder::Write(const QString& relative, const QByteArray& content) const
{
    const QString path = File(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

QByteArray TempProgramFolder::Read(const QString& relative) const
{
    QFile f(File(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace testsupport

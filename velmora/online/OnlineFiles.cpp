#include <QDir>

#include "platform/SeqFile.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/racefiles/modRaceFiles.h"

namespace online {

bool WriteBlockFile(BlockFile kind, int car, const QStringList& lines)
{
    const char* ext = kind == BlockFile::Turn ? ".tip" : kind == BlockFile::EndOfCycle ? ".tep" : ".sip";
    const QString folder = g_AppFolder + "Online Files/";
    g_OnlineTipFileA = folder + "OnlineA" + QString::number(car) + ext;
    g_OnlineTipFileB = folder + "OnlineB" + QString::number(car) + ext;
    QDir().mkpath(folder);
    bool rotated = false;
    if (!RotateFiles(g_OnlineTipFileA, g_OnlineTipFileB, rotated)) {
        ReportFileError(75, g_OnlineTipFileA);
        return false;
    }
    try {
        platform::SeqWriter out(g_OnlineTipFileA);
        for (const QString& line : lines)
            out.WriteItems(line);
        out.Close();
    } catch (const platform::FileError& e) {
        ReportFileError(int16_t(e.Number()), g_OnlineTipFileA);
        return false;
    }
    return true;
}

// A block file holds the lines of one block as received, each quoted on a line of its own in place of its tag and
// line end: no more letters than the largest turn block (a speed block is far smaller), each a letter of the wire's
// one-byte code that takes at most two bytes of UTF-8.
constexpr qsizetype kMaxBlockFileBytes = 2 * kMaxTurnBlockBytes;

std::optional<QStringList> ReadBlockFile(const QString& path)
{
    try {
        platform::SeqReader in(path, kMaxBlockFileBytes);
        QStringList lines;
        while (!in.Eof())
            lines << in.ReadString();
        return lines;
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

}  // namespace online

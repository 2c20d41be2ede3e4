#include "velmora/tables/ResultTableFile.h"

#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/common/modFileError.h"
#include "velmora/common/modSaveError.h"

namespace {

// The seven tables: their rows, and the rolls a row may name. A table whose successful result can be
// switched off marks that with a first row of `off` to `off`.
struct TableShape {
    int firstRow;
    int rows;
    int16_t lowest;
    int16_t highest;
    int16_t off;  // -1: no switch
};
constexpr TableShape kTables[] = {
    {0, 2, 2, 12, 1},   // start speed
    {2, 2, 2, 12, 1},   // acceleration / top speed
    {4, 2, 2, 12, 1},   // test brakes
    {6, 3, 2, 12, 1},   // chance
    {9, 3, 2, 12, 1},   // collision
    {12, 4, 1, 6, 0},   // spin damage
    {16, 3, 2, 12, -1}, // weather
};

[[noreturn]] void Refuse(const platform::SeqReader& in, const QString& why)
{
    throw platform::FileError(platform::kErrTypeMismatch, in.Path(), why);
}

void CheckRanges(const platform::SeqReader& in, const ResultRows& rows)
{
    for (const TableShape& t : kTables) {
        const int dice = rows[t.firstRow][0];
        if (dice < 1 || dice > 3)
            Refuse(in, QString("a table is rolled with %1 dice").arg(dice));
        for (int r = t.firstRow; r < t.firstRow + t.rows; ++r) {
            const int16_t low = rows[r][1];
            const int16_t high = rows[r][2];
            if (r == t.firstRow && t.off >= 0 && low == t.off && high == t.off)
                continue;
            if (low < t.lowest || low > t.highest || high < t.lowest || high > t.highest)
                Refuse(in, QString("row %1 names rolls outside the table").arg(r + 1));
        }
    }
}

}  // namespace

void NormaliseSwitchedOffRows(ResultRows& rows)
{
    for (const TableShape& t : kTables) {
        ResultRow& first = rows[t.firstRow];
        if (t.off >= 0 && first[2] == t.off)
            first[1] = t.off;
    }
}

void WriteResultTableSection(platform::SeqWriter& out) { WriteResultTableSection(out, g_ResultRow); }

void WriteResultTableSection(platform::SeqWriter& out, const ResultRows& rows)
{
    g_LineLabel = "ResultTable";
    for (const TableShape& t : kTables) {
        out.WriteItems(g_LineLabel, rows[t.firstRow][0]);
        for (int r = t.firstRow; r < t.firstRow + t.rows; ++r)
            out.WriteItems(g_LineLabel, rows[r][1], rows[r][2]);
    }
}

ResultRows ReadResultTableSection(platform::SeqReader& in)
{
    ResultRows rows = g_ResultRow;
    for (const TableShape& t : kTables) {
        g_LineLabel = in.ReadString();
        rows[t.firstRow][0] = in.ReadInt();
        for (int r = t.firstRow; r < t.firstRow + t.rows; ++r) {
            g_LineLabel = in.ReadString();
            rows[r][1] = in.ReadInt();
            rows[r][2] = in.ReadInt();
        }
    }
    CheckRanges(in, rows);
    return rows;
}

void LoadResultTableFile(RefusedTableFile refused)
{
    g_LoadError = false;
    const QString fallback = g_AppFolder + "Default.rst";
    for (;;) {
        try {
            // Items are taken in order whatever the line breaks; only blank lines may follow the last.
            platform::SeqReader in(g_FilePath, kMaxResultTableFileBytes);
            const ResultRows rows = ReadResultTableSection(in);
            if (!in.RestIsBlank())
                throw platform::FileError(platform::kErrTypeMismatch, g_FilePath, "items after the last table");
            g_ResultRow = rows;
            return;
        } catch (const platform::FileError& e) {
            if (g_FilePath != fallback) {
                // A file the player chose himself is not swapped for the shipped tables without a word.
                if (refused == RefusedTableFile::Reported)
                    ReportFileError(static_cast<int16_t>(e.Number()), g_FilePath);
                // Whether the load failed is the fallback's to say.
                g_LoadError = false;
                g_FilePath = fallback;
                continue;
            }
            ReportFileError(static_cast<int16_t>(e.Number()), g_FilePath);
            g_LoadError = true;
            return;
        }
    }
}

void SaveResultTableFile()
{
    NormaliseSwitchedOffRows(g_ResultRow);
    try {
        platform::SeqWriter out(g_FilePath);
        out.LimitTo(kMaxResultTableFileBytes);
        WriteResultTableSection(out);
        out.Close();
    } catch (const platform::FileError&) {
        ReportSaveError(g_FilePath);
        g_LoadError = true;
    }
}

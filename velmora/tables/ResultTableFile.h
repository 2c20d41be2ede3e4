#pragma once

#include "platform/SeqFile.h"
#include "velmora/data/TableGlobals.h"

// The result-table file (".rst"): the nineteen result rows as a 26-line section, seven groups of a dice line
// ("ResultTable", dice) followed by one line per row ("ResultTable", lowest, highest). Race files embed the
// same section after a line holding only "ResultTable".

// The section as written: seven dice lines and nineteen rows, each line led by its label "ResultTable". A result
// table file holds the section alone; a larger one is damaged, and is refused before it is read.
inline constexpr qsizetype kMaxResultTableSectionBytes =
    26 * platform::TextItemBytes(11) + platform::ValueItemsBytes(7 + 2 * kResultRowCount);
inline constexpr qsizetype kMaxResultTableFileBytes = kMaxResultTableSectionBytes;

// Reads the file named by g_FilePath into the result rows. A file that is missing, short, long or holds a
// value no table can use is not loaded: the program folder's "Default.rst" is read instead (g_FilePath then
// names it), after telling the player when `refused` asks for it. When that fails too the failure is reported,
// g_LoadError is set and the rows stay as they were. The rows change only after a whole file has been read and
// checked.
enum class RefusedTableFile { Silent, Reported };
void LoadResultTableFile(RefusedTableFile refused = RefusedTableFile::Silent);

// Writes the result rows to the file named by g_FilePath, replacing it only once the whole file is written.
// A switched-off first row is stored (and kept) as 1 to 1, or 0 to 0 for the spin-damage table. A failure is
// reported and sets g_LoadError; the old file stays.
void SaveResultTableFile();

// The section alone, for the race files: written from g_ResultRow as it stands, read back into a copy of
// g_ResultRow (which the caller puts in force). Reading consumes 71 items and throws platform::FileError
// when one is missing or a value is out of range.
void WriteResultTableSection(platform::SeqWriter& out);
void WriteResultTableSection(platform::SeqWriter& out, const ResultRows& rows);
ResultRows ReadResultTableSection(platform::SeqReader& in);

// Switched-off first rows in their stored form.
void NormaliseSwitchedOffRows(ResultRows& rows);

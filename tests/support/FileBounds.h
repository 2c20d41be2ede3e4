#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "support/ScriptedDialogs.h"

// The bound a reader holds its files to, tried from both sides: the largest file its program writes is read, the
// same file made up to the bound with blanks is read, and one byte more is refused before it is read. The blanks
// go before the items at the start of its lines, where every reader passes over them (a reader may refuse
// anything after its last item), or after the end of a picture. No bound
// lies far above the largest file written: the bounds count a letter as three bytes and a number as 24
// characters, so the largest file written comes within a small factor of them, and a bound raised beyond that
// would let a damaged file cost more than any sound one.
namespace testsupport {

struct FileBound {
    const char* what;
    qsizetype bound;
    QString largest;                            // the largest file of its kind the program writes
    std::function<bool(const QString&)> reads;  // true when the reader takes the file
    qsizetype farAbove = 8;                     // how many times the largest file written the bound may be
    bool text = true;                           // blanks at the starts of its lines, else after its end
    const char* told = nullptr;                 // what the player is told of a refused file, if anything
    qsizetype perLine = 200;                    // blanks a reader takes before the first item of its last lines
};

// `bytes` made `size` bytes long by blanks: before the first item of its lines, from the last line back, at most
// `perLine` on each (fewer than its reader takes before any item of that line), else after the end.
inline QByteArray PaddedTo(QByteArray bytes, qsizetype size, bool text, qsizetype perLine)
{
    if (!text)
        return bytes + QByteArray(size - bytes.size(), ' ');
    std::vector<qsizetype> starts{0};
    for (qsizetype at = bytes.indexOf('\n'); at >= 0 && at + 1 < bytes.size(); at = bytes.indexOf('\n', at + 1))
        starts.push_back(at + 1);
    for (auto it = starts.rbegin(); it != starts.rend() && bytes.size() < size; ++it)
        bytes.insert(*it, QByteArray(std::min(perLine, size - bytes.size()), ' '));
    EXPECT_EQ(bytes.size(), size) << "too few lines to make the file up to its bound";
    return bytes;
}

inline void ExpectHeldToTheirBounds(const std::vector<FileBound>& bounds)
{
    for (const FileBound& b : bounds) {
        SCOPED_TRACE(b.what);
        const qsizetype size = QFileInfo(b.largest).size();
        std::printf("%s: largest written %lld bytes, bound %lld\n", b.what, qlonglong(size), qlonglong(b.bound));
        EXPECT_GT(size, 0);
        EXPECT_LE(size, b.bound);
        EXPECT_LE(b.bound, b.farAbove * size) << "a bound far above the largest file written";
        if (size <= 0 || size > b.bound || b.bound > b.farAbove * size)
            continue;
        EXPECT_TRUE(b.reads(b.largest)) << "the largest file written";
        QByteArray largest;
        {
            QFile f(b.largest);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            largest = f.readAll();
        }
        const QString padded = b.largest + ".padded";
        for (const qsizetype extra : {0, 1}) {
            {
                QFile f(padded);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(PaddedTo(largest, b.bound + extra, b.text, b.perLine));
            }
            if (extra && b.told)
                Script().AnswerMsgBox(platform::vbOK, b.told);
            EXPECT_EQ(b.reads(padded), extra == 0) << (extra ? "one byte past the bound" : "made up to the bound");
        }
        QFile::remove(padded);
    }
}

}  // namespace testsupport

#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <vector>

#include "platform/SeqFile.h"

// Sound files made hostile: items one byte longer than any the file readers take, put in place of an item.
namespace testsupport {

// A number made longer than any number by zeros after its point; its value stays the same.
inline QByteArray LongNumber(const QByteArray& number)
{
    return number + "." + QByteArray(platform::kMaxNumberItemBytes - number.size(), '0');
}

// A quoted text that begins with `text` and is one byte longer than any text.
inline QByteArray LongText(const QByteArray& text)
{
    return "\"" + text + QByteArray(platform::kMaxTextItemBytes - text.size() + 1, 'x') + "\"";
}

// A file's bytes, or none when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `bytes` with its first `from` replaced by `to`.
inline QByteArray ReplaceFirst(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

// True when `read` throws the error of a malformed item.
inline bool ThrowsMalformed(const std::function<void()>& read)
{
    try {
        read();
    } catch (const platform::FileError& e) {
        return e.Number() == platform::kErrTypeMismatch;
    }
    return false;
}

// An item of a sound file and the long item put in its place.
struct LongItem {
    QByteArray from;
    QByteArray to;
};

// A reader given a sound file and then the same file with each long item in turn, all written to `path`: `reads`
// must hold for the sound file, `refuses` for each hostile one.
inline void ExpectLongItemsRefused(const QString& sound, const QString& path, const std::vector<LongItem>& items,
                                   const std::function<bool(const QString&)>& reads,
                                   const std::function<bool(const QString&)>& refuses)
{
    const QByteArray bytes = FileBytes(sound);
    ASSERT_FALSE(bytes.isEmpty()) << qPrintable(sound);
    const auto write = [&path](const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    };
    write(bytes);
    EXPECT_TRUE(reads(path));
    for (const LongItem& item : items) {
        SCOPED_TRACE(item.from.constData());
        ASSERT_TRUE(bytes.contains(item.from));
        write(ReplaceFirst(bytes, item.from, item.to));
        EXPECT_TRUE(refuses(path));
    }
}

}  // namespace testsupport

#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "platform/SafeSave.h"
#include "platform/SeqFile.h"

namespace platform {

namespace {

// The file's lines, or nullopt when it exists but cannot be read. A missing file has no lines.
std::optional<QStringList> ReadLines(const QString& path, qsizetype largest)
{
    if (!QFile::exists(path))
        return QStringList();
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path, largest);
    } catch (const FileError&) {
        return std::nullopt;
    }
    QString text = DecodeText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();  // the line end of the last line opens no further line
    return lines;
}

// The section a "[Name]" line opens; a line without the closing bracket names the rest of the line.
std::optional<QString> SectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return t.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

std::optional<QString> KeyOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

QString ValueOf(const QString& line)
{
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the key's line in the first section of that name holding it, or -1.
qsizetype FindKey(const QStringList& lines, const QString& section, const QString& key)
{
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto s = SectionOf(lines[i])) {
            inSection = SameName(*s, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto k = KeyOf(lines[i]); k && SameName(*k, key))
            return i;
    }
    return -1;
}

bool HasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// The file is written as UTF-8 with CR LF line ends, so a file read as Windows-1252 or with LF line ends grows in
// the writing: one its reader would refuse is never put in place of one it reads.
bool SaveLines(const QStringList& lines, const QString& path, qsizetype largest)
{
    const QByteArray bytes =
        lines.isEmpty() ? QByteArray() : (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
    if (bytes.size() > largest)
        return false;
    return SaveWholeFile(path, bytes);
}

}  // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path, qsizetype largest)
{
    const auto lines = ReadLines(path, largest);
    if (!lines)
        return defaultValue;
    const qsizetype at = FindKey(*lines, section.trimmed(), key.trimmed());
    return at < 0 ? defaultValue : ValueOf((*lines)[at]);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path, qsizetype largest)
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    if (sec.isEmpty() || k.isEmpty() || HasLineBreak(sec) || HasLineBreak(k) || HasLineBreak(value) ||
        sec.contains(QLatin1Char(']')) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')))
        return false;

    auto read = ReadLines(path, largest);
    if (!read)
        return false;
    QStringList& lines = *read;

    if (const qsizetype at = FindKey(lines, sec, k); at >= 0) {
        lines[at] = *KeyOf(lines[at]) + QLatin1Char('=') + value;
    } else {
        // The new key goes after the last non-blank line of the section, so a blank line that
        // separates it from the next section stays where it is.
        qsizetype insertAt = -1;
        bool inSection = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (const auto s = SectionOf(lines[i])) {
                if (insertAt >= 0)
                    break;
                inSection = SameName(*s, sec);
            }
            if (inSection && (insertAt < 0 || !lines[i].trimmed().isEmpty()))
                insertAt = i + 1;
        }
        if (insertAt >= 0) {
            lines.insert(insertAt, k + QLatin1Char('=') + value);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + sec + QLatin1Char(']'));
            lines.append(k + QLatin1Char('=') + value);
        }
    }

    return SaveLines(lines, path, largest);
}

bool DeletePrivateProfileKeys(const QString& section, const std::function<bool(const QString&)>& removed,
                              const QString& path, qsizetype largest)
{
    const auto read = ReadLines(path, largest);
    if (!read)
        return false;
    const QString sec = section.trimmed();
    QStringList kept;
    bool inSection = false;
    for (const QString& line : *read) {
        const auto s = SectionOf(line);
        if (s)
            inSection = SameName(*s, sec);
        const auto k = s ? std::nullopt : KeyOf(line);
        if (!inSection || (removed && !(k && removed(*k))))
            kept.append(line);
    }
    return kept.size() == read->size() || SaveLines(kept, path, largest);
}

}  // namespace platform

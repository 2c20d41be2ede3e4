#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <atomic>
#include <filesystem>

namespace platform {

QString WithSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder;
    return folder + '/';
}

QString ProgramFolder(const char* envVariable)
{
    const QString fromEnv = qEnvironmentVariable(envVariable);
    if (!fromEnv.isEmpty())
        return WithSlash(QDir(fromEnv).absolutePath());
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    return WithSlash(QDir::currentPath());
}

QString NormaliseSeparators(const QString& path)
{
    QString p = path;
    p.replace('\\', '/');
    return p;
}

bool IsForeignAbsolute(const QString& path)
{
    const QString p = NormaliseSeparators(path);
    if (p.startsWith('/'))
        return true;
    return p.size() >= 2 && p[1] == ':' && p[0].isLetter();
}

QString BaseName(const QString& path)
{
    const QString p = NormaliseSeparators(path);
    const int slash = p.lastIndexOf('/');
    return slash < 0 ? p : p.mid(slash + 1);
}

QString ChangeExtension(const QString& path, const QString& extension)
{
    const int slash = path.lastIndexOf('/');
    const int dot = path.lastIndexOf('.');
    if (dot > slash)
        return path.left(dot) + extension;
    return path + extension;
}

namespace {

std::atomic<qint64> g_folderListings{0};

QStringList ListFolder(const QString& folder)
{
    ++g_folderListings;
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A name not found as written is looked for in a listing of its folder. A car file names the same few picture
// folders for every car, so a folder's listing is kept while the folder is unchanged: its modification time
// moves whenever an entry is added, removed or renamed. The clock behind that time ticks coarsely, so a folder
// changed in the last seconds is listed afresh each time.
QStringList FolderEntries(const QString& folder)
{
    struct Listing {
        std::filesystem::file_time_type stamp;
        QStringList entries;
    };
    static QMutex mutex;
    static QHash<QString, Listing> listings;
    const QString key = QFileInfo(folder).absoluteFilePath();
    std::error_code error;
    const std::filesystem::path path = QFile::encodeName(key).toStdString();
    const auto stamp = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    const bool settled = std::filesystem::file_time_type::clock::now() - stamp > std::chrono::seconds(2);
    QMutexLocker lock(&mutex);
    const auto known = listings.constFind(key);
    if (settled && known != listings.cend() && known->stamp == stamp)
        return known->entries;
    QStringList entries = ListFolder(key);
    if (settled)
        listings.insert(key, {stamp, entries});
    return entries;
}

// The first of a folder's entries that is `name` but for case; none when there is none.
QString MatchedCaseInsensitive(const QStringList& entries, const QString& name)
{
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

}  // namespace

qint64 FolderListingsMade() { return g_folderListings; }

QString FindCaseInsensitive(const QString& path, const QString& base)
{
    if (QFileInfo::exists(path))
        return path;
    QString root;
    QString rest = path;
    if (!base.isEmpty() && path.startsWith(WithSlash(base))) {
        root = WithSlash(base);
        rest = path.mid(root.size());
    } else if (path.startsWith('/')) {
        root = "/";
        rest = path.mid(1);
    }
    QString current = root.isEmpty() ? QString() : root;
    const QStringList parts = rest.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString candidate = current + parts[i];
        QString found = parts[i];
        if (!QFileInfo::exists(candidate))
            found = MatchedCaseInsensitive(FolderEntries(current.isEmpty() ? QString(".") : current), parts[i]);
        if (found.isEmpty())
            return path;
        current += found;
        if (i + 1 < parts.size())
            current += '/';
    }
    return current;
}

std::optional<QString> LongestTailInFolder(const QString& folder, const QStringList& names)
{
    const QString base = WithSlash(folder);
    // Every tail starts in the same folder, and most walk the same few folders: each is listed once. The names of a
    // whole file (forty car pictures) walk the same folders again: a folder that has not changed is not listed again.
    QHash<QString, QStringList> listings;
    const auto entryNamed = [&listings](const QString& in, const QString& name) {
        auto listing = listings.constFind(in);
        if (listing == listings.cend())
            listing = listings.insert(in, FolderEntries(in));
        return listing->contains(name) ? name : MatchedCaseInsensitive(*listing, name);
    };
    for (qsizetype from = 0; from < names.size(); ++from) {
        if (names[from].endsWith(':'))
            continue;
        QString current = base;
        qsizetype i = from;
        for (; i < names.size(); ++i) {
            const QString& name = names[i];
            if (name == ".")
                continue;
            if (name == "..")
                break;
            const QString found = entryNamed(current, name);
            if (found.isEmpty())
                break;
            current += found;
            if (i + 1 < names.size())
                current += '/';
        }
        if (i == names.size() && QFileInfo(current).isFile() && IsInsideFolder(base, current))
            return current;
    }
    return std::nullopt;
}

bool IsInsideFolder(const QString& folder, const QString& path)
{
    const QString f = WithSlash(QDir::cleanPath(QDir(folder).absolutePath()));
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return p.startsWith(f) && p.size() > f.size();
}

std::optional<QString> ResolveInFolder(const QString& folder, const QString& name)
{
    QString n = NormaliseSeparators(name.trimmed());
    if (n.isEmpty())
        return std::nullopt;
    if (IsForeignAbsolute(n)) {
        // Another installation's path: the longest tail of it that exists here ("Cars/Pro.crs" of
        // "C:/Program Files/Velmora/Cars/Pro.crs"), else its file name.
        if (const auto found = LongestTailInFolder(folder, n.split('/', Qt::SkipEmptyParts)))
            return found;
        n = BaseName(n);
        if (n.isEmpty())
            return std::nullopt;
    }
    const QStringList parts = n.split('/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    for (const QString& part : parts)
        if (part == "..")
            return std::nullopt;
    QStringList kept;
    for (const QString& part : parts)
        if (part != ".")
            kept << part;
    if (kept.isEmpty())
        return std::nullopt;
    const QString base = WithSlash(folder);
    const QString joined = base + kept.join('/');
    const QString found = FindCaseInsensitive(joined, base);
    if (!IsInsideFolder(base, found))
        return std::nullopt;
    return found;
}

}  // namespace platform

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Paths. Folder values always end with "/". Names read from files or from a network peer are
// foreign input: they are normalised and kept inside the folder they are meant for.
namespace platform {

// The program folder: the environment variable's folder when set, else the executable's folder.
QString ProgramFolder(const char* envVariable);
// Ensures a trailing "/".
QString WithSlash(const QString& folder);
// "\" -> "/".
QString NormaliseSeparators(const QString& path);
// True for "/x", "C:x", "C:\x" and "\\server\x".
bool IsForeignAbsolute(const QString& path);

// Resolves a name read from a file or a peer inside `folder`:
// - "\" becomes "/";
// - an absolute path (a root or a drive) is replaced by its base name;
// - a relative path may not climb out: any ".." component, or an empty result, is refused (nullopt);
// - each component is matched case-insensitively against what exists, so "Tracks/OVAL.TRK" finds
//   "tracks/Oval.trk". A name that does not exist yet is returned as written below the folder.
std::optional<QString> ResolveInFolder(const QString& folder, const QString& name);

// The longest tail of `names` (the names from some index to the last) that is a file inside `folder`, each name
// matched case-insensitively; none when no tail is. A "." is passed over; a tail that climbs (".."), or starts
// with a drive ("C:"), is not taken. Each tail is followed only as far as the folders it names exist, so a path of
// many names costs its length times the depth of the folder, not its length squared.
std::optional<QString> LongestTailInFolder(const QString& folder, const QStringList& names);

// The existing path that matches `path` case-insensitively, component by component below `base`
// (the part of `path` up to and including `base` is taken as it is); `path` itself when none matches.
QString FindCaseInsensitive(const QString& path, const QString& base = QString());

// How many folders path resolution has listed so far: what a load of names costs in a large folder.
qint64 FolderListingsMade();

// True when `path`, once made absolute and clean, lies inside `folder`.
bool IsInsideFolder(const QString& folder, const QString& path);

// Replaces the extension of the file name, whatever it is, or adds one ("a.b/c" -> "a.b/c.trk").
// `extension` includes the dot.
QString ChangeExtension(const QString& path, const QString& extension);
// The file name without its folder.
QString BaseName(const QString& path);

}  // namespace platform

#include "platform/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

#include "platform/IniFile.h"

namespace platform {

namespace {

// Velmora keeps the main window's place here: four keys of a short name and a whole number in one section, about a
// hundred bytes. 16 KiB holds well over a hundred such keys besides, and the lines a person adds by hand; a larger
// store is damage or no store of ours, and is neither read nor saved over.
constexpr qsizetype kMaxStoreBytes = qsizetype(16) << 10;

// Where a value lives in the store. Each application's store is the file QSettings(IniFormat, UserScope, appName)
// kept, so the one a player has stays in use; it is named here rather than asked of QSettings, which opens it. A
// nested section is laid out as QSettings laid it out: its first level is the file's section and the deeper levels
// lead the key, each followed by "\" ("Laps" of "Race\Options" is "Options\Laps" in [Race]).
struct Place {
    QString path;
    QString section;
    QString keyPrefix;
};

// The place of `section`, or nullopt when the application or the section has no name.
std::optional<Place> PlaceOf(const QString& appName, const QString& section)
{
    QStringList levels;
    const QString backslashed = QString(section).replace(QLatin1Char('/'), QLatin1Char('\\'));
    for (const QString& level : backslashed.split(QLatin1Char('\\'))) {
        if (!level.trimmed().isEmpty())
            levels.append(level.trimmed());
    }
    if (appName.trimmed().isEmpty() || levels.isEmpty())
        return std::nullopt;
    Place place;
    place.path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + appName +
                 QLatin1String(".ini");
    place.section = levels.takeFirst();
    for (const QString& level : levels)
        place.keyPrefix += level + QLatin1Char('\\');
    return place;
}

// The INI reader takes the blanks around a value, and one pair of quotes around it, as no part of it: a value that
// would lose either is stored in quotes.
QString Stored(const QString& value)
{
    const QChar first = value.isEmpty() ? QChar() : value.front();
    const bool quoted = value.size() >= 2 && (first == QLatin1Char('"') || first == QLatin1Char('\'')) &&
                        value.back() == first;
    return quoted || value.trimmed() != value ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    const auto place = PlaceOf(appName, section);
    if (!place || key.trimmed().isEmpty())
        return defaultValue;
    return GetPrivateProfileString(place->section, place->keyPrefix + key, defaultValue, place->path, kMaxStoreBytes);
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    const auto place = PlaceOf(appName, section);
    if (!place || key.trimmed().isEmpty())
        return false;
    // A player's first store may be the first file of the configuration folder, which QSettings made as needed.
    QDir().mkpath(QFileInfo(place->path).path());
    return WritePrivateProfileString(place->section, place->keyPrefix + key, Stored(value), place->path,
                                     kMaxStoreBytes);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    const auto place = PlaceOf(appName, section);
    if (!place || (!key.isEmpty() && key.trimmed().isEmpty()))
        return;
    if (key.isEmpty() && place->keyPrefix.isEmpty()) {
        DeletePrivateProfileKeys(place->section, nullptr, place->path, kMaxStoreBytes);
        return;
    }
    // A nested section is the keys its levels lead; one key is matched whole.
    const QString name = (place->keyPrefix + key).trimmed();
    DeletePrivateProfileKeys(
        place->section,
        [&](const QString& stored) {
            return key.isEmpty() ? stored.startsWith(name, Qt::CaseInsensitive)
                                 : stored.compare(name, Qt::CaseInsensitive) == 0;
        },
        place->path, kMaxStoreBytes);
}

}  // namespace platform

#pragma once

#include <QString>

// The per-user settings store: text values under an application's name, grouped in sections.
// Section and key names are matched without regard to case, as the store the programs were written
// for did; a value keeps the spelling of the names it was first saved under.
namespace platform {

// The stored value, or `defaultValue` when there is none.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Stores the value; false when the store could not be written.
bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// Removes one key, or with an empty key the whole section. Removing what does not exist does nothing.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());

}  // namespace platform

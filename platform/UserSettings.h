#pragma once

#include <QString>

// The per-user settings store: text values under an application's name, grouped in sections, nested ones written
// with "\" or "/". Section and key names are matched without regard to case, as the store the programs were written
// for did; a value keeps the spelling of the names it was first saved under. Each application's store is an INI file
// in the user's configuration folder, where QSettings kept it, read and saved as the other settings files are: one
// that is no regular file (a FIFO, a device) or is larger than any store the programs keep is neither read nor
// saved over.
namespace platform {

// The stored value, or `defaultValue` when there is none or the store cannot be read.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Stores the value; false when the store could not be written, or when a name or the value cannot be kept on one
// line of it (a line break, "=" in the key, "]" in the section).
bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// Removes one key, or with an empty key the whole section. Removing what does not exist does nothing.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());

}  // namespace platform

#pragma once
// The preference store, on QSettings (INI format) under the application's organisation and
// application names. "Default unless stored" is explicit: a read names its default.

#include <QString>

namespace kit {

// The stored value, or the default when the key is not stored.
QString preference(const QString& key, const QString& defaultValue);
bool hasPreference(const QString& key);
// Stores and commits the value; false when it could not be written.
bool setPreference(const QString& key, const QString& value);
// Keeps the preference file in the folder (empty: the user's configuration folder).
void pointPreferencesAt(const QString& folder);

} // namespace kit

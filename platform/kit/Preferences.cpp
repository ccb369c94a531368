/*
 * Reads and writes single preferences through a QSettings object made afresh for each call, so no
 * open store is kept between calls. The folder must be chosen before the call that should use it.
 */
#include "Preferences.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace kit {

namespace {

QSettings settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName());
}

} // namespace

void pointPreferencesAt(const QString& folder)
{
    const QString place = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                           : folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, place);
}

QString preference(const QString& key, const QString& defaultValue)
{
    return settings().value(key, defaultValue).toString();
}

bool hasPreference(const QString& key) { return settings().contains(key); }

bool setPreference(const QString& key, const QString& value)
{
    QSettings store = settings();
    store.setValue(key, value);
    // Writes the value out now, so that the status read next tells of the write and not just of
    // the change in memory.
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace kit

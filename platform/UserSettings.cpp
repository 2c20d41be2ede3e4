#include "platform/UserSettings.h"

#include <QSettings>
#include <QStringList>

namespace platform {

namespace {

// One store per application name (its own file under the user's configuration folder).
class Store {
public:
    explicit Store(const QString& appName) : m_settings(QSettings::IniFormat, QSettings::UserScope, appName) {}

    // Enters the section, each level under the spelling already stored when there is one.
    void EnterSection(const QString& section)
    {
        const QStringList parts = QString(section).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                      .split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString& part : parts)
            m_settings.beginGroup(Match(m_settings.childGroups(), part));
    }
    QString StoredKey(const QString& key) const { return Match(m_settings.childKeys(), key); }
    QSettings& Settings() { return m_settings; }

private:
    static QString Match(const QStringList& names, const QString& name)
    {
        for (const QString& n : names)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return n;
        return name;
    }

    QSettings m_settings;
};

bool Usable(const QString& appName, const QString& section)
{
    return !appName.trimmed().isEmpty() && !section.trimmed().isEmpty();
}

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    if (!Usable(appName, section) || key.isEmpty())
        return defaultValue;
    Store store(appName);
    store.EnterSection(section);
    const QVariant v = store.Settings().value(store.StoredKey(key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    if (!Usable(appName, section) || key.isEmpty())
        return false;
    Store store(appName);
    store.EnterSection(section);
    store.Settings().setValue(store.StoredKey(key), value);
    store.Settings().sync();
    return store.Settings().status() == QSettings::NoError;
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    if (!Usable(appName, section))
        return;
    Store store(appName);
    store.EnterSection(section);
    if (key.isEmpty()) {
        store.Settings().remove(QString());  // everything in the current section
    } else {
        store.Settings().remove(store.StoredKey(key));
    }
}

}  // namespace platform

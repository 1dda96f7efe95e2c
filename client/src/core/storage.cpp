/*
 * Keeps preferences as one JSON object in memory, loaded by open from preferences.json in a given
 * folder and rewritten whole on each change. open chooses between an empty store and the file's
 * contents; the typed getters accept only a stored value of the matching JSON type; every setter
 * and remove goes through write, which swaps in the new object only after the file is committed.
 */
#include "core/storage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

Q_LOGGING_CATEGORY(lcStorage, "tandrel.storage")

namespace tandrel {

namespace {
constexpr auto fileName = "preferences.json";
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto ownerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
} // namespace

QString PreferenceStore::defaultFolder()
{
    // An empty variable counts as unset, so the standard application-data location is used.
    const QString overridden = qEnvironmentVariable("TANDREL_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const QString& folder)
{
    QDir dir(folder);
    // Owner-only permissions are applied only to a folder created here; an existing folder keeps
    // its own.
    if (!dir.exists()) {
        if (!dir.mkpath(QStringLiteral("."))) {
            qCWarning(lcStorage) << "Cannot create the data folder" << folder;
            return nullptr;
        }
        QFile::setPermissions(dir.absolutePath(), ownerOnlyFolder);
    }
    const QString path = dir.absoluteFilePath(QLatin1String(fileName));
    QFile file(path);
    // No file yet gives an empty store; nothing is written until the first change.
    if (!file.exists())
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(path, {}));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStorage) << "Cannot read" << path << file.errorString();
        return nullptr;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // Invalid JSON and valid JSON that is not an object, such as [1, 2], both land here; an
    // earlier .unreadable copy is deleted first so the rename can take its place.
    if (!document.isObject()) {
        // Keep the unreadable file for inspection instead of silently overwriting it.
        const QString aside = path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        QFile::rename(path, aside);
        qCWarning(lcStorage) << "Unreadable preference file moved to" << aside << error.errorString();
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(path, {}));
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(path, document.object()));
}

PreferenceStore::PreferenceStore(QString path, QJsonObject values) : m_path(std::move(path)), m_values(std::move(values))
{
}

std::optional<QString> PreferenceStore::getString(const QString& key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Only whole numbers count: 3.0 gives 3, while 3.5, the text "3" or a boolean give nullopt.
    if (std::trunc(number) != number)
        return std::nullopt;
    return value.toInteger();
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

bool PreferenceStore::contains(const QString& key) const
{
    return m_values.contains(key);
}

bool PreferenceStore::setString(const QString& key, const QString& value)
{
    return write(key, value);
}

bool PreferenceStore::setInt(const QString& key, qint64 value)
{
    return write(key, value);
}

bool PreferenceStore::setBool(const QString& key, bool value)
{
    return write(key, value);
}

bool PreferenceStore::remove(const QString& key)
{
    // Undefined is the marker write takes as removal; removing an absent key still rewrites the
    // file.
    return write(key, QJsonValue(QJsonValue::Undefined));
}

bool PreferenceStore::write(const QString& key, const QJsonValue& value)
{
    // Changes go to a copy, so when opening or committing fails, m_values keeps the old contents
    // and the caller gets false.
    QJsonObject next = m_values;
    if (value.isUndefined())
        next.remove(key);
    else
        next.insert(key, value);

    // QSaveFile writes a temporary file and renames it over the old one, so a crash never leaves a torn file.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStorage) << "Cannot write" << m_path << file.errorString();
        return false;
    }
    file.write(QJsonDocument(next).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qCWarning(lcStorage) << "Cannot write" << m_path << file.errorString();
        return false;
    }
    // Applied after every successful commit, so the file ends readable and writable by its owner
    // only.
    QFile::setPermissions(m_path, ownerOnly);
    m_values = std::move(next);
    return true;
}

} // namespace tandrel

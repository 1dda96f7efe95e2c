#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace tandrel {

// The local preference store: typed values under text keys, kept in one JSON file in the user's
// application-data folder. Every change is written through at once, atomically, readable only by the owner.
class PreferenceStore {
public:
    // Opens (or creates) the store in `folder`; null when the folder cannot be made or the file not read.
    static std::unique_ptr<PreferenceStore> open(const QString& folder);

    // The folder of the store: TANDREL_DATA_DIR when set, otherwise the application-data folder.
    static QString defaultFolder();

    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    bool contains(const QString& key) const;

    // Each returns false when the file could not be written; the value is then not kept either.
    bool setString(const QString& key, const QString& value);
    bool setInt(const QString& key, qint64 value);
    bool setBool(const QString& key, bool value);
    bool remove(const QString& key);

    QString filePath() const { return m_path; }

private:
    PreferenceStore(QString path, QJsonObject values);
    bool write(const QString& key, const QJsonValue& value);

    QString m_path;
    QJsonObject m_values;
};

} // namespace tandrel

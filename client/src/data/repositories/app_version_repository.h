#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tandrel {

// The version file could not be read as a version.
class VersionCheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The running version and the latest one the version file names.
struct AppUpdateInfo {
    QString currentVersion;
    QString latestVersion;

    bool hasUpdate() const;
};

// The parts of a dotted version of non-negative decimal numbers; null for anything else (a suffix too).
std::optional<QList<qint64>> _parseVersion(const QString& text);
// True when `latest` is a higher version; missing parts count as 0, unreadable versions are never newer.
bool isNewerVersion(const QString& latest, const QString& current);

// Reads the version file with the plain client. Failures reach the caller.
class AppVersionRepository {
public:
    AppVersionRepository(std::shared_ptr<HttpClient> client, QUrl versionUrl);

    // The trimmed text of the version file.
    QCoro::Task<QString> fetchLatestVersion();

private:
    std::shared_ptr<HttpClient> m_client;
    QUrl m_versionUrl;
};

extern const state::Provider<std::shared_ptr<AppVersionRepository>> appVersionRepositoryProvider;

} // namespace tandrel

/*
 * Decides whether a newer app version exists and fetches the latest version text. _parseVersion
 * turns dotted text into numbers, and isNewerVersion compares two such lists part by part.
 * AppVersionRepository reads the raw version file through the plain HTTP client and the URL the
 * provider takes from the app config.
 */
#include "data/repositories/app_version_repository.h"

#include "core/core_providers.h"
#include "core/state/container.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tandrel {

bool AppUpdateInfo::hasUpdate() const
{
    return isNewerVersion(latestVersion, currentVersion);
}

std::optional<QList<qint64>> _parseVersion(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QList<qint64> parts;
    for (const QString& part : trimmed.split(u'.')) {
        // Digits only: no sign, no blanks, no suffix.
        if (part.isEmpty() || !std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
            return std::nullopt;
        bool ok = false;
        const qint64 number = part.toLongLong(&ok, 10);
        // A part too large for qint64 fails here and makes the whole version unreadable.
        if (!ok)
            return std::nullopt;
        parts.append(number);
    }
    return parts;
}

bool isNewerVersion(const QString& latest, const QString& current)
{
    const auto latestParts = _parseVersion(latest);
    const auto currentParts = _parseVersion(current);
    if (!latestParts || !currentParts)
        return false;
    const qsizetype length = std::max(latestParts->size(), currentParts->size());
    // The shorter version is padded with 0: "1.2" against "1.2.0" is equal and gives false, while
    // "1.10" against "1.9" stops at 10 > 9 and gives true.
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 a = latestParts->value(i, 0);
        const qint64 b = currentParts->value(i, 0);
        if (a != b)
            return a > b;
    }
    return false;
}

AppVersionRepository::AppVersionRepository(std::shared_ptr<HttpClient> client, QUrl versionUrl)
    : m_client(std::move(client)), m_versionUrl(std::move(versionUrl))
{
}

QCoro::Task<QString> AppVersionRepository::fetchLatestVersion()
{
    const HttpResponse response = co_await m_client->send("GET", m_versionUrl.toString(), std::nullopt, {});
    if (response.statusCode != 200)
        throw VersionCheckError("Version check failed: " + std::to_string(response.statusCode));
    // The whole body, trimmed, is taken as the version; it is not checked here for being
    // parseable.
    const QString version = QString::fromUtf8(response.body).trimmed();
    if (version.isEmpty())
        throw VersionCheckError("Empty version response");
    co_return version;
}

const state::Provider<std::shared_ptr<AppVersionRepository>> appVersionRepositoryProvider{
    "appVersionRepositoryProvider", [](state::Ref& ref) {
        return std::make_shared<AppVersionRepository>(ref.watch(plainHttpProvider),
            QUrl(ref.read(appConfigProvider).versionUrl));
    }};

} // namespace tandrel

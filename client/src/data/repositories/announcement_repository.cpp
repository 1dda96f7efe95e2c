/*
 * Reads the current announcement from the v2 endpoint and keeps, per user, the id of the
 * announcement last marked read in the preference store. fetchUnread builds on fetchCurrent and
 * compares against the stored marker, and markRead writes the marker under the same key, which is
 * fixed when the repository is built.
 */
#include "data/repositories/announcement_repository.h"

#include "core/api_client.h"
#include "core/core_providers.h"
#include "core/state/container.h"
#include "data/models/json_fields.h"
#include "features/user/application/current_user.h"

using namespace Qt::StringLiterals;

namespace tandrel {

// For user 42 the key is announcement_read_id_42; with no user it ends in _0, so every signed-out
// session shares one marker.
QString announcementReadKey(std::optional<qint64> userId)
{
    return u"announcement_read_id"_s + u'_' + QString::number(userId.value_or(0));
}

AnnouncementRepository::AnnouncementRepository(std::shared_ptr<HttpClient> client,
    std::shared_ptr<PreferenceStore> preferences, std::optional<qint64> userId)
    : m_client(std::move(client)), m_preferences(std::move(preferences)), m_readKey(announcementReadKey(userId))
{
}

QCoro::Task<std::optional<Announcement>> AnnouncementRepository::fetchCurrent()
{
    const HttpResponse response = co_await m_client->send("GET", u"/api/v2/announcement"_s, std::nullopt, {});
    if (response.statusCode != 200)
        throw AnnouncementError("加载公告失败");
    // A missing or null announcement member means there is none; any other value goes through
    // json::object before it is parsed.
    const QJsonValue announcement = json::object(response.data(), "announcement answer"_L1).value("announcement"_L1);
    if (announcement.isUndefined() || announcement.isNull())
        co_return std::nullopt;
    co_return Announcement::fromJson(json::object(announcement, "announcement"_L1));
}

QCoro::Task<std::optional<Announcement>> AnnouncementRepository::fetchUnread()
{
    const std::optional<Announcement> current = co_await fetchCurrent();
    // Only an existing announcement whose id differs from the stored marker counts as unread.
    if (current && m_preferences->getInt(m_readKey) != current->id())
        co_return current;
    co_return std::nullopt;
}

QCoro::Task<bool> AnnouncementRepository::markRead(Announcement announcement)
{
    co_return m_preferences->setInt(m_readKey, announcement.id());
}

const state::Provider<std::shared_ptr<AnnouncementRepository>> announcementRepositoryProvider{
    "announcementRepositoryProvider", [](state::Ref& ref) {
        const std::optional<User>& user = ref.watch(currentUserProvider);
        return std::make_shared<AnnouncementRepository>(ref.watch(apiClientProvider),
            ref.watch(sharedPreferencesProvider), user ? std::optional<qint64>(user->id()) : std::nullopt);
    }};

} // namespace tandrel

#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"
#include "core/storage.h"
#include "data/models/announcement.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tandrel {

// The local key of a user's announcement read marker; user id 0 when nobody is signed in.
QString announcementReadKey(std::optional<qint64> userId);

// An announcement answer that cannot be used.
class AnnouncementError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The current announcement and whether the signed-in user has read it. Failures reach the caller.
class AnnouncementRepository {
public:
    AnnouncementRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<PreferenceStore> preferences,
        std::optional<qint64> userId);

    QCoro::Task<std::optional<Announcement>> fetchCurrent();
    // The current announcement unless this user marked it read.
    QCoro::Task<std::optional<Announcement>> fetchUnread();
    QCoro::Task<bool> markRead(Announcement announcement);

private:
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<PreferenceStore> m_preferences;
    QString m_readKey;
};

extern const state::Provider<std::shared_ptr<AnnouncementRepository>> announcementRepositoryProvider;

} // namespace tandrel

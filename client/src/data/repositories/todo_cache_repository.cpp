#include "data/repositories/todo_cache_repository.h"

#include "core/core_providers.h"
#include "core/state/container.h"
#include "data/data_logging.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

const QString kCacheKey = u"todo_data"_s;

} // namespace

TodoCacheRepository::TodoCacheRepository(std::shared_ptr<PreferenceStore> preferences,
    std::shared_ptr<HomeWidgetService> homeWidget)
    : m_preferences(std::move(preferences)), m_homeWidget(std::move(homeWidget))
{
}

QCoro::Task<void> TodoCacheRepository::save(MyDataResponse bundle)
{
    // When setString reports false the failure is logged, and the coroutine still completes
    // normally.
    if (!m_preferences->setString(kCacheKey, QString::fromUtf8(bundle.toJson().serialize())))
        qCDebug(lcData).noquote() << "Error saving to local storage: the local store could not be written";
    co_return;
}

std::optional<MyDataResponse> TodoCacheRepository::load() const
{
    const std::optional<QString> text = m_preferences->getString(kCacheKey);
    if (!text || text->isEmpty())
        return std::nullopt;
    const QByteArray bytes = text->toUtf8();
    // The direct text decoder is tried first; when it gives nothing, the text is parsed again
    // below.
    if (auto bundle = MyDataResponse::fromJsonText(bytes))
        return bundle;
    // Wrapped in a list, so that any JSON value decodes and only text that is no JSON counts as broken.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + bytes + "]", &error);
    // Text "1,2" becomes [1,2] with two elements and is rejected, and text that is not JSON fails
    // to parse; both cases are logged.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        qCDebug(lcData).noquote() << "Error loading from local storage: "
                + (error.error != QJsonParseError::NoError ? error.errorString() : u"more than one value"_s);
        return std::nullopt;
    }
    const QJsonValue value = document.array().first();
    // A single JSON value that is not an object, e.g. 42, gives null without a log line.
    if (!value.isObject())
        return std::nullopt;
    return MyDataResponse::fromJson(value.toObject());
}

QCoro::Task<void> TodoCacheRepository::updateHomeWidget(QList<Todo>)
{
    co_return;
}

QCoro::Task<void> TodoCacheRepository::remove()
{
    if (!m_preferences->remove(kCacheKey))
        qCDebug(lcData).noquote() << "Error removing from local storage: the local store could not be written";
    co_return;
}

const state::Provider<std::shared_ptr<TodoCacheRepository>> todoCacheRepositoryProvider{
    "todoCacheRepositoryProvider", [](state::Ref& ref) {
        return std::make_shared<TodoCacheRepository>(ref.watch(sharedPreferencesProvider),
            ref.watch(homeWidgetServiceProvider));
    }};

} // namespace tandrel

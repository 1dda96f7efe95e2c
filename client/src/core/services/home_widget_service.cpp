/*
 * Reports no launch link on the desktop and recognises add-task links by their scheme and host
 * alone.
 */
#include "core/services/home_widget_service.h"

using namespace Qt::StringLiterals;

namespace tandrel {

const QUrl HomeWidgetService::addTaskUri(u"tandrel://add_task"_s);

QCoro::Task<std::optional<QUrl>> HomeWidgetService::initialLaunch() const
{
    co_return std::nullopt;
}

bool isAddTaskLaunch(const std::optional<QUrl>& link)
{
    return link && link->scheme() == HomeWidgetService::addTaskUri.scheme()
        && link->host() == HomeWidgetService::addTaskUri.host();
}

const state::Provider<std::shared_ptr<HomeWidgetService>> homeWidgetServiceProvider{
    "homeWidgetServiceProvider", [](state::Ref&) { return std::make_shared<HomeWidgetService>(); }};

} // namespace tandrel

#pragma once

#include "core/state/value_provider.h"

#include <QCoroTask>
#include <QUrl>

#include <memory>
#include <optional>

namespace tandrel {

// The bridge to a home-screen widget of the operating system. The desktop has none: no launch is ever
// reported, but callers ask all the same.
class HomeWidgetService {
public:
    // The link a widget uses to open the add-task dialog.
    static const QUrl addTaskUri;

    // The link that launched the application; always null on the desktop.
    QCoro::Task<std::optional<QUrl>> initialLaunch() const;
};

// True for a link whose scheme and host are those of addTaskUri; path and query do not matter.
bool isAddTaskLaunch(const std::optional<QUrl>& link);

extern const state::Provider<std::shared_ptr<HomeWidgetService>> homeWidgetServiceProvider;

} // namespace tandrel

#include "app/shot_scenes.h"

#include "shared/widgets/neo_loading.h"

#include <QCoroTimer>

#include <chrono>
#include <functional>
#include <tuple>

namespace tandrel {

namespace {

QCoro::Task<bool> slowWork()
{
    co_await QCoro::sleepFor(std::chrono::minutes(1));
    co_return true;
}

} // namespace

void ShotScenes::showLoading(QObject* context, const QString& message, const QString& cancelLabel)
{
    const std::function<bool()> fallback = [] { return false; };
    std::ignore = showNeoLoading<bool>(context, message, fallback, slowWork(), cancelLabel);
}

} // namespace tandrel

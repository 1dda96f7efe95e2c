#pragma once

#include "core/state/value_provider.h"
#include "features/todos/application/award_result.h"

#include <QCoroTask>
#include <QRandomGenerator>

#include <functional>
#include <memory>
#include <optional>

namespace tandrel {

namespace state {
class Container;
}

// Adds an amount (hundredths of a point) on the service; the new balance, or null when that failed.
using AddPoints = std::function<QCoro::Task<std::optional<qint64>>(qint64 amount)>;

extern const state::Provider<AddPoints> addPointsProvider;

// A small random award of 0.01 to 10 points. A failed request keeps the balance and still gives a result,
// so the caller's animation simply shows no gain.
QCoro::Task<AwardResult> _award(AddPoints addPoints, bool confettiEnabled, qint64 pointsBefore,
    std::shared_ptr<QRandomGenerator> random, std::function<void(qint64)> setBalance);

// The award for confirming a tip or starting focus from the coaching flow, with the holders of `container`.
QCoro::Task<AwardResult> awardFromWidget(state::Container& container);

} // namespace tandrel

#include "features/todos/application/award_points.h"

#include "core/core_providers.h"
#include "core/state/container.h"
#include "data/repositories/reward_repository.h"
#include "features/settings/application/settings_notifier.h"
#include "features/todos/application/points_notifier.h"

namespace tandrel {

namespace {
constexpr qint64 kMinAward = 1;
constexpr qint64 kMaxAward = 1000;
constexpr int kAwardConfettiTicks = 300;
} // namespace

const state::Provider<AddPoints> addPointsProvider{"addPointsProvider", [](state::Ref& ref) -> AddPoints {
                                                       auto repository = ref.watch(rewardRepositoryProvider);
                                                       return [repository](qint64 amount) {
                                                           return repository->addPoints(amount);
                                                       };
                                                   }};

QCoro::Task<AwardResult> _award(AddPoints addPoints, bool confettiEnabled, qint64 pointsBefore,
    std::shared_ptr<QRandomGenerator> random, std::function<void(qint64)> setBalance)
{
    const qint64 amount = random->bounded(kMinAward, kMaxAward + 1);
    const std::optional<qint64> answered = co_await addPoints(amount);
    const qint64 after = answered.value_or(pointsBefore);
    // On failure the balance is left alone rather than set back to `pointsBefore`, which a completion
    // answered meanwhile may already have replaced.
    if (answered)
        setBalance(after);
    co_return AwardResult{
        .pointsBefore = pointsBefore,
        .pointsAfter = after,
        .confettiTicks = kAwardConfettiTicks,
        .taskCompleted = false,
        .confettiEnabled = confettiEnabled,
    };
}

QCoro::Task<AwardResult> awardFromWidget(state::Container& container)
{
    // The notifier of this moment: after a sign-out it is no longer mounted and a late balance is dropped.
    std::shared_ptr<PointsNotifier> points = container.notifier(pointsProvider);
    return _award(container.read(addPointsProvider), container.read(settingsProvider).confettiEnabled,
        container.read(pointsProvider), container.read(randomProvider),
        [points](qint64 balance) { points->set(balance); });
}

} // namespace tandrel

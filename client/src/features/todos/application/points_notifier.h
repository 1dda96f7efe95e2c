#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

namespace tandrel {

// The points balance in hundredths of a point; screens show it divided by 100, rounded down. It is
// replaced by what the service answers, never counted up locally.
class PointsNotifier : public state::Notifier<qint64> {
public:
    qint64 build(state::Ref&) override { return 0; }

    void set(qint64 value) { setState(value); }
};

extern const state::NotifierProvider<PointsNotifier> pointsProvider;

} // namespace tandrel

#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

#include <QDateTime>

namespace tandrel {

// Whole seconds between the service's clock (shifted by 8 h and 1 s) and the local "now", truncated toward zero.
qint64 serverOffsetSeconds(const QDateTime& serverTime, const QDateTime& localNow);

class ServerClockNotifier : public state::Notifier<qint64> {
public:
    qint64 build(state::Ref&) override { return 0; }
};

extern const state::NotifierProvider<ServerClockNotifier> serverClockProvider;

} // namespace tandrel

#include "features/todos/application/server_clock.h"

namespace tandrel {

qint64 serverOffsetSeconds(const QDateTime& serverTime, const QDateTime& localNow)
{
    constexpr qint64 shiftSeconds = 8 * 3600 + 1;
    // msecsTo works on instants, so UTC and local times compare correctly; integer division truncates toward zero.
    return localNow.msecsTo(serverTime.addSecs(shiftSeconds)) / 1000;
}

const state::NotifierProvider<ServerClockNotifier> serverClockProvider{"serverClockProvider"};

} // namespace tandrel

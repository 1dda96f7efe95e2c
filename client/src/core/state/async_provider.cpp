/*
 * Increments one process-wide counter, so the first generation handed out is one.
 */
#include "core/state/async_provider.h"

namespace tandrel::state::detail {

quint64 nextAsyncGeneration()
{
    static quint64 generation = 0;
    return ++generation;
}

} // namespace tandrel::state::detail

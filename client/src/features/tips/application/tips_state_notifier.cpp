/*
 * Defines the provider under which the tips state is held.
 */
#include "features/tips/application/tips_state_notifier.h"

namespace tandrel {

const state::NotifierProvider<TipsStateNotifier> tipsStateProvider{"tipsStateProvider"};

} // namespace tandrel

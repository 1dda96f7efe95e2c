/*
 * Defines the shared holder of the selected home tab, starting at 0.
 */
#include "features/home/application/home_tab_index.h"

namespace tandrel {

const state::NotifierProvider<HomeTabIndexNotifier> homeTabIndexProvider{"homeTabIndexProvider"};

} // namespace tandrel

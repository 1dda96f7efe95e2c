/*
 * Defines the named providers for the signed-in account and for the name of the last sign-in.
 */
#include "features/user/application/current_user.h"
#include "features/user/application/signed_in_name.h"

namespace tandrel {

const state::NotifierProvider<CurrentUserNotifier> currentUserProvider{"currentUserProvider"};
const state::NotifierProvider<SignedInNameNotifier> signedInNameProvider{"signedInNameProvider"};

} // namespace tandrel

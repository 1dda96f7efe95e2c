/*
 * Each construction allocates fresh shared data, so only copies of the same message compare equal.
 */
#include "core/app_messages.h"

namespace tandrel {

AppMessage::AppMessage(QString title, QString message, bool error, bool success)
    : m_data(std::make_shared<const Data>(Data{std::move(title), std::move(message), error, success}))
{
}

const state::NotifierProvider<AppMessageNotifier> appMessageProvider{"appMessageProvider"};

} // namespace tandrel

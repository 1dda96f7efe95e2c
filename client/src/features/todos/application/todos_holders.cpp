/*
 * Defines the providers of the balance, pending-emoji and AI-processing holders, each registered
 * under its own name.
 */
#include "features/todos/application/ai_processing_notifier.h"
#include "features/todos/application/emoji_pending_notifier.h"
#include "features/todos/application/points_notifier.h"

namespace tandrel {

const state::NotifierProvider<PointsNotifier> pointsProvider{"pointsProvider"};
const state::NotifierProvider<EmojiPendingNotifier> emojiPendingProvider{"emojiPendingProvider"};
const state::NotifierProvider<AiProcessingNotifier> aiProcessingProvider{"aiProcessingProvider"};

} // namespace tandrel

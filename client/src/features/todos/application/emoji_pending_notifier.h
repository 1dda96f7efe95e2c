#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

#include <QSet>

namespace tandrel {

// Ids of new tasks whose AI emoji is still awaited; the task list shows a placeholder for them.
class EmojiPendingNotifier : public state::Notifier<QSet<qint64>> {
public:
    QSet<qint64> build(state::Ref&) override { return {}; }

    void addAll(const QSet<qint64>& ids) { setState(state() | ids); }

    // Late answers may arrive after sign-out replaced this notifier; they are dropped.
    void removeAll(const QSet<qint64>& ids)
    {
        if (mounted())
            setState(state() - ids);
    }
};

extern const state::NotifierProvider<EmojiPendingNotifier> emojiPendingProvider;

} // namespace tandrel

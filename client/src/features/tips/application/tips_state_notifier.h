#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"
#include "features/tips/application/tips_state.h"

namespace tandrel {

class TipsStateNotifier : public state::Notifier<TipsState> {
public:
    TipsState build(state::Ref&) override { return {}; }

    // A fresh bundle: its tips, and the banner card shown again; the chosen tip stays.
    void applyFromUser(QList<Tip> tips) { setState(state().copyWith({.tips = std::move(tips), .showTips = true})); }
};

extern const state::NotifierProvider<TipsStateNotifier> tipsStateProvider;

} // namespace tandrel

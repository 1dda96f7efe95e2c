#pragma once

#include "data/models/tip.h"

#include <QList>

#include <optional>

namespace tandrel {

// The user's tips and which one the banner and the full-screen tip show.
struct TipsState {
    QList<Tip> tips {};
    bool showTips = true; // the banner shows its card
    int currentTipIndex = -1; // outside the list: none chosen yet

    struct Changes {
        std::optional<QList<Tip>> tips {};
        std::optional<bool> showTips {};
        std::optional<int> currentTipIndex {};
    };

    TipsState copyWith(const Changes& changes) const
    {
        return TipsState{changes.tips.value_or(tips), changes.showTips.value_or(showTips),
            changes.currentTipIndex.value_or(currentTipIndex)};
    }
};

} // namespace tandrel

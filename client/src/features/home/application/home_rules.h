#pragma once

#include "data/models/tip.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>

#include <optional>

namespace tandrel {

// The home screen's tabs, in the order of the navigation bar: the task list, then the rewards.
inline constexpr int homeTabCount = 2;

// A tab index brought into 0..1.
int clampHomeTab(int index);
// True for an index the navigation accepts; others are ignored.
bool isHomeTab(int index);
// The header title of a tab ("清单", "奖励"); the index is clamped first.
QString homeTabLabel(int index);

// Milliseconds the tab pages take to slide to a new tab.
int homeTabAnimationMs(bool reducedMotion);

// What coming back to the foreground starts, by how long the window was away.
struct ResumeDecision {
    bool refresh = false; // away for at least 15 s
    bool showTip = false; // away for at least 60 s

    friend bool operator==(const ResumeDecision&, const ResumeDecision&) = default;
};

// Nothing when no leaving moment was recorded.
ResumeDecision resumeDecision(const std::optional<QDateTime>& leftAt, const QDateTime& now);

// A random tip index other than `current` (0 with fewer than two tips).
int pickRandomTipIndexAvoidRepeat(int count, int current, QRandomGenerator& random);
// `current` when it names a tip, otherwise a random index below `count` (which must be positive).
int resolveTipIndex(int count, int current, QRandomGenerator& random);

// How long the full-screen tip stays: by the number of characters the reader sees in its content.
int tipDwellMs(const Tip& tip);

} // namespace tandrel

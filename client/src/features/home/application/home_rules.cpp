/*
 * Pure helpers for the home screen: tab bounds and labels, slide duration, the
 * return-from-background decision, tip index choice and tip dwell.
 */
#include "features/home/application/home_rules.h"

#include "shared/widgets/neo_timing.h"

#include <algorithm>

namespace tandrel {

namespace {
constexpr qint64 kRefreshAfterSeconds = 15;
constexpr qint64 kTipAfterSeconds = 60;
constexpr int kTabAnimationMs = 250;
} // namespace

int clampHomeTab(int index)
{
    return std::clamp(index, 0, homeTabCount - 1);
}

bool isHomeTab(int index)
{
    return index >= 0 && index < homeTabCount;
}

QString homeTabLabel(int index)
{
    return clampHomeTab(index) == 0 ? QStringLiteral("清单") : QStringLiteral("奖励");
}

int homeTabAnimationMs(bool reducedMotion)
{
    return reducedMotion ? 0 : kTabAnimationMs;
}

ResumeDecision resumeDecision(const std::optional<QDateTime>& leftAt, const QDateTime& now)
{
    if (!leftAt)
        return {};
    // Seconds between leaving and now; e.g. 30 s gives a refresh but no tip, and 60 s or more
    // gives both. A negative span triggers neither.
    const qint64 away = leftAt->secsTo(now);
    return ResumeDecision{.refresh = away >= kRefreshAfterSeconds, .showTip = away >= kTipAfterSeconds};
}

int pickRandomTipIndexAvoidRepeat(int count, int current, QRandomGenerator& random)
{
    if (count < 2)
        return 0;
    int index = current;
    // Redraws until the index differs from current; with count 2 and current 0 it ends only on
    // drawing 1.
    while (index == current)
        index = static_cast<int>(random.bounded(count));
    return index;
}

int resolveTipIndex(int count, int current, QRandomGenerator& random)
{
    if (current >= 0 && current < count)
        return current;
    return static_cast<int>(random.bounded(count));
}

int tipDwellMs(const Tip& tip)
{
    return NeoTiming::tipDwell(NeoTiming::graphemeCount(tip.content().value_or(QString())));
}

} // namespace tandrel

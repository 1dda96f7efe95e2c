#pragma once

#include <QtGlobal>

namespace tandrel {

// What a screen needs to celebrate a change of the balance: the points animation, confetti and sound.
struct AwardResult {
    qint64 pointsBefore = 0; // hundredths of a point
    qint64 pointsAfter = 0;
    int confettiTicks = 0; // lifetime of the burst in frames; the launcher caps it
    bool taskCompleted = false; // the task-complete sound instead of the step-complete one
    bool confettiEnabled = false; // the preference at the time of the action

    friend bool operator==(const AwardResult&, const AwardResult&) = default;
};

// The result of completing a task or a step.
struct CompleteTodoResult {
    AwardResult award;

    friend bool operator==(const CompleteTodoResult&, const CompleteTodoResult&) = default;
};

} // namespace tandrel

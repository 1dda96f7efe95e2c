#pragma once

#include "domain/records.h"

#include <vector>

// What a new account starts with.
namespace tandrel::domain::onboarding {

inline constexpr int kInitialDrawCost = 50;

// The first tasks, in the order they are shown (their sort indexes fall from the first to the last); owner, id
// and creation time are filled in by the caller.
std::vector<Task> firstTasks();

std::vector<Tip> firstTips();

}  // namespace tandrel::domain::onboarding

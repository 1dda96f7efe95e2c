/*
 * Builds the starting tasks and tips that registerUser writes for each new account, from a fixed
 * table of names and ARGB colors.
 */
#include "domain/onboarding.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tandrel::domain::onboarding {
namespace {

struct FirstTask {
  std::string_view name;
  std::uint32_t color;
};

constexpr std::array kFirstTasks{
    FirstTask{"👏 欢迎使用 Tandrel", 0xFFFFD43BU},
    FirstTask{"📌 点首页「一键启动」开始专注", 0xFF7FB2FFU},
    FirstTask{"✅ 向右滑动任务可快速完成", 0xFF8CE99AU},
    FirstTask{"✋ 按右侧手柄拖动排序", 0xFFB18CFFU},
    FirstTask{"做完得分，去「奖励」抽自己设的奖", 0xFFFF7A6BU},
};

}  // namespace

std::vector<Task> firstTasks() {
  std::vector<Task> tasks;
  // With five entries the sort indexes run 5, 4, 3, 2, 1, so the first row of the table gets the
  // highest index.
  auto sortIndex = static_cast<std::int64_t>(kFirstTasks.size());
  for (const auto& first : kFirstTasks) {
    Task task;
    task.name = std::string(first.name);
    task.color = first.color;
    // Every starter task has level 1, so each earns the points of a level-1 task.
    task.level = 1;
    task.sortIndex = sortIndex--;
    tasks.push_back(std::move(task));
  }
  return tasks;
}

std::vector<Tip> firstTips() {
  return {
      Tip{"卡住的时候，只做接下来的五分钟。", "先做五分钟"},
      Tip{"把任务拆到小得不可能失败，再开始。", "拆小一点"},
      Tip{"做完比做好更重要，先交出第一版。", "先完成再说"},
  };
}

}  // namespace tandrel::domain::onboarding

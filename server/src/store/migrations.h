#pragma once

#include <span>
#include <string_view>

namespace tandrel::store {

// A numbered schema change. Numbers only grow; an applied migration is never edited, a new one follows it.
struct Migration {
  int version;
  std::string_view sql;
};

std::span<const Migration> sqliteMigrations();

}  // namespace tandrel::store

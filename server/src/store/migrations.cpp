/*
 * Holds the SQLite schema as an ordered list of numbered migrations; version 1 creates every table
 * and index at once. The store applies them in order, each in its own transaction, and records the
 * versions it has applied so none runs twice. Most child tables reference users with ON DELETE
 * CASCADE, so removing a user removes that user's sessions, tasks, tips, pool, items and ledger
 * rows; steps go with their task and entries with their pool. The cascades take effect only on
 * connections that turn foreign keys on, as the store's connections do.
 */
#include "store/migrations.h"

#include <array>

namespace tandrel::store {
namespace {

// Times are milliseconds since the Unix epoch (UTC); points are hundredths of a point; colours are ARGB.
constexpr std::string_view kInitialSchema = R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  description TEXT,
  created_at INTEGER NOT NULL,
  focus_task_id INTEGER,
  last_focus_at INTEGER NOT NULL,
  points INTEGER NOT NULL DEFAULT 0,
  draw_cost INTEGER NOT NULL
);

CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  last_used_at INTEGER NOT NULL
);
CREATE INDEX sessions_by_user ON sessions(user_id);

CREATE TABLE login_failures (
  name TEXT NOT NULL,
  failed_at INTEGER NOT NULL
);
CREATE INDEX login_failures_by_name ON login_failures(name, failed_at);

CREATE TABLE tasks (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  content TEXT NOT NULL,
  color INTEGER,
  level INTEGER,
  status INTEGER NOT NULL,
  sort_index INTEGER NOT NULL,
  is_daily INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  started_at INTEGER,
  completed_at INTEGER
);
CREATE INDEX tasks_by_user ON tasks(user_id, completed_at);

CREATE TABLE steps (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  task_id INTEGER NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  content TEXT NOT NULL,
  is_complete INTEGER NOT NULL
);
CREATE INDEX steps_by_task ON steps(task_id, position);

CREATE TABLE tips (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  content TEXT,
  confirmation TEXT,
  PRIMARY KEY (user_id, position)
);

CREATE TABLE reward_pools (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE
);

CREATE TABLE reward_pool_entries (
  pool_id INTEGER NOT NULL REFERENCES reward_pools(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY (pool_id, position)
);

CREATE TABLE reward_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  level INTEGER NOT NULL,
  won_at INTEGER NOT NULL
);
CREATE INDEX reward_items_by_user ON reward_items(user_id);

CREATE TABLE points_ledger (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  delta INTEGER NOT NULL,
  reason TEXT NOT NULL,
  recorded_at INTEGER NOT NULL
);
CREATE INDEX points_ledger_by_reason ON points_ledger(user_id, reason, recorded_at);
)sql";

// The element type is deduced, so appending a Migration with the next version number is the only
// edit a new schema change needs. The SQL holds several statements and is therefore run through a
// multi-statement exec rather than a prepared statement.
constexpr std::array kMigrations{Migration{1, kInitialSchema}};

}  // namespace

// The span views static constexpr storage, so it stays valid for the whole program and needs no
// copy.
std::span<const Migration> sqliteMigrations() {
  return kMigrations;
}

}  // namespace tandrel::store

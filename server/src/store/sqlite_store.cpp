/*
 * Implements the store on SQLite with a small pool of connections, each caching its own prepared
 * statements. SqliteStore::run borrows an idle connection or opens a new one, and begins a
 * transaction that is immediate for writes. It passes a SqliteTransaction to the caller's work,
 * commits when the work returns true and rolls back when it returns false or throws. The
 * connection then goes back to the pool. Each Query borrows one cached statement for a single use,
 * binds parameters in order and resets the statement when destroyed. Construction first applies
 * the migrations on a connection that then joins the pool.
 */
#include "store/sqlite_store.h"

#include "store/migrations.h"

#include <sqlite3.h>

#include <string_view>
#include <unordered_map>
#include <utility>

namespace tandrel::store {

using domain::Step;

namespace {

// Time a connection keeps retrying on a lock held by another connection before the statement fails
// with a busy error.
constexpr int kBusyTimeoutMs = 10'000;

// Stores the raw tick count of Instant; fromMillis reads the same integer back as milliseconds.
std::int64_t toMillis(Instant at) {
  return at.time_since_epoch().count();
}

Instant fromMillis(std::int64_t millis) {
  return Instant{std::chrono::milliseconds{millis}};
}

// One prepared statement in use: bind the parameters in order, step through the rows. The statement is reset
// when the query ends, so the connection can hand it out again.
class Query {
 public:
  // The statement stays owned by the connection's cache; Query only uses it.
  explicit Query(sqlite3_stmt* statement) : m_statement(statement) {}
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  // Resetting lets the next query() call reuse the statement, and clearing the bindings keeps the
  // old values out of its next use. So the Query for one SQL text must be destroyed before that
  // text is queried again: two live Queries would share one statement.
  ~Query() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }

  // SQLite parameters are numbered from 1, and m_next advances with each bind, so binds must
  // follow the order of the ? marks in the SQL.
  Query& bind(std::int64_t value) {
    _check(sqlite3_bind_int64(m_statement, m_next++, value));
    return *this;
  }
  Query& bind(std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the viewed string may end as soon as bind
    // returns.
    _check(sqlite3_bind_text64(m_statement, m_next++, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
  }
  // Instants are stored as integers through toMillis, matching the INTEGER time columns.
  Query& bind(Instant at) { return bind(toMillis(at)); }
  template <class T>
  Query& bind(const std::optional<T>& value) {
    if (value) {
      return bind(*value);
    }
    _check(sqlite3_bind_null(m_statement, m_next++));
    return *this;
  }

  // Steps to the next row; false when there is none.
  bool next() {
    // Any result other than a row or the end throws, using the connection's last error message;
    // the destructor still resets the statement.
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
      return true;
    }
    if (rc == SQLITE_DONE) {
      return false;
    }
    throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(m_statement)));
  }
  // Used for statements that return no rows; it steps until SQLITE_DONE or throws.
  void run() {
    while (next()) {
    }
  }

  // Column indexes count from 0, unlike bind parameters, which count from 1.
  std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
  bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
  std::optional<std::int64_t> optionalInteger(int column) const {
    return isNull(column) ? std::nullopt : std::optional(integer(column));
  }
  std::string text(int column) const {
    const auto* bytes = sqlite3_column_text(m_statement, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column));
    // The text pointer is fetched before the byte count, as SQLite's conversion rules expect. A
    // NULL value gives a null pointer, which becomes an empty string; use optionalText to tell
    // NULL from empty.
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
  }
  std::optional<std::string> optionalText(int column) const {
    return isNull(column) ? std::nullopt : std::optional(text(column));
  }
  Instant instant(int column) const { return fromMillis(integer(column)); }
  std::optional<Instant> optionalInstant(int column) const {
    return isNull(column) ? std::nullopt : std::optional(instant(column));
  }

 private:
  // A bind past the statement's last parameter fails here, for example with SQLite's range error.
  void _check(int rc) const {
    if (rc != SQLITE_OK) {
      throw StoreError(std::string("sqlite bind: ") + sqlite3_errstr(rc));
    }
  }

  sqlite3_stmt* m_statement;
  int m_next = 1;
};

}  // namespace

// Owns one sqlite3 handle and its prepared statements. It is opened with NOMUTEX, so SQLite adds
// no locking of its own and the connection must be used by one thread at a time. The pool gives
// each connection to only one run call at a time. Foreign keys are a per-connection setting in
// SQLite, which is why each connection turns them on.
class SqliteConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // OPEN_CREATE creates the database file when it does not exist yet.
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
      // sqlite3_open_v2 can return a handle even on failure. Its message is preferred when
      // present, and the handle is closed before throwing.
      const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
      sqlite3_close(m_db);
      throw StoreError("cannot open database " + path + ": " + message);
    }
    // Every connection waits up to kBusyTimeoutMs on a locked database before failing.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // FULL makes every acknowledged commit durable in the write-ahead log before the answer leaves.
    exec("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  // Statements are finalized before the handle is closed, because SQLite will not close a
  // connection that still has unfinalized statements.
  ~SqliteConnection() {
    for (auto& [sql, statement] : m_statements) {
      sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
  }

  void exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      std::string text = message ? message : "unknown error";
      sqlite3_free(message);
      throw StoreError("sqlite: " + text);
    }
  }

  // A connection that is not in autocommit mode has an open transaction, so ROLLBACK runs only in
  // that case. Its result is ignored so the call can be used inside catch blocks.
  void rollbackQuietly() noexcept {
    if (!sqlite3_get_autocommit(m_db)) {
      sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  // `sql` must be a string literal: its address keys the cache of prepared statements.
  Query query(const char* sql) {
    // The map compares pointers, not text. Equal SQL stored at two addresses gets two statements,
    // and a pointer into a temporary string would leave a dangling key. The task queries keep
    // their SQL in function-static strings so that c_str() stays at one address.
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
      sqlite3_stmt* statement = nullptr;
      // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused for a
      // long time.
      if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(m_db));
      }
      found = m_statements.emplace(sql, statement).first;
    }
    return Query(found->second);
  }

  // The rowid of the last successful INSERT on this connection, whichever statement made it.
  std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
  // Rows changed by the most recent INSERT, UPDATE or DELETE on this connection; 0 when a conflict
  // clause or a WHERE clause matched nothing.
  int changes() const { return sqlite3_changes(m_db); }

 private:
  sqlite3* m_db = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

namespace {

// The column order here fixes the indexes readTask reads from 0 to 11, so any column change must
// be made in both places.
constexpr const char* kTaskColumns =
    "t.id, t.user_id, t.name, t.content, t.color, t.level, t.status, t.sort_index, t.is_daily, t.created_at, "
    "t.started_at, t.completed_at";

// NULL color or level leave those task fields at their defaults. The colour comes back as a signed
// 64-bit integer and is narrowed to its 32-bit ARGB value. Steps are not read here.
Task readTask(const Query& row) {
  Task task;
  task.id = row.integer(0);
  task.owner = row.integer(1);
  task.name = row.text(2);
  task.content = row.text(3);
  if (auto color = row.optionalInteger(4)) {
    task.color = static_cast<std::uint32_t>(*color);
  }
  if (auto level = row.optionalInteger(5)) {
    task.level = static_cast<int>(*level);
  }
  task.status = static_cast<int>(row.integer(6));
  task.sortIndex = row.integer(7);
  task.daily = row.integer(8) != 0;
  task.createdAt = row.instant(9);
  task.startedAt = row.optionalInstant(10);
  task.completedAt = row.optionalInstant(11);
  return task;
}

// Reads the task rows, then attaches the step rows (task id, step id, content, complete), which come ordered by
// task and position.
std::vector<Task> readTasksWithSteps(Query& tasks, Query& steps) {
  // byId records indexes rather than pointers, because push_back may reallocate the vector. A step
  // row whose task is not among the read tasks is skipped, and steps keep the order they arrive
  // in.
  std::vector<Task> result;
  std::unordered_map<TaskId, std::size_t> byId;
  while (tasks.next()) {
    result.push_back(readTask(tasks));
    byId.emplace(result.back().id, result.size() - 1);
  }
  while (steps.next()) {
    auto found = byId.find(steps.integer(0));
    if (found != byId.end()) {
      result[found->second].steps.push_back(Step{steps.integer(1), steps.text(2), steps.integer(3) != 0});
    }
  }
  return result;
}

// Each method runs statements on the borrowed connection inside the transaction that
// SqliteStore::run opened; none of them commits or rolls back by itself. Every Query ends with the
// statement that uses it, so a loop can reuse the same cached statement.
class SqliteTransaction final : public Transaction {
 public:
  explicit SqliteTransaction(SqliteConnection& connection) : m_db(connection) {}

  // A taken name makes the insert a no-op, so changes() is 0 and no pool is created. Otherwise the
  // new user gets last_focus_at equal to created_at, zero points and exactly one reward pool,
  // because reward_pools.user_id is unique.
  std::optional<UserId> insertUser(const NewUser& user) override {
    m_db.query("INSERT INTO users (name, password_hash, created_at, last_focus_at, points, draw_cost) "
               "VALUES (?, ?, ?, ?, 0, ?) ON CONFLICT (name) DO NOTHING")
        .bind(user.name)
        .bind(user.passwordHash)
        .bind(user.createdAt)
        .bind(user.createdAt)
        .bind(std::int64_t{user.drawCost})
        .run();
    if (m_db.changes() == 0) {
      return std::nullopt;
    }
    const UserId id = m_db.lastInsertId();
    m_db.query("INSERT INTO reward_pools (user_id) VALUES (?)").bind(id).run();
    return id;
  }

  std::optional<Credentials> findCredentials(std::string_view name) override {
    auto row = m_db.query("SELECT id, password_hash FROM users WHERE name = ?");
    row.bind(name);
    if (!row.next()) {
      return std::nullopt;
    }
    return Credentials{row.integer(0), row.text(1)};
  }

  std::optional<User> findUser(UserId id) override {
    auto row = m_db.query(
        "SELECT id, name, description, created_at, focus_task_id, last_focus_at, points, draw_cost "
        "FROM users WHERE id = ?");
    row.bind(id);
    if (!row.next()) {
      return std::nullopt;
    }
    User user;
    user.id = row.integer(0);
    user.name = row.text(1);
    user.description = row.optionalText(2);
    user.createdAt = row.instant(3);
    user.focusTaskId = row.optionalInteger(4);
    user.lastFocusAt = row.instant(5);
    user.points = row.integer(6);
    user.drawCost = static_cast<int>(row.integer(7));
    return user;
  }

  void insertSession(std::string_view tokenHash, UserId user, Instant now) override {
    m_db.query("INSERT INTO sessions (token_hash, user_id, created_at, last_used_at) VALUES (?, ?, ?, ?)")
        .bind(tokenHash)
        .bind(user)
        .bind(now)
        .bind(now)
        .run();
  }

  std::optional<Session> findSession(std::string_view tokenHash) override {
    auto row = m_db.query("SELECT user_id, last_used_at FROM sessions WHERE token_hash = ?");
    row.bind(tokenHash);
    if (!row.next()) {
      return std::nullopt;
    }
    return Session{row.integer(0), row.instant(1)};
  }

  // An unknown token updates no row and raises no error.
  void touchSession(std::string_view tokenHash, Instant now) override {
    m_db.query("UPDATE sessions SET last_used_at = ? WHERE token_hash = ?").bind(now).bind(tokenHash).run();
  }

  void deleteSession(std::string_view tokenHash) override {
    m_db.query("DELETE FROM sessions WHERE token_hash = ?").bind(tokenHash).run();
  }

  void deleteSessionsUnusedSince(UserId user, Instant before) override {
    m_db.query("DELETE FROM sessions WHERE user_id = ? AND last_used_at < ?").bind(user).bind(before).run();
  }

  // COUNT(*) returns one row even when nothing matches. Rows whose failed_at equals since are
  // counted.
  int countLoginFailures(std::string_view name, Instant since) override {
    auto row = m_db.query("SELECT COUNT(*) FROM login_failures WHERE name = ? AND failed_at >= ?");
    row.bind(name).bind(since);
    return row.next() ? static_cast<int>(row.integer(0)) : 0;
  }

  void recordLoginFailure(std::string_view name, Instant at) override {
    m_db.query("INSERT INTO login_failures (name, failed_at) VALUES (?, ?)").bind(name).bind(at).run();
  }

  // Rows strictly older than before are removed; rows at exactly before stay.
  void forgetLoginFailures(std::string_view name, Instant before) override {
    m_db.query("DELETE FROM login_failures WHERE name = ? AND failed_at < ?").bind(name).bind(before).run();
  }

  void setDescription(UserId user, std::string_view description) override {
    m_db.query("UPDATE users SET description = ? WHERE id = ?").bind(description).bind(user).run();
  }

  void setDrawCost(UserId user, int cost) override {
    m_db.query("UPDATE users SET draw_cost = ? WHERE id = ?").bind(std::int64_t{cost}).bind(user).run();
  }

  // An empty task binds NULL, which clears the focus, and the focus time is still updated.
  void setFocus(UserId user, std::optional<TaskId> task, Instant at) override {
    m_db.query("UPDATE users SET focus_task_id = ?, last_focus_at = ? WHERE id = ?").bind(task).bind(at).bind(user).run();
  }

  std::vector<Tip> tips(UserId user) override {
    auto rows = m_db.query("SELECT content, confirmation FROM tips WHERE user_id = ? ORDER BY position");
    rows.bind(user);
    std::vector<Tip> result;
    while (rows.next()) {
      result.push_back(Tip{rows.optionalText(0), rows.optionalText(1)});
    }
    return result;
  }

  // Delete and reinsert renumber positions from 0 in vector order, so the stored order is the
  // vector's order.
  void replaceTips(UserId user, const std::vector<Tip>& tips) override {
    m_db.query("DELETE FROM tips WHERE user_id = ?").bind(user).run();
    std::int64_t position = 0;
    for (const auto& tip : tips) {
      m_db.query("INSERT INTO tips (user_id, position, content, confirmation) VALUES (?, ?, ?, ?)")
          .bind(user)
          .bind(position++)
          .bind(tip.content)
          .bind(tip.confirmation)
          .run();
    }
  }

  // The balance change and its ledger row are written in the caller's transaction, so a rollback
  // undoes both. Values are hundredths, for example 150 for 1.5 points, and a negative value
  // lowers the balance.
  void addPoints(UserId user, std::int64_t hundredths, std::string_view reason, Instant at) override {
    m_db.query("UPDATE users SET points = points + ? WHERE id = ?").bind(hundredths).bind(user).run();
    m_db.query("INSERT INTO points_ledger (user_id, delta, reason, recorded_at) VALUES (?, ?, ?, ?)")
        .bind(user)
        .bind(hundredths)
        .bind(reason)
        .bind(at)
        .run();
  }

  // The window is half-open, [from, to). COALESCE turns the NULL that SUM gives over no rows into
  // 0.
  std::int64_t pointsRecorded(UserId user, std::string_view reason, Instant from, Instant to) override {
    auto row = m_db.query(
        "SELECT COALESCE(SUM(delta), 0) FROM points_ledger "
        "WHERE user_id = ? AND reason = ? AND recorded_at >= ? AND recorded_at < ?");
    row.bind(user).bind(reason).bind(from).bind(to);
    return row.next() ? row.integer(0) : 0;
  }

  // Writes the new task id back into task, and the step ids back into its steps.
  void insertTask(Task& task) override {
    m_db.query("INSERT INTO tasks (user_id, name, content, color, level, status, sort_index, is_daily, created_at, "
               "started_at, completed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(task.owner)
        .bind(task.name)
        .bind(task.content)
        .bind(task.color)
        .bind(task.level)
        .bind(std::int64_t{task.status})
        .bind(task.sortIndex)
        .bind(std::int64_t{task.daily})
        .bind(task.createdAt)
        .bind(task.startedAt)
        .bind(task.completedAt)
        .run();
    task.id = m_db.lastInsertId();
    _insertSteps(task.id, task.steps);
  }

  // kSql is built once, so its c_str() keeps one address and one cached statement. The user filter
  // makes another user's task look absent.
  std::optional<Task> findTask(UserId user, TaskId id) override {
    static const std::string kSql = std::string("SELECT ") + kTaskColumns + " FROM tasks t WHERE t.id = ? AND t.user_id = ?";
    auto row = m_db.query(kSql.c_str());
    row.bind(id).bind(user);
    if (!row.next()) {
      return std::nullopt;
    }
    Task task = readTask(row);
    auto steps = m_db.query("SELECT id, content, is_complete FROM steps WHERE task_id = ? ORDER BY position");
    steps.bind(id);
    while (steps.next()) {
      task.steps.push_back(Step{steps.integer(0), steps.text(1), steps.integer(2) != 0});
    }
    return task;
  }

  // Returns open tasks plus those completed in [from, to), highest sort index first. The step
  // query repeats the same filter, so it returns steps only for these tasks, ordered as
  // readTasksWithSteps needs.
  std::vector<Task> openOrCompletedBetween(UserId user, Instant from, Instant to) override {
    static const std::string kTasks =
        std::string("SELECT ") + kTaskColumns +
        " FROM tasks t WHERE t.user_id = ? AND (t.completed_at IS NULL OR (t.completed_at >= ? AND "
        "t.completed_at < ?)) ORDER BY t.sort_index DESC, t.id DESC";
    auto tasks = m_db.query(kTasks.c_str());
    tasks.bind(user).bind(from).bind(to);
    auto steps = m_db.query(
        "SELECT s.task_id, s.id, s.content, s.is_complete FROM steps s JOIN tasks t ON t.id = s.task_id "
        "WHERE t.user_id = ? AND (t.completed_at IS NULL OR (t.completed_at >= ? AND t.completed_at < ?)) "
        "ORDER BY s.task_id, s.position");
    steps.bind(user).bind(from).bind(to);
    return readTasksWithSteps(tasks, steps);
  }

  std::vector<Task> completedTasks(UserId user) override {
    static const std::string kTasks = std::string("SELECT ") + kTaskColumns +
                                      " FROM tasks t WHERE t.user_id = ? AND t.completed_at IS NOT NULL "
                                      "ORDER BY t.completed_at DESC, t.id DESC";
    auto tasks = m_db.query(kTasks.c_str());
    tasks.bind(user);
    auto steps = m_db.query(
        "SELECT s.task_id, s.id, s.content, s.is_complete FROM steps s JOIN tasks t ON t.id = s.task_id "
        "WHERE t.user_id = ? AND t.completed_at IS NOT NULL ORDER BY s.task_id, s.position");
    steps.bind(user);
    return readTasksWithSteps(tasks, steps);
  }

  // Open daily tasks are excluded because comparing a NULL completed_at gives no match.
  std::vector<Task> dailyTasksCompletedBefore(UserId user, Instant before) override {
    static const std::string kTasks = std::string("SELECT ") + kTaskColumns +
                                      " FROM tasks t WHERE t.user_id = ? AND t.is_daily = 1 AND t.completed_at < ? "
                                      "ORDER BY t.id";
    auto tasks = m_db.query(kTasks.c_str());
    tasks.bind(user).bind(before);
    auto steps = m_db.query(
        "SELECT s.task_id, s.id, s.content, s.is_complete FROM steps s JOIN tasks t ON t.id = s.task_id "
        "WHERE t.user_id = ? AND t.is_daily = 1 AND t.completed_at < ? ORDER BY s.task_id, s.position");
    steps.bind(user).bind(before);
    return readTasksWithSteps(tasks, steps);
  }

  // Matching on user_id as well makes an update of another user's task change nothing. created_at,
  // the owner and the steps are left untouched.
  void updateTask(const Task& task) override {
    m_db.query("UPDATE tasks SET name = ?, content = ?, color = ?, level = ?, status = ?, sort_index = ?, "
               "is_daily = ?, started_at = ?, completed_at = ? WHERE id = ? AND user_id = ?")
        .bind(task.name)
        .bind(task.content)
        .bind(task.color)
        .bind(task.level)
        .bind(std::int64_t{task.status})
        .bind(task.sortIndex)
        .bind(std::int64_t{task.daily})
        .bind(task.startedAt)
        .bind(task.completedAt)
        .bind(task.id)
        .bind(task.owner)
        .run();
  }

  // Steps that already carry an id are reinserted with that id, while new steps (id 0) receive
  // fresh ids written back into the vector.
  void replaceSteps(TaskId task, std::vector<Step>& steps) override {
    m_db.query("DELETE FROM steps WHERE task_id = ?").bind(task).run();
    _insertSteps(task, steps);
  }

  // Steps are removed by the cascade. The result is false when the task does not exist or belongs
  // to someone else.
  bool deleteTask(UserId user, TaskId id) override {
    m_db.query("DELETE FROM tasks WHERE id = ? AND user_id = ?").bind(id).bind(user).run();
    return m_db.changes() > 0;
  }

  // Returns 0 for a user with no tasks, since MAX over no rows is NULL.
  std::int64_t highestSortIndex(UserId user) override {
    auto row = m_db.query("SELECT COALESCE(MAX(sort_index), 0) FROM tasks WHERE user_id = ?");
    row.bind(user);
    return row.next() ? row.integer(0) : 0;
  }

  void setSortIndex(UserId user, TaskId id, std::int64_t sortIndex) override {
    m_db.query("UPDATE tasks SET sort_index = ? WHERE id = ? AND user_id = ?").bind(sortIndex).bind(id).bind(user).run();
  }

  // When the user has no pool row, the pool comes back with only its owner set and no rewards.
  RewardPool pool(UserId user) override {
    RewardPool pool;
    pool.owner = user;
    auto row = m_db.query("SELECT id FROM reward_pools WHERE user_id = ?");
    row.bind(user);
    if (!row.next()) {
      return pool;
    }
    pool.id = row.integer(0);
    auto entries = m_db.query("SELECT name FROM reward_pool_entries WHERE pool_id = ? ORDER BY position");
    entries.bind(pool.id);
    while (entries.next()) {
      pool.rewards.push_back(entries.text(0));
    }
    return pool;
  }

  // Positions are renumbered from 0 in the order of rewards.
  void replacePool(UserId user, const std::vector<std::string>& rewards) override {
    const std::int64_t poolId = pool(user).id;
    m_db.query("DELETE FROM reward_pool_entries WHERE pool_id = ?").bind(poolId).run();
    std::int64_t position = 0;
    for (const auto& name : rewards) {
      m_db.query("INSERT INTO reward_pool_entries (pool_id, position, name) VALUES (?, ?, ?)")
          .bind(poolId)
          .bind(position++)
          .bind(name)
          .run();
    }
  }

  // Ordered by id, which is the order the items were won in.
  std::vector<RewardItem> rewardItems(UserId user) override {
    auto rows = m_db.query("SELECT id, name, level FROM reward_items WHERE user_id = ? ORDER BY id");
    rows.bind(user);
    std::vector<RewardItem> result;
    while (rows.next()) {
      result.push_back(RewardItem{rows.integer(0), user, rows.text(1), static_cast<int>(rows.integer(2))});
    }
    return result;
  }

  RewardItem insertRewardItem(UserId user, std::string_view name, int level, Instant at) override {
    m_db.query("INSERT INTO reward_items (user_id, name, level, won_at) VALUES (?, ?, ?, ?)")
        .bind(user)
        .bind(name)
        .bind(std::int64_t{level})
        .bind(at)
        .run();
    // Built from the arguments rather than read back from the database.
    return RewardItem{m_db.lastInsertId(), user, std::string(name), level};
  }

  bool deleteRewardItem(UserId user, RewardItemId id) override {
    m_db.query("DELETE FROM reward_items WHERE id = ? AND user_id = ?").bind(id).bind(user).run();
    return m_db.changes() > 0;
  }

 private:
  // A step id of 0 binds NULL, so SQLite assigns a new id; a nonzero id is inserted as given.
  // Either way lastInsertId returns the row's id, which is written back into the step. Positions
  // restart at 0 in vector order.
  void _insertSteps(TaskId task, std::vector<Step>& steps) {
    std::int64_t position = 0;
    for (auto& step : steps) {
      m_db.query("INSERT INTO steps (id, task_id, position, content, is_complete) VALUES (?, ?, ?, ?, ?)")
          .bind(step.id == 0 ? std::nullopt : std::optional(step.id))
          .bind(task)
          .bind(position++)
          .bind(step.content)
          .bind(std::int64_t{step.complete})
          .run();
      step.id = m_db.lastInsertId();
    }
  }

  // A reference to the borrowed connection, so a transaction must not outlive the run call that
  // created it.
  SqliteConnection& m_db;
};

}  // namespace

// Migration runs before the store can be used; a failure throws out of the constructor.
SqliteStore::SqliteStore(std::string path) : m_path(std::move(path)) {
  _migrate();
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::run(Access access, const std::function<bool(Transaction&)>& work) {
  auto connection = _borrow();
  // On every path the connection goes back to the pool. On an exception an open transaction is
  // rolled back first and the exception is rethrown.
  try {
    // IMMEDIATE takes the write lock up front, so two writers queue on the busy timeout instead of failing
    // when a read lock would have to be upgraded.
    connection->query(access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN").run();
    SqliteTransaction transaction(*connection);
    // The work's return value picks COMMIT or ROLLBACK. A failing COMMIT, for example on a busy
    // timeout, throws and reaches the rollback in the catch block.
    connection->query(work(transaction) ? "COMMIT" : "ROLLBACK").run();
  } catch (...) {
    connection->rollbackQuietly();
    _giveBack(std::move(connection));
    throw;
  }
  _giveBack(std::move(connection));
}

// The lock covers only taking an idle connection; a new one is opened outside it. The pool grows
// to the highest number of run calls active at once and does not shrink.
std::unique_ptr<SqliteConnection> SqliteStore::_borrow() {
  {
    std::lock_guard lock(m_mutex);
    if (!m_idle.empty()) {
      auto connection = std::move(m_idle.back());
      m_idle.pop_back();
      return connection;
    }
  }
  return std::make_unique<SqliteConnection>(m_path);
}

void SqliteStore::_giveBack(std::unique_ptr<SqliteConnection> connection) {
  std::lock_guard lock(m_mutex);
  m_idle.push_back(std::move(connection));
}

// WAL mode is stored in the database file, so setting it once here covers every later connection.
// Each migration runs in its own immediate transaction: it checks schema_migrations, applies the
// SQL and records the version, so a version is applied and recorded together or not at all.
void SqliteStore::_migrate() {
  auto connection = std::make_unique<SqliteConnection>(m_path);
  connection->exec("PRAGMA journal_mode = WAL");
  connection->exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER)");
  for (const auto& migration : sqliteMigrations()) {
    connection->exec("BEGIN IMMEDIATE");
    try {
      bool applied = false;
      {
        // Scoped so the statement is reset before the migration SQL and COMMIT run on the same
        // connection.
        auto row = connection->query("SELECT 1 FROM schema_migrations WHERE version = ?");
        row.bind(std::int64_t{migration.version});
        applied = row.next();
      }
      if (!applied) {
        // The string_view is copied into a std::string to get the terminating null that exec
        // needs. Running it through exec also keeps the text out of the pointer-keyed statement
        // cache.
        connection->exec(std::string(migration.sql).c_str());
        const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
        connection->query("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)")
            .bind(std::int64_t{migration.version})
            .bind(now)
            .run();
      }
      connection->exec("COMMIT");
    } catch (...) {
      connection->rollbackQuietly();
      throw;
    }
  }
  // After migrating, the connection joins the pool as the first idle connection.
  _giveBack(std::move(connection));
}

}  // namespace tandrel::store

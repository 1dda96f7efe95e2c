#pragma once

#include "store/store.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tandrel::store {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqliteConnection;

// The embedded store: one SQLite file in WAL mode. Every worker thread borrows its own connection for the
// length of one transaction; connections are opened on demand and kept for reuse.
class SqliteStore final : public Store {
 public:
  // Opens (creating when missing) the database and brings its schema up to date. Throws StoreError.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;

  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  void run(Access access, const std::function<bool(Transaction&)>& work) override;

 private:
  std::unique_ptr<SqliteConnection> _borrow();
  void _giveBack(std::unique_ptr<SqliteConnection> connection);
  void _migrate();

  std::string m_path;
  std::mutex m_mutex;
  std::vector<std::unique_ptr<SqliteConnection>> m_idle;
};

}  // namespace tandrel::store

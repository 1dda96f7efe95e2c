#pragma once

#include "domain/clock.h"
#include "domain/errors.h"
#include "store/store.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tandrel::domain {

// Work factor of the argon2id password hashes.
struct PasswordCost {
  unsigned long long operations;
  std::size_t memoryBytes;

  static PasswordCost interactive();
  // The lowest setting the algorithm allows: for tests only.
  static PasswordCost minimal();
};

// Registration, sign-in and bearer tokens. Passwords are kept only as argon2id hashes and tokens only as
// SHA-256 hashes, so a copy of the database gives neither.
class AccountService {
 public:
  static constexpr auto kTokenLifetime = std::chrono::days{30};
  static constexpr auto kFailureWindow = std::chrono::minutes{15};
  static constexpr int kFailuresBeforeLockout = 10;

  AccountService(store::Store& store, Clock clock, PasswordCost cost);

  // Creates the account with its first tasks and tips. Gives the new user's id.
  Outcome<UserId> registerUser(std::string_view name, std::string_view password);
  // Gives a new bearer token.
  Outcome<std::string> login(std::string_view name, std::string_view password);
  // The user a bearer token belongs to, while it is valid.
  std::optional<UserId> authenticate(std::string_view token);

 private:
  struct KnownSession {
    UserId userId;
    Instant lastUsedAt;  // as stored
    Instant checkedAt;
  };

  std::string _hashPassword(std::string_view password) const;
  static bool _verifyPassword(const std::string& hash, std::string_view password);
  std::optional<UserId> _known(const std::string& tokenHash, Instant now);
  void _remember(const std::string& tokenHash, std::optional<KnownSession> session);

  store::Store& m_store;
  Clock m_clock;
  PasswordCost m_cost;
  // Checked against when the name is unknown, so the answer takes as long as for a wrong password.
  std::string m_decoyHash;
  // Tokens checked against the store in the last minute, by hash: most requests need no store read to know
  // their user. Sessions only end by expiring, which is checked here too.
  std::mutex m_knownMutex;
  std::unordered_map<std::string, KnownSession> m_known;
};

}  // namespace tandrel::domain

/*
 * Handles account registration, password sign-in and bearer-token checks for the service, with
 * argon2id password hashes from libsodium and SHA-256 token hashes. registerUser validates the
 * name and password, hashes the password, then writes the user, the first tasks and the first tips
 * in one write transaction. login reads the failure count and credentials in a read transaction,
 * verifies outside it, and then writes either a failure record or a new session. authenticate
 * answers from a mutex-guarded in-memory map when it can, and otherwise reads the session,
 * dropping or touching it as its age requires.
 */
#include "domain/accounts.h"

#include "domain/onboarding.h"
#include "domain/text.h"
#include "domain/transact.h"
#include "domain/validation.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace tandrel::domain {
namespace {

using store::Access;
using store::Transaction;

// 32 random bytes encode to 43 URL-safe base64 characters without padding, well under
// kLongestToken.
constexpr std::size_t kTokenBytes = 32;
// Longer texts cannot be tokens of this service; they are refused before any hashing.
constexpr std::size_t kLongestToken = 128;
// A token's last use is written at most this often, so reads do not each turn into a write.
constexpr auto kTouchInterval = std::chrono::minutes{10};
// How long a token checked against the store is taken as valid without asking again.
constexpr auto kRecheckInterval = std::chrono::minutes{1};
constexpr std::size_t kMostKnownSessions = 10'000;

// Used for an unknown name and for a wrong password alike, so the reply does not tell which one it
// was.
Error unauthorized() {
  return {ErrorCode::Unauthorized, "用户名或密码错误"};
}

// The 32-byte digest becomes 64 lowercase hex characters; the array holds one more byte for the
// terminating null.
std::string tokenHash(std::string_view token) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data());
}

std::string newToken() {
  std::array<unsigned char, kTokenBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string text(sodium_base64_encoded_len(kTokenBytes, kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kVariant);
  // The encoded length counts a terminating null, so the text is cut at the first null byte.
  text.resize(text.find('\0'));
  return text;
}

}  // namespace

PasswordCost PasswordCost::interactive() {
  return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimal() {
  return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

AccountService::AccountService(store::Store& store, Clock clock, PasswordCost cost)
    : m_store(store), m_clock(std::move(clock)), m_cost(cost) {
  // libsodium must be initialised before the randomness and hashing below, including the decoy
  // hash.
  if (sodium_init() < 0) {
    throw std::runtime_error("libsodium could not be initialised");
  }
  // The decoy is the hash of a random token, so it is not the hash of any password a user knows.
  m_decoyHash = _hashPassword(newToken());
}

Outcome<UserId> AccountService::registerUser(std::string_view name, std::string_view password) {
  const std::string userName = trimmed(name);
  if (auto error = checkUserName(userName)) {
    return *error;
  }
  if (auto error = checkPassword(password)) {
    return *error;
  }
  // The slow argon2id hash is made before the transaction opens, so the write transaction does not
  // wait on it.
  const std::string hash = _hashPassword(password);
  const Instant now = m_clock();
  return transact<UserId>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<UserId> {
    const auto id = tx.insertUser({userName, hash, now, onboarding::kInitialDrawCost});
    // An empty id from insertUser is answered as a taken name, and nothing else is written.
    if (!id) {
      return Error{ErrorCode::UsernameTaken, "用户名已被使用"};
    }
    for (auto& task : onboarding::firstTasks()) {
      // Each onboarding task gets the new id and the same creation time as the account.
      task.owner = *id;
      task.createdAt = now;
      tx.insertTask(task);
    }
    tx.replaceTips(*id, onboarding::firstTips());
    return *id;
  });
}

Outcome<std::string> AccountService::login(std::string_view name, std::string_view password) {
  const std::string userName = trimmed(name);
  const Instant now = m_clock();
  const Instant windowStart = now - kFailureWindow;

  std::optional<Credentials> credentials;
  const auto allowed = transact<Done>(m_store, Access::Read, [&](Transaction& tx) -> Outcome<Done> {
    // Ten failures within the 15 minutes before now block the attempt before any password is
    // checked.
    if (tx.countLoginFailures(userName, windowStart) >= kFailuresBeforeLockout) {
      return Error{ErrorCode::TooManyAttempts, "尝试次数过多，请 15 分钟后再试"};
    }
    credentials = tx.findCredentials(userName);
    return Done{};
  });
  if (!allowed.ok()) {
    return allowed.error();
  }

  // The hash check runs before the credentials test, so an unknown name still pays for one
  // argon2id verification against the decoy.
  const bool valid = _verifyPassword(credentials ? credentials->passwordHash : m_decoyHash, password) && credentials;
  if (!valid) {
    // Failures are written in a write transaction of their own after the read above; the lockout
    // only counts failures since windowStart.
    m_store.run(Access::Write, [&](Transaction& tx) {
      tx.forgetLoginFailures(userName, windowStart);
      tx.recordLoginFailure(userName, now);
      return true;
    });
    return unauthorized();
  }

  std::string token = newToken();
  m_store.run(Access::Write, [&](Transaction& tx) {
    tx.insertSession(tokenHash(token), credentials->userId, now);
    // Instant::max() is given as the bound instead of windowStart, a bound later than any recorded
    // failure.
    tx.forgetLoginFailures(userName, Instant::max());
    // The same transaction drops this user's sessions whose last use is at least 30 days old.
    tx.deleteSessionsUnusedSince(credentials->userId, now - kTokenLifetime);
    return true;
  });
  return token;
}

std::optional<UserId> AccountService::authenticate(std::string_view token) {
  // Empty or over-long input is refused without hashing or reading the store.
  if (token.empty() || token.size() > kLongestToken) {
    return std::nullopt;
  }
  const std::string hash = tokenHash(token);
  const Instant now = m_clock();
  if (const auto known = _known(hash, now)) {
    return known;
  }
  std::optional<Session> session;
  m_store.run(Access::Read, [&](Transaction& tx) {
    session = tx.findSession(hash);
    return true;
  });
  // A token the store does not know is also dropped from the map.
  if (!session) {
    _remember(hash, std::nullopt);
    return std::nullopt;
  }
  // A session unused for 30 days or more is deleted and refused.
  if (now - session->lastUsedAt >= kTokenLifetime) {
    m_store.run(Access::Write, [&](Transaction& tx) {
      tx.deleteSession(hash);
      return true;
    });
    _remember(hash, std::nullopt);
    return std::nullopt;
  }
  // The last use is written at most once per touch interval; the local copy is moved to now so the
  // map holds the written time.
  if (now - session->lastUsedAt >= kTouchInterval) {
    m_store.run(Access::Write, [&](Transaction& tx) {
      tx.touchSession(hash, now);
      return true;
    });
    session->lastUsedAt = now;
  }
  // checkedAt is now, so _known may answer from this entry for the next minute.
  _remember(hash, KnownSession{session->userId, session->lastUsedAt, now});
  return session->userId;
}

std::optional<UserId> AccountService::_known(const std::string& tokenHash, Instant now) {
  std::lock_guard lock(m_knownMutex);
  const auto found = m_known.find(tokenHash);
  // Past the touch interval the store must be written anyway, which also re-checks the session.
  if (found == m_known.end() || now - found->second.checkedAt >= kRecheckInterval ||
      now - found->second.lastUsedAt >= kTouchInterval || now < found->second.checkedAt) {
    return std::nullopt;
  }
  return found->second.userId;
}

void AccountService::_remember(const std::string& tokenHash, std::optional<KnownSession> session) {
  std::lock_guard lock(m_knownMutex);
  if (!session) {
    m_known.erase(tokenHash);
    return;
  }
  // At 10,000 entries the whole map is dropped instead of evicting one entry; dropped tokens are
  // read from the store again on their next use.
  if (m_known.size() >= kMostKnownSessions) {
    m_known.clear();
  }
  m_known.insert_or_assign(tokenHash, *session);
}

std::string AccountService::_hashPassword(std::string_view password) const {
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  // A nonzero result from crypto_pwhash_str_alg becomes an exception; the stored string carries
  // its own algorithm and cost settings.
  if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), m_cost.operations, m_cost.memoryBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return std::string(hash.data());
}

bool AccountService::_verifyPassword(const std::string& hash, std::string_view password) {
  // The algorithm and cost are read from the stored hash string, so hashes made at another
  // PasswordCost still verify.
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace tandrel::domain

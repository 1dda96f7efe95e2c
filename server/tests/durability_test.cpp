/*
 * Runs the real server executable as a child process to check what survives when the process ends.
 * ChildServer forks and execs it on a loopback port with its database in a temporary folder, polls
 * its health endpoint until it answers, and can signal and reap it. One test makes changes, kills
 * the process with SIGKILL and restarts on the same folder to find them stored. The other test
 * checks that SIGINT and SIGTERM end the server with exit status 0.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tandrel::testing {
namespace {

// Binds to port 0 on loopback so the kernel picks a free port. It reads the choice back and closes
// the socket so the child can bind it.
int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// The real tandrel-server executable as a child process.
class ChildServer {
 public:
  // The argument vector is built before fork, so the child only calls execv on memory already
  // prepared. The char pointers point into arguments, which lives until the constructor returns.
  ChildServer(const std::filesystem::path& folder, int port) : m_port(port) {
    const std::vector<std::string> arguments{TANDREL_SERVER_EXECUTABLE,
                                             "--listen",
                                             std::string("127.0.0.1:") + std::to_string(port),
                                             "--db",
                                             (folder / "tandrel.db").string(),
                                             "--test-password-hash"};
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string log = (folder / "server.log").string();
    m_pid = fork();
    // In the child, stderr goes to server.log in the test folder. If execv returns, the child
    // leaves with 127 through _exit, so it never runs the test's code or destructors.
    if (m_pid == 0) {
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(fd, STDERR_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  // Kills and reaps any child still running, so no server outlives the test and holds the port.
  ~ChildServer() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  ChildServer(const ChildServer&) = delete;
  ChildServer& operator=(const ChildServer&) = delete;

  // Polls /healthz every 20 ms, up to 500 times, so it gives up after about ten seconds.
  bool waitUntilReady() const {
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (Api(m_port, "").get("/healthz").status == 200) {
        return true;
      }
      usleep(20'000);
    }
    return false;
  }

  // Sends the signal and waits up to ten seconds for the exit; gives the wait status, or -1 on time-out.
  int signalAndWait(int signal) {
    kill(m_pid, signal);
    for (int attempt = 0; attempt < 500; ++attempt) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        // Clearing m_pid keeps the destructor from signalling a process that is already reaped.
        m_pid = -1;
        return status;
      }
      usleep(20'000);
    }
    return -1;
  }

 private:
  int m_port;
  pid_t m_pid = -1;
};

// Gives an empty token when the answer has no token field.
std::string signIn(Api anonymous) {
  return anonymous.post("/login", json{{"Username", "durable"}, {"Password", "secret"}}).body.value("token", "");
}

TEST(DurabilityTest, AKilledProcessLosesNoAcknowledgedChange) {
  TempDir folder;
  const int port = freePort();
  std::int64_t taskId = 0;
  {
    ChildServer child(folder.path(), port);
    ASSERT_TRUE(child.waitUntilReady());
    Api anonymous(port, "");
    ASSERT_EQ(anonymous.post("/Login/register", json{{"Username", "durable"}, {"Password", "secret"}}).status, 200);
    Api api(port, signIn(Api(port, "")));
    taskId = createTask(api, json{{"name", "持久"}, {"level", 2}});
    ASSERT_EQ(api.postEmpty(std::string("/api/v2/tasks/") + std::to_string(taskId) + "/complete").status, 200);
    ASSERT_EQ(api.post("/Reward/pool", json{{"rewards", {"奶茶"}}}).status, 200);
    ASSERT_EQ(api.post("/api/Tip", json::array({json{{"content", "留下"}, {"confirmation", "好"}}})).status, 200);
    // SIGKILL leaves no chance for shutdown work. The restarted server can therefore only show
    // what was stored before each request was answered, and WIFSIGNALED confirms that the kill
    // ended the process.
    const int status = child.signalAndWait(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  ChildServer restarted(folder.path(), port);
  ASSERT_TRUE(restarted.waitUntilReady());
  Api api(port, signIn(Api(port, "")));
  const auto task = api.get(std::string("/api/v2/tasks/") + std::to_string(taskId));
  ASSERT_EQ(task.status, 200);
  EXPECT_FALSE(task.body["completedAt"].is_null());
  // One point for creating the task, nine for completing it at level 2.
  EXPECT_EQ(api.get("/api/v2/me").body["points"], 10);
  const auto bundle = api.get("/FocusItem/getmydataV2?TodayStr=20240309");
  EXPECT_EQ(bundle.body["rewardPools"][0]["rewards"], json({"奶茶"}));
  EXPECT_EQ(bundle.body["user"]["tips"][0]["content"], "留下");
}

class ShutdownTest : public ::testing::TestWithParam<int> {};

TEST_P(ShutdownTest, StopsCleanlyOnTheSignal) {
  TempDir folder;
  const int port = freePort();
  ChildServer child(folder.path(), port);
  ASSERT_TRUE(child.waitUntilReady());
  // Unlike SIGKILL, these signals must let the process exit normally with status 0.
  const int status = child.signalAndWait(GetParam());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The name generator gives the two instances readable names instead of indexes.
INSTANTIATE_TEST_SUITE_P(Signals, ShutdownTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& row) { return row.param == SIGINT ? std::string("SIGINT") : std::string("SIGTERM"); });

}  // namespace
}  // namespace tandrel::testing

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tandrel::testing {

// A tandrel-server of the test's own on a free loopback port.
class TestService {
public:
    TestService() = default;
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;
    ~TestService() { stop(); }

    // Starts the service over the database at `dbPath` with the further arguments given and waits until it
    // answers its health check; the reason when it does not come up.
    std::optional<QString> start(const QString& dbPath, const QStringList& arguments = {});
    // Stops it, at once if no client keeps a connection open.
    void stop();

    QUrl base() const { return m_base; }

private:
    QProcess m_process;
    QUrl m_base;
};

} // namespace tandrel::testing

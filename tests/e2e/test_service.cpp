/*
 * Starts the tandrel-server program as a child process on a loopback port and polls its health
 * check until it answers; stop asks it to end and kills it if it will not.
 */
#include "test_service.h"

#include "core/api_client.h"
#include "core/http_client.h"
#include "support/await.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <optional>

namespace tandrel::testing {

namespace {

QString serverBinary()
{
    // The environment variable overrides the path built in at compile time.
    const QString fromEnvironment = qEnvironmentVariable("TANDREL_SERVER_BINARY");
    return fromEnvironment.isEmpty() ? QStringLiteral(TANDREL_SERVER_BINARY) : fromEnvironment;
}

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port; the probe closes on return, freeing it for the
    // service.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

std::optional<QString> TestService::start(const QString& dbPath, const QStringList& arguments)
{
    const QString binary = serverBinary();
    if (!QFile::exists(binary))
        return QStringLiteral("no service program at ") + binary;
    const QString address = QStringLiteral("127.0.0.1:%1").arg(freePort());
    m_base = QUrl(QStringLiteral("http://") + address);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(binary, QStringList{QStringLiteral("--listen"), address, QStringLiteral("--db"), dbPath,
                                        QStringLiteral("--test-password-hash")} + arguments);
    if (!m_process.waitForStarted())
        return QStringLiteral("the service did not start: ") + m_process.errorString();

    HttpClient client(taskServiceOptions(m_base, [] { return std::optional<QString>(); }));
    // Up to 100 health checks 50 ms apart, about five seconds plus request time; any answer
    // without an error counts as up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!await(client.send("GET", QStringLiteral("/healthz"), std::nullopt, {})).error)
            return std::nullopt;
        QTest::qWait(50);
    }
    return QStringLiteral("the service did not come up");
}

void TestService::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Five seconds for a clean exit after terminate, then kill.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

} // namespace tandrel::testing

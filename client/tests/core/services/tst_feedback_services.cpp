/*
 * Tests the small device-facing services with fakes that record each call as a string in order.
 * VibrationService asks its client only while the vibration setting, read at each call, is on.
 * TtsService strips emoji before a stop followed by a speak, and does nothing when no text is
 * left. UrlLauncherService hands only http or https addresses that have a host to
 * QDesktopServices, and currentVersionProvider resolves to the build version.
 */
#include "core/core_providers.h"
#include "core/services/app_info_service.h"
#include "core/services/tts_service.h"
#include "core/services/url_launcher_service.h"
#include "core/services/vibration_service.h"
#include "core/state/container.h"
#include "features/settings/application/settings_notifier.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Reports the vibrator presence chosen at construction and records each vibrate with its duration
// in milliseconds.
class FakeVibrationClient final : public VibrationClient {
public:
    explicit FakeVibrationClient(bool vibrator) : m_vibrator(vibrator) {}

    QCoro::Task<bool> hasVibrator() override
    {
        calls.append(u"hasVibrator"_s);
        co_return m_vibrator;
    }

    QCoro::Task<> vibrate(std::chrono::milliseconds duration) override
    {
        calls.append(u"vibrate %1"_s.arg(duration.count()));
        co_return;
    }

    QStringList calls;

private:
    bool m_vibrator;
};

// Records init, each spoken text and each stop, so tests can compare the exact order of engine
// calls.
class FakeTtsEngine final : public TtsEngine {
public:
    QCoro::Task<> ensureInitialized() override
    {
        calls.append(u"init"_s);
        co_return;
    }

    QCoro::Task<> speak(QString text) override
    {
        calls.append(u"speak "_s + text);
        co_return;
    }

    QCoro::Task<> stop() override
    {
        calls.append(u"stop"_s);
        co_return;
    }

    QStringList calls;
};

// Receives what QDesktopServices would hand to the system browser.
class BrowserSpy : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Registered by name through QDesktopServices::setUrlHandler, so it must stay a slot named
    // "open".
    void open(const QUrl& url) { opened.append(url); }
};

// Builds a one-code-point string; points above U+FFFF become surrogate pairs, so range ends
// outside the BMP can be tested.
QString fromCodePoint(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

} // namespace

class TestFeedbackServices : public QObject {
    Q_OBJECT

private slots:
    // The device is asked about a vibrator only when vibration is enabled, and vibrate is sent
    // only when one exists.
    void vibrationAsksTheDeviceOnlyWhenEnabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("vibrator");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("disabled: the device is not asked") << false << true << QStringList {};
        QTest::newRow("no vibrator, as on the desktop") << true << false << QStringList {u"hasVibrator"_s};
        QTest::newRow("vibrator") << true << true << QStringList {u"hasVibrator"_s, u"vibrate 1500"_s};
    }

    void vibrationAsksTheDeviceOnlyWhenEnabled()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, vibrator);
        QFETCH(QStringList, calls);
        auto client = std::make_shared<FakeVibrationClient>(vibrator);
        VibrationService service(client, [enabled] { return enabled; });
        QCoro::waitFor(service.vibrate(1500ms));
        QCOMPARE(client->calls, calls);
    }

    // Preferences live in a temporary folder, so the user's real settings are untouched.
    void vibrationHolderFollowsThePreferenceAtEachCall()
    {
        QTemporaryDir folder;
        auto client = std::make_shared<FakeVibrationClient>(true);
        state::Container container({sharedPreferencesProvider.overrideWithValue(PreferenceStore::open(folder.path())),
                                    vibrationClientProvider.overrideWithValue(client)});
        const std::shared_ptr<VibrationService> service = container.read(vibrationServiceProvider);
        QCoro::waitFor(service->vibrate(500ms));
        // The service reads the setting at each call: after this the second vibrate reaches no
        // device, and the container still returns the same instance.
        container.notifier(settingsProvider)->setVibrationEnabled(false);
        QCoro::waitFor(service->vibrate(1500ms));
        QCOMPARE(container.read(vibrationServiceProvider), service);
        QCOMPARE(client->calls, (QStringList {u"hasVibrator"_s, u"vibrate 500"_s}));
    }

    // Without an override the container's default client reports no vibrator.
    void desktopReportsNoVibrator()
    {
        state::Container container;
        QCOMPARE(QCoro::waitFor(container.read(vibrationClientProvider)->hasVibrator()), false);
    }

    void emojiOfTheEightRangesAreStripped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text") << u"读书 read 123，。"_s << u"读书 read 123，。"_s;
        QTest::newRow("one emoji between two words keeps both spaces") << u"读书 📚 写字"_s << u"读书  写字"_s;
        // Both regional indicators of a flag lie in U+1F1E0 to U+1F1FF, so the whole flag is
        // removed.
        QTest::newRow("flag") << u"🇨🇳中国"_s << u"中国"_s;
        // U+FE0F and U+200D lie outside every listed range and remain; a skin-tone modifier falls
        // inside U+1F300 to U+1F64F and is removed.
        QTest::newRow("variation selector stays") << u"❤️爱"_s << u"\uFE0F爱"_s;
        QTest::newRow("joiners stay") << u"👨‍👩‍👧"_s << u"\u200D\u200D"_s;
        QTest::newRow("skin tone is removed") << u"👍🏽好"_s << u"好"_s;
        using Ranges = QList<QPair<char32_t, char32_t>>;
        // Produces row names such as "U+1F300-U+1F64F".
        auto rangeName = [](char32_t first, char32_t last) {
            return u"U+%1-U+%2"_s.arg(uint(first), 0, 16).arg(uint(last), 0, 16).toUpper();
        };
        // Both ends of each range are removed, leaving only the "a" between them.
        for (const auto& [first, last] : Ranges {{0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F1E0, 0x1F1FF},
                                                 {0x2600, 0x26FF}, {0x2700, 0x27BF}, {0x1F900, 0x1F9FF},
                                                 {0x1FA70, 0x1FAFF}}) {
            QTest::addRow("%s ends removed", qPrintable(rangeName(first, last)))
                << fromCodePoint(first) + u"a"_s + fromCodePoint(last) << u"a"_s;
        }
        // The symbol and dingbat blocks touch, so their neighbours are taken around both.
        for (const auto& [first, last] : Ranges {{0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F1E0, 0x1F1FF},
                                                 {0x2600, 0x27BF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}}) {
            // Points one below and one above each range must survive; for example U+1F2FF and
            // U+1F650 around U+1F300 to U+1F64F.
            const QString outside = fromCodePoint(first - 1) + fromCodePoint(last + 1);
            QTest::addRow("%s neighbours kept", qPrintable(rangeName(first, last))) << outside << outside;
        }
    }

    void emojiOfTheEightRangesAreStripped()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(stripTtsEmoji(text), expected);
    }

    // The engine is stopped before speaking, and spaces stay as given; when only white space,
    // U+3000 included, variation selectors or joiners remain, neither stop nor speak is called.
    void speakInterruptedStopsThenSpeaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("text") << u"打开文档"_s << QStringList {u"stop"_s, u"speak 打开文档"_s};
        QTest::newRow("emoji removed, spaces kept") << u"读书 📚 写字"_s << QStringList {u"stop"_s, u"speak 读书  写字"_s};
        QTest::newRow("surrounding space is spoken as given") << u" 📚 写字"_s << QStringList {u"stop"_s, u"speak   写字"_s};
        QTest::newRow("empty text does nothing") << QString() << QStringList {};
        QTest::newRow("emoji and spaces only do nothing") << u"📚 🎉 \u3000"_s << QStringList {};
        QTest::newRow("emoji with variation selector does nothing") << u"❤️ ✔️"_s << QStringList {};
        QTest::newRow("joined emoji do nothing") << u"👨‍👩‍👧"_s << QStringList {};
    }

    void speakInterruptedStopsThenSpeaks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        auto engine = std::make_shared<FakeTtsEngine>();
        TtsService service(engine);
        QCoro::waitFor(service.speakInterrupted(text));
        QCOMPARE(engine->calls, calls);
    }

    // init reaches the engine's ensureInitialized, speakInterrupted adds its stop before speaking,
    // and stop is passed straight on.
    void ttsServicePassesInitAndStopOn()
    {
        auto engine = std::make_shared<FakeTtsEngine>();
        state::Container container({ttsEngineProvider.overrideWithValue(engine)});
        const std::shared_ptr<TtsService> service = container.read(ttsServiceProvider);
        QCoro::waitFor(service->init());
        QCoro::waitFor(service->speakInterrupted(u"好"_s));
        QCoro::waitFor(service->stop());
        QCOMPARE(engine->calls, (QStringList {u"init"_s, u"stop"_s, u"speak 好"_s, u"stop"_s}));
    }

    // Only http or https addresses with a host open, with the scheme matched regardless of case.
    void onlyWebAddressesReachTheBrowser_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QUrl(u"https://example.com/download?v=1.2.0"_s) << true;
        QTest::newRow("http, upper-case scheme") << QUrl(u"HTTP://127.0.0.1:8787/download"_s) << true;
        QTest::newRow("local file") << QUrl(u"file:///etc/passwd"_s) << false;
        QTest::newRow("custom scheme") << QUrl(u"tandrel://add"_s) << false;
        QTest::newRow("script") << QUrl(u"javascript:alert(1)"_s) << false;
        QTest::newRow("no host") << QUrl(u"http:///download"_s) << false;
        QTest::newRow("relative") << QUrl(u"download"_s) << false;
        QTest::newRow("empty") << QUrl() << false;
    }

    void onlyWebAddressesReachTheBrowser()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, opened);
        BrowserSpy browser;
        // A handler for every scheme in the rows, plus the empty scheme, catches anything handed
        // to QDesktopServices instead of opening a real program; they are removed afterwards so
        // other tests are unaffected.
        for (const QString& scheme : {u"http"_s, u"https"_s, u"file"_s, u"tandrel"_s, u"javascript"_s, QString()})
            QDesktopServices::setUrlHandler(scheme, &browser, "open");
        state::Container container;
        // launch returns whether the address was handed on, which must match what the spy
        // received.
        QCOMPARE(container.read(urlLauncherServiceProvider).launch(url), opened);
        QCOMPARE(browser.opened, opened ? QList<QUrl> {url} : QList<QUrl> {});
        for (const QString& scheme : {u"http"_s, u"https"_s, u"file"_s, u"tandrel"_s, u"javascript"_s, QString()})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void currentVersionIsTheBuildVersion()
    {
        state::Container container;
        // The subscription is held while QTRY_VERIFY runs the event loop until the asynchronous
        // value arrives.
        auto subscription = container.listen(currentVersionProvider, [](const state::AsyncValue<QString>&) {});
        QTRY_VERIFY(container.read(currentVersionProvider).hasValue());
        QCOMPARE(container.read(currentVersionProvider).value(), QStringLiteral(TANDREL_PROJECT_VERSION));
    }
};

// QDesktopServices needs a QGuiApplication, so this test uses the GUI main.
QTEST_MAIN(TestFeedbackServices)
#include "tst_feedback_services.moc"

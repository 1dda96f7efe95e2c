#include "core/services/tts_service.h"

#include "core/run_on_thread.h"
#include "core/services/services_logging.h"
#include "core/state/container.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

#include <chrono>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

constexpr double speechRate = 0.5;
constexpr double speechVolume = 1.0;
// No answer from the speech server within this time leaves the task to be read without speech.
constexpr std::chrono::seconds speechStartLimit{4};
// How long closing waits for a speech thread that may be stuck in the speech server.
constexpr std::chrono::seconds speechStopLimit{2};

// speech-dispatcher with espeak-ng files no voice under a Chinese locale; this one reads Chinese
// characters in Mandarin (the plain Mandarin voice reads out tone numbers).
const QString mandarinVoiceName = u"Chinese (Mandarin, latin as Pinyin)"_s;

// Nothing to say: only white space and what stripping emoji leaves behind of them (variation selectors
// and joiners), which would interrupt the current speech with silence.
bool isSilent(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isSpace() || c == QChar(0xFE0E) || c == QChar(0xFE0F) || c == QChar(0x200D);
    });
}

} // namespace

struct PluginTtsEngine::Home {
    std::unique_ptr<QTextToSpeech> speech;

    // Kept only once it is usable, so that a failed start is tried again next time.
    void create()
    {
        auto made = std::make_unique<QTextToSpeech>();
        QObject::connect(made.get(), &QTextToSpeech::errorOccurred, made.get(),
                         [](QTextToSpeech::ErrorReason, const QString& message) {
                             qCDebug(lcFeedback) << "Speech failed:" << message;
                         });
        if (made->state() == QTextToSpeech::Error)
            throw std::runtime_error("the speech engine is not available: " + made->errorString().toStdString());
        selectChineseVoice(*made);
        made->setRate(speechRate);
        made->setVolume(speechVolume);
        // An audio category exists only on mobile platforms; there is nothing to set here.
        speech = std::move(made);
    }

    static void selectChineseVoice(QTextToSpeech& speech)
    {
        const QList<QLocale> locales = speech.availableLocales();
        for (const QLocale& locale : locales) {
            if (locale.language() == QLocale::Chinese && locale.territory() == QLocale::China) {
                speech.setLocale(locale);
                return;
            }
        }
        for (const QLocale& locale : locales) {
            speech.setLocale(locale);
            for (const QVoice& voice : speech.availableVoices()) {
                if (voice.name() == mandarinVoiceName) {
                    speech.setVoice(voice);
                    return;
                }
            }
        }
        throw std::runtime_error("no Chinese voice is installed");
    }
};

PluginTtsEngine::PluginTtsEngine() = default;

PluginTtsEngine::~PluginTtsEngine()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_context, [home = m_home] { home->speech.reset(); }, Qt::QueuedConnection);
    m_context->deleteLater();
    m_thread->quit();
    // A thread still waiting on a hung speech server cannot be stopped; the process ending takes it down.
    if (!m_thread->wait(QDeadlineTimer(speechStopLimit)))
        (void)m_thread.release();
}

QCoro::Task<> PluginTtsEngine::ensureInitialized()
{
    if (m_initialized)
        co_return;
    if (!m_thread) {
        m_home = std::make_shared<Home>();
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(u"speech"_s);
        m_context = new QObject;
        m_context->moveToThread(m_thread.get());
        m_thread->start();
    }
    const std::function<void()> create = [home = m_home] {
        if (!home->speech)
            home->create();
    };
    co_await runOnThread(m_context, create, speechStartLimit);
    m_initialized = true;
}

QCoro::Task<> PluginTtsEngine::speak(QString text)
{
    if (!m_initialized)
        throw std::logic_error("speech before the engine was initialised");
    QMetaObject::invokeMethod(m_context, [home = m_home, text] { home->speech->say(text); }, Qt::QueuedConnection);
    co_return;
}

QCoro::Task<> PluginTtsEngine::stop()
{
    if (m_initialized)
        QMetaObject::invokeMethod(m_context, [home = m_home] { home->speech->stop(); }, Qt::QueuedConnection);
    co_return;
}

TtsService::TtsService(std::shared_ptr<TtsEngine> engine) : m_engine(std::move(engine))
{
}

QCoro::Task<> TtsService::init()
{
    const std::shared_ptr<TtsEngine> engine = m_engine;
    co_await engine->ensureInitialized();
}

QCoro::Task<> TtsService::speakInterrupted(QString text)
{
    if (text.isEmpty())
        co_return;
    const QString spoken = stripTtsEmoji(text);
    if (isSilent(spoken))
        co_return;
    const std::shared_ptr<TtsEngine> engine = m_engine;
    co_await engine->stop();
    co_await engine->speak(spoken);
}

QCoro::Task<> TtsService::stop()
{
    const std::shared_ptr<TtsEngine> engine = m_engine;
    co_await engine->stop();
}

QString stripTtsEmoji(const QString& text)
{
    static const QRegularExpression emoji(
        uR"([\x{1F300}-\x{1F64F}]|[\x{1F600}-\x{1F64F}]|[\x{1F680}-\x{1F6FF}]|[\x{1F1E0}-\x{1F1FF}]|)"
        uR"([\x{2600}-\x{26FF}]|[\x{2700}-\x{27BF}]|[\x{1F900}-\x{1F9FF}]|[\x{1FA70}-\x{1FAFF}])"_s);
    return QString(text).remove(emoji);
}

const state::Provider<std::shared_ptr<TtsEngine>> ttsEngineProvider{
    "ttsEngineProvider", [](state::Ref&) -> std::shared_ptr<TtsEngine> { return std::make_shared<PluginTtsEngine>(); }};

const state::Provider<std::shared_ptr<TtsService>> ttsServiceProvider{
    "ttsServiceProvider", [](state::Ref& ref) { return std::make_shared<TtsService>(ref.watch(ttsEngineProvider)); }};

} // namespace tandrel

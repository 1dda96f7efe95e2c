#include "core/services/tts_service.h"

#include "core/services/services_logging.h"
#include "core/state/container.h"

#include <QRegularExpression>
#include <QTextToSpeech>
#include <QVoice>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

constexpr double speechRate = 0.5;
constexpr double speechVolume = 1.0;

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

PluginTtsEngine::PluginTtsEngine() = default;

PluginTtsEngine::~PluginTtsEngine() = default;

void PluginTtsEngine::createSpeech()
{
    m_speech = std::make_unique<QTextToSpeech>();
    QObject::connect(m_speech.get(), &QTextToSpeech::errorOccurred, m_speech.get(),
                     [](QTextToSpeech::ErrorReason, const QString& message) {
                         qCDebug(lcFeedback) << "Speech failed:" << message;
                     });
}

void PluginTtsEngine::selectChineseVoice()
{
    const QList<QLocale> locales = m_speech->availableLocales();
    for (const QLocale& locale : locales) {
        if (locale.language() == QLocale::Chinese && locale.territory() == QLocale::China) {
            m_speech->setLocale(locale);
            return;
        }
    }
    for (const QLocale& locale : locales) {
        m_speech->setLocale(locale);
        for (const QVoice& voice : m_speech->availableVoices()) {
            if (voice.name() == mandarinVoiceName) {
                m_speech->setVoice(voice);
                return;
            }
        }
    }
    throw std::runtime_error("no Chinese voice is installed");
}

QCoro::Task<> PluginTtsEngine::ensureInitialized()
{
    if (m_initialized)
        co_return;
    if (!m_speech)
        createSpeech();
    if (m_speech->state() == QTextToSpeech::Error)
        throw std::runtime_error("the speech engine is not available: " + m_speech->errorString().toStdString());
    selectChineseVoice();
    m_speech->setRate(speechRate);
    m_speech->setVolume(speechVolume);
    // An audio category exists only on mobile platforms; there is nothing to set here.
    m_initialized = true;
}

QCoro::Task<> PluginTtsEngine::speak(QString text)
{
    if (!m_speech)
        throw std::logic_error("speech before the engine was initialised");
    m_speech->say(text);
    co_return;
}

QCoro::Task<> PluginTtsEngine::stop()
{
    if (m_speech)
        m_speech->stop();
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

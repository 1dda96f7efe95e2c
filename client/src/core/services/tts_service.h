#pragma once

#include "core/state/value_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class QThread;

namespace tandrel {

// The platform's speech synthesis.
class TtsEngine {
public:
    virtual ~TtsEngine() = default;
    // Chinese, the speaking rate and the volume; once only, and tried again after a failure.
    virtual QCoro::Task<> ensureInitialized() = 0;
    virtual QCoro::Task<> speak(QString text) = 0;
    virtual QCoro::Task<> stop() = 0;
};

// Speech through Qt TextToSpeech, on a thread of its own: making the speech object connects to the speech
// server, which takes seconds with speech-dispatcher and never returns when that server hangs, so it is made
// there on the first ensureInitialized(), never at start-up, and given a time limit.
class PluginTtsEngine final : public TtsEngine {
public:
    PluginTtsEngine();
    ~PluginTtsEngine() override;

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> speak(QString text) override;
    QCoro::Task<> stop() override;

private:
    // What lives on the speech thread; only that thread touches it.
    struct Home;

    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr; // lives on m_thread
    std::shared_ptr<Home> m_home;
    bool m_initialized = false;
};

// Reads text aloud in Chinese, without its emoji.
class TtsService {
public:
    explicit TtsService(std::shared_ptr<TtsEngine> engine);

    QCoro::Task<> init();
    // Cuts off what is being read and reads `text` instead. A text that is empty once its emoji are gone
    // says nothing and leaves the current speech running. Does not initialise the engine.
    QCoro::Task<> speakInterrupted(QString text);
    QCoro::Task<> stop();

private:
    std::shared_ptr<TtsEngine> m_engine;
};

// The text with every emoji of the common pictograph, transport, flag, symbol and dingbat blocks removed;
// variation selectors and joiners stay.
QString stripTtsEmoji(const QString& text);

extern const state::Provider<std::shared_ptr<TtsEngine>> ttsEngineProvider;
extern const state::Provider<std::shared_ptr<TtsService>> ttsServiceProvider;

} // namespace tandrel

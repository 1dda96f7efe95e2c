#pragma once

#include "core/state/value_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class QTextToSpeech;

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

// Speech through Qt TextToSpeech. Making the speech object connects to the speech server, which takes
// seconds with speech-dispatcher, so it is made on the first ensureInitialized(), never at start-up.
class PluginTtsEngine final : public TtsEngine {
public:
    PluginTtsEngine();
    ~PluginTtsEngine() override;

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> speak(QString text) override;
    QCoro::Task<> stop() override;

private:
    void createSpeech();
    void selectChineseVoice();

    std::unique_ptr<QTextToSpeech> m_speech;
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

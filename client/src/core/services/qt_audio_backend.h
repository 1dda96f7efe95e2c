#pragma once

#include "core/services/audio_pool.h"

#include <QUrl>

namespace tandrel {

// Media players of Qt Multimedia (QMediaPlayer with a QAudioOutput each). QSoundEffect is not used: it
// plays WAV only, and without an audio device it never leaves the playing state.
class QtAudioBackend final : public AudioBackend {
public:
    // `soundFolder` is where the assets are: the sounds compiled into the program by default.
    explicit QtAudioBackend(QUrl soundFolder = QUrl(QStringLiteral("qrc:/assets/sounds/")));

    std::shared_ptr<AudioPlayer> createPlayer() override;

private:
    QUrl m_soundFolder;
};

} // namespace tandrel

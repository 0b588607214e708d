#pragma once
// Plays clips through the browser's Web Audio: the engine's voice mixer fills a script processor's
// blocks, so the page sums and limits sounds exactly as the desktop mixer does. Browsers start sound
// only from a user's gesture, so the audio context opens on the page's first tap, click or key; until
// then voices keep their time unheard, and a sound played before that tap is simply over by then. While
// the page is hidden the context is suspended and its voices wait.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

class WebAudioBackend final : public IAudioBackend {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;

    // Waits for the page's first gesture to open the audio context.
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    // While the context is not running, the voices move on by the frame's real time unheard.
    void Update(float realDeltaSeconds) override;

    // The page's calls: the context runs at `sampleRate` (or stopped, at 0), and its next block of
    // `frames` interleaved stereo frames.
    void ReportRunning(int sampleRate);
    const float* MixBlock(int frames);

    // Sounds started so far, and calls that found nothing to play (no clip, or a clip without samples).
    int StartedCount() const { return _started; }
    int UnplayableCount() const { return _unplayable; }

private:
    std::unique_ptr<VoiceMixer> _mixer;
    bool _running = false;
    std::vector<float> _block;
    double _unheardSeconds = 0.0;
    int _started = 0;
    int _unplayable = 0;
    std::size_t _overloadedSamples = 0;
};

}  // namespace engine

/*
 * Feeds the engine's voice mixer to a Web Audio script processor. The constructor hands the page a
 * raw pointer to the backend; page listeners open the context on a gesture, report its state
 * through MfWebAudioRunning and pull blocks through MfWebAudioMix. Update moves the voices on only
 * while the running flag is clear, since the page's blocks do so otherwise. Closing the page's
 * side clears its pointer, which has to happen before the backend's memory goes.
 */
#include "engine/platform/web/WebAudioBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Frames in a block the page asks for: about 46 ms, long enough to ride out a slow game frame.
constexpr int BlockFrames = 2048;

// The page's side, in JavaScript: the context opened by the first gesture, a script processor pulling
// the mixer's blocks, suspended while the page is hidden. Module.mergefrontAudio keeps what the page
// heard (blocks played, blocks with sound, the loudest sample) for the page's tests.
// clang-format off
EM_JS(void, OpenPageAudio, (WebAudioBackend* backend, int rate, int channels, int blockFrames), {
    const audio = { backend: backend, context: null, node: null, blocks: 0, soundingBlocks: 0, peak: 0 };
    Module.mergefrontAudio = audio;
    const gestures = ["pointerdown", "pointerup", "mousedown", "touchend", "keydown"];
    const report = () => {
        if (audio.backend !== 0 && audio.context !== null) {
            // Any state but "running" is reported as rate 0. The check above matters because a
            // resume or suspend promise can settle after close() has cleared the pointer.
            const running = audio.context.state === "running";
            _MfWebAudioRunning(audio.backend, running ? Math.round(audio.context.sampleRate) : 0);
        }
    };
    const open = () => {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
            console.log("mergefront: this browser has no Web Audio; playing without sound");
            return false;
        }
        try {
            audio.context = new Context({ sampleRate: rate, latencyHint: "interactive" });
        } catch (error) {
            // A browser that refuses the requested rate gets a context at its own; report() passes
            // that rate on, and ReportRunning rebuilds the mixer to match.
            audio.context = new Context();
        }
        audio.node = audio.context.createScriptProcessor(blockFrames, 0, channels);
        audio.node.onaudioprocess = (event) => {
            const output = event.outputBuffer;
            if (audio.backend === 0) {
                return;
            }
            const frames = output.length;
            const at = _MfWebAudioMix(audio.backend, frames) >> 2;
            const heap = HEAPF32;
            let peak = 0;
            for (let channel = 0; channel < output.numberOfChannels; ++channel) {
                // The mixer's address was shifted right by 2 to turn bytes into an index of 4-byte
                // floats. Samples are interleaved, so with 2 channels the right sample of frame 3
                // is at + 3 * 2 + 1 = at + 7.
                const data = output.getChannelData(channel);
                // An output channel beyond those mixed repeats the last mixed one instead of
                // reading into the next frame.
                const from = Math.min(channel, channels - 1);
                for (let i = 0; i < frames; ++i) {
                    const level = heap[at + i * channels + from];
                    data[i] = level;
                    peak = Math.max(peak, Math.abs(level));
                }
            }
            audio.blocks += 1;
            audio.soundingBlocks += peak > 0 ? 1 : 0;
            audio.peak = Math.max(audio.peak, peak);
        };
        audio.node.connect(audio.context.destination);
        audio.context.onstatechange = report;
        console.log("mergefront: sound opens at " + audio.context.sampleRate + " Hz");
        return true;
    };
    audio.onGesture = () => {
        if (audio.context === null && !open()) {
            // Without Web Audio no later gesture can succeed, so the listeners are taken off and
            // the message is logged once.
            audio.close();
            return;
        }
        if (audio.context.state !== "running" && !document.hidden) {
            // A refused resume is ignored: the listeners stay, so the next gesture tries again.
            audio.context.resume().then(report, () => {});
        }
    };
    audio.onVisibility = () => {
        if (audio.context !== null) {
            (document.hidden ? audio.context.suspend() : audio.context.resume()).then(report, () => {});
        }
    };
    audio.close = () => {
        audio.backend = 0;
        for (const name of gestures) {
            // The capture flag must match the one given to addEventListener, or the listener is
            // not removed.
            document.removeEventListener(name, audio.onGesture, true);
        }
        document.removeEventListener("visibilitychange", audio.onVisibility);
        if (audio.context !== null) {
            audio.context.close();
        }
    };
    for (const name of gestures) {
        // Listening in the capture phase lets the gesture arrive before the canvas's own handlers
        // see it.
        document.addEventListener(name, audio.onGesture, true);
    }
    document.addEventListener("visibilitychange", audio.onVisibility);
});

EM_JS(void, ClosePageAudio, (), {
    if (Module.mergefrontAudio) {
        Module.mergefrontAudio.close();
    }
});
// clang-format on

}  // namespace

// The page keeps this address until ClosePageAudio, so the object must stay where it was built;
// the deleted copy operations help to keep that rule.
WebAudioBackend::WebAudioBackend() : _mixer(std::make_unique<VoiceMixer>(SampleRate)) {
    OpenPageAudio(this, SampleRate, Channels, BlockFrames);
}

WebAudioBackend::~WebAudioBackend() {
    // Runs before the members are destroyed, so no later audio block asks a mixer that is gone.
    ClosePageAudio();
}

VoiceId WebAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    const VoiceId voice = _mixer->Start(_mixer->SamplesFor(clip), volume, loop);
    // Voice 0 means that nothing was started; the call is then counted as unplayable.
    ++(voice != 0 ? _started : _unplayable);
    return voice;
}

void WebAudioBackend::Stop(VoiceId voice) {
    _mixer->Stop(voice);
}

bool WebAudioBackend::IsPlaying(VoiceId voice) const {
    return _mixer->IsPlaying(voice);
}

void WebAudioBackend::SetVolume(VoiceId voice, float volume) {
    _mixer->SetVolume(voice, volume);
}

void WebAudioBackend::Update(float realDeltaSeconds) {
    // MixBlock moves the voices on while the context runs; skipping here as well would advance
    // them twice.
    if (_running) {
        return;
    }
    _unheardSeconds += std::max(0.0f, realDeltaSeconds);
    // Only whole frames can be skipped, and the rest is carried over so that short frames do not
    // add up to drift. At 44100 Hz, 0.0167 s is about 736.47 frames: 736 are skipped and the time
    // of 0.47 frames waits for the next update.
    const double frames = std::floor(_unheardSeconds * _mixer->SampleRate());
    _unheardSeconds -= frames / _mixer->SampleRate();
    _mixer->Skip(static_cast<std::size_t>(frames));
}

void WebAudioBackend::ReportRunning(int sampleRate) {
    _running = sampleRate > 0;
    if (_running && sampleRate != _mixer->SampleRate()) {
        // The browser would not open the context at our rate: the clips are converted to its own. What
        // played before the first tap was never heard, so nothing audible is cut.
        Log::Info("audio: the page's sound runs at " + std::to_string(sampleRate) + " Hz");
        _mixer = std::make_unique<VoiceMixer>(sampleRate);
    }
}

// The pointer returned is good until the next call, which may reallocate the block; the page
// copies the samples out at once. 2048 frames take 4096 floats, set to silence before mixing, and
// a negative count gives an empty block.
const float* WebAudioBackend::MixBlock(int frames) {
    const auto count = static_cast<std::size_t>(std::max(frames, 0)) * Channels;
    _block.assign(count, 0.0f);
    _overloadedSamples += _mixer->Mix(_block.data(), count / Channels, Channels);
    return _block.data();
}

}  // namespace engine

extern "C" {

// Called only from JavaScript, as _MfWebAudioRunning: C linkage keeps the name plain, and the
// keepalive mark stops the linker from dropping it.
EMSCRIPTEN_KEEPALIVE void MfWebAudioRunning(engine::WebAudioBackend* backend, int sampleRate) {
    backend->ReportRunning(sampleRate);
}

EMSCRIPTEN_KEEPALIVE const float* MfWebAudioMix(engine::WebAudioBackend* backend, int frames) {
    return backend->MixBlock(frames);
}

// For the page's tests: sounds started and calls that had nothing to play.
EMSCRIPTEN_KEEPALIVE int MfWebAudioStarted(const engine::WebAudioBackend* backend) {
    return backend->StartedCount();
}

EMSCRIPTEN_KEEPALIVE int MfWebAudioUnplayable(const engine::WebAudioBackend* backend) {
    return backend->UnplayableCount();
}
}

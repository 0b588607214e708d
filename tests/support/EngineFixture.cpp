/*
 * Runs the engine of a test frame by frame, loads scenes built by the test and feeds it pointer
 * states.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/Scene.h"

namespace test_support {

void EngineFixture::TearDown() {
    engine.GetScene().DestroyAll();
}

void EngineFixture::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) {
        engine.Step(delta);
    }
}

void EngineFixture::LoadScene(const std::string& name, std::function<void(engine::Scene&)> builder) {
    engine.GetSceneManager().RegisterScene(name, std::move(builder));
    engine.GetSceneManager().LoadScene(name);
    Step();
}

void EngineFixture::SetPointer(glm::vec2 position, bool down) {
    // Both edges compare with the previous call, so _pointerDown changes only afterwards; a second
    // call with down still true reports no new press.
    engine.GetInput().SetFrameState(position, down, down && !_pointerDown, !down && _pointerDown);
    _pointerDown = down;
}

}  // namespace test_support

// Same seed, same game: two bot runs with one seed end in the very same state, down to the last bit
// of every object's transform, every saved value and the random generator; another seed ends
// elsewhere. The printed lines round coins and seconds, so they could agree while the games drift.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace {

// FNV-1a over the bytes of the state, fed in a fixed order.
class StateHash {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _value = (_value ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    void Add(T value) { Add(&value, sizeof(value)); }
    void Add(std::string_view text) {
        Add(text.size());
        Add(text.data(), text.size());
    }
    void Add(glm::vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(glm::quat q) {
        Add(q.w);
        Add(glm::vec3(q.x, q.y, q.z));
    }
    std::uint64_t Value() const { return _value; }

private:
    std::uint64_t _value = 14695981039346656037ull;
};

void AddTree(StateHash& hash, const engine::Transform& transform) {
    const engine::GameObject& object = transform.GetGameObject();
    hash.Add(std::string_view(object.Name()));
    hash.Add(object.ActiveSelf());
    hash.Add(transform.LocalPosition());
    hash.Add(transform.LocalRotation());
    hash.Add(transform.LocalScale());
    hash.Add(transform.ChildCount());
    for (const engine::Transform* child : transform.Children()) {
        AddTree(hash, *child);
    }
}

// Plays `levels` levels with the bot on a fresh profile and hashes where the game ends: the scene's
// object tree, the clocks, the generator's next draw and everything the profile saved.
std::uint64_t FinalStateHash(unsigned seed, int levels) {
    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.seedGiven = true;
    options.assetsDir = MF_ASSETS_DIR;
    options.autoplay = levels;
    std::uint64_t value = 0;
    const int status = app::RunAutoplay(
        options, nullptr, nullptr, [&](engine::Engine& engine, const engine::IPreferenceStore& store) {
            StateHash hash;
            const engine::Scene& scene = engine.GetScene();
            hash.Add(std::string_view(scene.Name()));
            for (const engine::Transform* root : scene.Roots()) {
                AddTree(hash, *root);
            }
            hash.Add(engine.GetTime().GameTime());
            hash.Add(engine.GetTime().RealTime());
            hash.Add(engine.GetRandom().Next());
            const auto* saved = dynamic_cast<const engine::MemoryPreferenceStore*>(&store);
            ASSERT_NE(saved, nullptr) << "the bot plays a fresh profile kept in memory";
            ASSERT_FALSE(saved->Values().empty());
            for (const auto& [key, stored] : saved->Values()) {
                hash.Add(std::string_view(key));
                hash.Add(stored.index());
                std::visit(
                    [&](const auto& v) {
                        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) {
                            hash.Add(v);
                        } else {
                            hash.Add(std::string_view(v));
                        }
                    },
                    stored);
            }
            value = hash.Value();
        });
    EXPECT_EQ(status, 0);
    return value;
}

TEST(AutoplayDeterminism, TheSameSeedEndsInTheSameStateAndAnotherSeedElsewhere) {
    const std::uint64_t first = FinalStateHash(1, 4);
    EXPECT_EQ(FinalStateHash(1, 4), first);
    EXPECT_NE(FinalStateHash(2, 4), first);
}

}  // namespace

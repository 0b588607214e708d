/*
 * Folds the state of a game into one 64-bit number and formats it as a line of text. GameStateHash
 * feeds a running Fnv with the scene, which AddTree walks depth first, then the clocks, one random
 * draw and the stored values, a map StoredValues can fetch from the concrete store. The order and
 * the types fed are part of the result, so adding, dropping or moving a field changes the hashes,
 * and older ones no longer compare.
 */
#include "app/GameStateHash.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/MemoryPreferenceStore.h"
#if !MF_WEB
#include "engine/storage/SqlitePreferenceStore.h"
#endif

namespace app {

namespace {

class Fnv {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // Xor comes before the multiplication, as FNV-1a demands; the unsigned product wraps
            // modulo 2^64.
            _value = (_value ^ bytes[i]) * 1099511628211ull;
        }
    }
    // Hashes the bytes as they lie in memory, so the type's width counts and 0.0 differs from
    // -0.0.
    template <class T>
    requires std::is_arithmetic_v<T>
    void Add(T value) { Add(&value, sizeof(value)); }
    void Add(std::string_view text) {
        // The length goes first, so that "ab" then "c" does not feed the same bytes as "a" then
        // "bc".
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

void AddTree(Fnv& hash, const engine::Transform& transform) {
    const engine::GameObject& object = transform.GetGameObject();
    hash.Add(std::string_view(object.Name()));
    hash.Add(object.ActiveSelf());
    hash.Add(transform.LocalPosition());
    hash.Add(transform.LocalRotation());
    hash.Add(transform.LocalScale());
    // Without the count, a parent with one child would feed the same as two siblings.
    hash.Add(transform.ChildCount());
    for (const engine::Transform* child : transform.Children()) {
        AddTree(hash, *child);
    }
}

}  // namespace

const engine::PreferenceValues::Map* StoredValues(const engine::IPreferenceStore& store) {
    if (const auto* memory = dynamic_cast<const engine::MemoryPreferenceStore*>(&store)) {
        return &memory->Values();
    }
#if !MF_WEB
    // The page keeps no SQLite save.
    if (const auto* saved = dynamic_cast<const engine::SqlitePreferenceStore*>(&store)) {
        return &saved->Values();
    }
#endif
    return nullptr;
}

std::uint64_t GameStateHash(engine::Engine& engine, const engine::PreferenceValues::Map& values) {
    Fnv hash;
    const engine::Scene& scene = engine.GetScene();
    hash.Add(std::string_view(scene.Name()));
    for (const engine::Transform* root : scene.Roots()) {
        AddTree(hash, *root);
    }
    hash.Add(engine.GetTime().PreciseGameTime());
    hash.Add(engine.GetTime().PreciseRealTime());
    // A copy of the stream: its next draw tells its state and the game's stream stays where it is.
    engine::Random stream = engine.GetRandom();
    hash.Add(stream.Next());
    for (const auto& [key, stored] : values) {
        hash.Add(std::string_view(key));
        // The index tells apart values of different types that happen to have the same bytes.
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
    return hash.Value();
}

std::string StateLine(std::uint64_t hash) {
    // Six characters, sixteen zero-padded digits and the terminator take 23 of the 32.
    char text[32];
    std::snprintf(text, sizeof(text), "state %016" PRIx64, hash);
    return text;
}

}  // namespace app

#pragma once
// The scene's dependency container: each contract bound to one shared instance, resolved by consumers.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

class Container {
public:
    // Binds the contract T to a single instance (a later Bind of the same contract replaces it).
    template <class T>
    void Bind(T* instance) {
        Bind<T>(Ref<T>(instance));
    }
    template <class T>
    void Bind(Ref<T> instance) {
        Entry& entry = _entries[std::type_index(typeid(T))];
        if (entry.holder && entry.holder->IsLive() &&
            instance.Get() != static_cast<Holder<T>*>(entry.holder.get())->ref.Get()) {
            Log::Warning(std::string("Container: contract ") + typeid(T).name() +
                         " bound twice; the last binding wins");
        }
        entry.holder = std::make_unique<Holder<T>>(std::move(instance));
    }

    // None when the contract is unbound or its instance's object was destroyed.
    template <class T>
    Ref<T> Resolve() const {
        auto it = _entries.find(std::type_index(typeid(T)));
        if (it == _entries.end() || !it->second.holder) {
            return {};
        }
        return static_cast<const Holder<T>*>(it->second.holder.get())->ref;
    }
    template <class T>
    bool IsBound() const {
        return static_cast<bool>(Resolve<T>());
    }
    template <class T>
    void Unbind() {
        _entries.erase(std::type_index(typeid(T)));
    }

    // Drops the bindings whose instance died (a scene load calls it before the next scene binds).
    void DropDead();
    void Clear() { _entries.clear(); }
    std::size_t Count() const { return _entries.size(); }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual bool IsLive() const = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(Ref<T> ref) : ref(std::move(ref)) {}
        bool IsLive() const override { return static_cast<bool>(ref); }
        Ref<T> ref;
    };
    struct Entry {
        std::unique_ptr<HolderBase> holder;
    };

    std::unordered_map<std::type_index, Entry> _entries;
};

}  // namespace engine

#pragma once
// A component that writes each lifecycle step it meets into a shared journal ("name.Step").

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Container.h"

namespace test_core {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

    int updates = 0;
    int lateUpdates = 0;
    int starts = 0;

    // Entries of the journal that start with the prefix, in order.
    static Journal Filter(const Journal& journal, const std::string& prefix) {
        Journal found;
        for (const auto& entry : journal) {
            if (entry.rfind(prefix, 0) == 0) {
                found.push_back(entry);
            }
        }
        return found;
    }

protected:
    void OnCreate() override { Write("Create"); }
    void OnEnable() override { Write("Enable"); }
    void OnInject(const engine::Container&) override { Write("Inject"); }
    void OnStart() override {
        ++starts;
        Write("Start");
    }
    void OnUpdate() override {
        ++updates;
        Write("Update");
    }
    void OnLateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Write("Disable"); }
    void OnDestroy() override { Write("Destroy"); }

    void Write(const char* step) { _journal.push_back(_name + "." + step); }

private:
    Journal& _journal;
    std::string _name;
};

}  // namespace test_core

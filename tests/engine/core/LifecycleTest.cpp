/*
 * Checks the order in which the engine calls component steps, and what becomes of objects that are
 * switched off, destroyed or carried over a scene load. Recorders write their steps into the
 * fixture's journal and a test compares it with the exact list it expects. Frames pass only when a
 * test calls Step or loads a scene through the fixture, so what shows up without either happened
 * inside the call itself. Tests clear the journal where one phase must be compared alone. The two
 * tests at the end make their own engine to check service lookup and the one-engine rule.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/IInstaller.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace test_core {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Service : public engine::Component {};

class Installer : public engine::Component, public engine::IInstaller {
public:
    // Must be set before the bindings are installed, since InstallBindings hands on whatever
    // pointer is here; an earlier call would bind null.
    Service* service = nullptr;
    void InstallBindings(engine::Container& container) override { container.Bind<Service>(service); }
};

// Reads the injected service in its start step, as the game's consumers do.
class Consumer : public Recorder {
public:
    using Recorder::Recorder;
    engine::Ref<Service> service;
    // A snapshot taken inside OnStart. Looking at the reference after the frame would not tell
    // whether it was filled before the start step or later.
    bool serviceAtStart = false;

protected:
    // Both overrides end by calling the Recorder version; without that the journal would lack
    // a.Inject and a.Start.
    void OnInject(const engine::Container& container) override {
        service = container.Resolve<Service>();
        Recorder::OnInject(container);
    }
    void OnStart() override {
        serviceAtStart = static_cast<bool>(service);
        Recorder::OnStart();
    }
};

class LifecycleTest : public test_support::EngineFixture {
protected:
    Journal journal;
};

// A loaded scene starts in the frame it loads, so its first picture is the scene set up, not its bare
// build; its first update comes in the next frame.
TEST_F(LifecycleTest, SceneBuildCreatesAllThenInjectsThenStartsBeforeItIsDrawnAndUpdatesNextFrame) {
    // The consumer is created before the installer and the service it needs. It can resolve the
    // service only if bindings are installed once the scene is built, so injecting object by
    // object would fail this test.
    Consumer* consumer = nullptr;
    Recorder* late = nullptr;
    LoadScene("Main", [&](engine::Scene& scene) {
        consumer = scene.CreateGameObject("a")->AddComponent<Consumer>(journal, "a");
        auto* installerObject = scene.CreateGameObject("installer");
        auto* installer = installerObject->AddComponent<Installer>();
        installer->service = installerObject->AddComponent<Service>();
        late = scene.CreateGameObject("b")->AddComponent<Recorder>(journal, "b");
    });
    // The load ran at the end of the first frame: built, injected and started, nothing updated yet.
    EXPECT_THAT(journal, ElementsAre("a.Create", "a.Enable", "b.Create", "b.Enable", "a.Inject", "b.Inject",
                                     "a.Start", "b.Start"));
    EXPECT_TRUE(consumer->serviceAtStart);

    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("a.Update", "b.Update"));

    Step(3);
    EXPECT_EQ(consumer->starts, 1);
    EXPECT_EQ(consumer->updates, 4);
    EXPECT_EQ(late->lateUpdates, 4);
}

// Fields a builder sets after AddComponent are in place when the creation step runs.
TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeCreationStep) {
    struct Configured : engine::Component {
        int value = 0;
        // Starts at -1 so that a creation step that did not run (-1) can be told from one that ran
        // before the builder set the field (0).
        int seenAtCreate = -1;
        void OnCreate() override { seenAtCreate = value; }
    };
    Configured* configured = nullptr;
    LoadScene("Main", [&](engine::Scene& scene) {
        configured = scene.CreateGameObject("c")->AddComponent<Configured>();
        configured->value = 7;
    });
    EXPECT_EQ(configured->seenAtCreate, 7);

    engine::Prefab prefab("p", [](engine::GameObject& root) { root.AddComponent<Configured>()->value = 3; });
    auto* instance = GetScene().Instantiate(prefab, glm::vec3(1.0f, 2.0f, 3.0f));
    // No Step lies between, so Instantiate itself runs the creation step, after the prefab's
    // builder has set the field.
    EXPECT_EQ(instance->GetComponent<Configured>()->seenAtCreate, 3);
    EXPECT_EQ(instance->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    struct Spawner : engine::Component {
        Journal* journal = nullptr;
        Recorder* spawned = nullptr;
        void OnUpdate() override {
            if (spawned == nullptr) {
                spawned = GetScene().CreateGameObject("child")->AddComponent<Recorder>(*journal, "s");
            }
        }
    };
    auto* spawner = GetScene().CreateGameObject("spawner")->AddComponent<Spawner>();
    spawner->journal = &journal;
    Step();
    ASSERT_NE(spawner->spawned, nullptr);
    // Creation and enabling happen in the frame of the spawn, but the start step waits for the
    // next one.
    EXPECT_THAT(journal, ElementsAre("s.Create", "s.Enable"));
    Step();
    EXPECT_THAT(journal, ElementsAre("s.Create", "s.Enable", "s.Start", "s.Update"));
}

TEST_F(LifecycleTest, DisablingAComponentAloneStopsOnlyItsSteps) {
    auto* object = GetScene().CreateGameObject("o");
    auto* first = object->AddComponent<Recorder>(journal, "x");
    auto* second = object->AddComponent<Recorder>(journal, "y");
    Step();
    first->SetEnabled(false);
    Step(2);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 3);
    EXPECT_FALSE(first->IsActiveAndEnabled());
    EXPECT_TRUE(object->ActiveInHierarchy());

    first->SetEnabled(true);
    Step();
    EXPECT_EQ(first->updates, 2);
    // Start is not repeated: switching the component back on brings Enable and Update, and the
    // count stays at 1.
    EXPECT_EQ(first->starts, 1);
    EXPECT_THAT(Recorder::Filter(journal, "x."), ElementsAre("x.Create", "x.Enable", "x.Start", "x.Update",
                                                             "x.Disable", "x.Enable", "x.Update"));
}

TEST_F(LifecycleTest, DeactivatingAParentDeactivatesItsChildren) {
    auto* parent = GetScene().CreateGameObject("parent");
    auto* child = GetScene().CreateGameObject("child", &parent->GetTransform());
    auto* hiddenChild = GetScene().CreateGameObject("hidden", &parent->GetTransform());
    parent->AddComponent<Recorder>(journal, "p");
    auto* childRecorder = child->AddComponent<Recorder>(journal, "c");
    hiddenChild->AddComponent<Recorder>(journal, "h");
    hiddenChild->SetActive(false);
    Step();
    journal.clear();

    parent->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("p.Disable", "c.Disable"));
    // The child's own flag is untouched; only its effective state, which takes in the parents too,
    // turns false. The kept flag is what brings the child back when the parent is switched on
    // again.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step();
    EXPECT_EQ(childRecorder->updates, 1);

    journal.clear();
    parent->SetActive(true);
    // The child switched off on its own stays off.
    EXPECT_THAT(journal, ElementsAre("p.Enable", "c.Enable"));
    EXPECT_FALSE(hiddenChild->ActiveInHierarchy());

    // Moving an active object under an inactive parent deactivates it too.
    journal.clear();
    child->GetTransform().SetParent(&hiddenChild->GetTransform());
    EXPECT_THAT(journal, ElementsAre("c.Disable"));
}

TEST_F(LifecycleTest, InactiveObjectStartsOnlyAfterItIsActivated) {
    Recorder* recorder = nullptr;
    engine::GameObject* window = nullptr;
    LoadScene("Main", [&](engine::Scene& scene) {
        window = scene.CreateGameObject("window");
        recorder = window->AddComponent<Recorder>(journal, "w");
        // Switched off inside the builder, before the creation steps run, so the list below has no
        // Enable at first. Creation and injection do not wait for an active object; enabling,
        // start and update do.
        window->SetActive(false);
    });
    Step(2);
    EXPECT_THAT(journal, ElementsAre("w.Create", "w.Inject"));
    window->SetActive(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("w.Create", "w.Inject", "w.Enable", "w.Start", "w.Update"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Destroyer : engine::Component {
        engine::GameObject* target = nullptr;
        bool aliveAfterCall = false;
        void OnUpdate() override {
            if (target != nullptr) {
                GetScene().Destroy(target);
                aliveAfterCall = target->IsAlive();
                target = nullptr;
            }
        }
    };
    auto* destroyer = GetScene().CreateGameObject("destroyer")->AddComponent<Destroyer>();
    auto* victim = GetScene().CreateGameObject("victim");
    auto* child = GetScene().CreateGameObject("child", &victim->GetTransform());
    auto* victimRecorder = victim->AddComponent<Recorder>(journal, "v");
    child->AddComponent<Recorder>(journal, "c");
    engine::Ref<Recorder> ref(victimRecorder);
    engine::Ref<engine::GameObject> childRef(child);
    Step();
    journal.clear();

    // The whole doomed tree is disabled before any of it is destroyed, parent before child in both
    // rounds, so the victim's Destroy step comes after the child's Disable.
    destroyer->target = victim;
    Step();
    EXPECT_TRUE(destroyer->aliveAfterCall);
    // The victim comes after the destroyer in creation order, yet takes no update once doomed.
    EXPECT_THAT(journal, ElementsAre("v.Disable", "c.Disable", "v.Destroy", "c.Destroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GetScene().Find("victim"), nullptr);
    EXPECT_EQ(GetScene().ObjectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObject) {
    auto* object = GetScene().CreateGameObject("o");
    auto* doomed = object->AddComponent<Recorder>(journal, "d");
    auto* kept = object->AddComponent<Recorder>(journal, "k");
    Step();
    GetScene().Destroy(doomed);
    engine::CapturingLogSink log;
    GetScene().Destroy(&object->GetTransform());  // refused: the Transform goes with its object
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Transform"), 1);
    Step();
    // The doomed recorder was added first and would be the one found here, so getting the other
    // shows that it has left the object.
    EXPECT_EQ(object->GetComponent<Recorder>(), kept);
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(kept->updates, 2);
    EXPECT_THAT(Recorder::Filter(journal, "d."),
                ElementsAre("d.Create", "d.Enable", "d.Start", "d.Update", "d.Disable", "d.Destroy"));
}

TEST_F(LifecycleTest, SceneReloadKeepsOnlyPersistentObjects) {
    int builds = 0;
    engine::Ref<engine::GameObject> kept;
    engine::Ref<engine::GameObject> keptChild;
    engine::Ref<engine::GameObject> dropped;
    engine::Ref<Service> service;
    LoadScene("Main", [&](engine::Scene& scene) {
        // The reload runs this same builder again, so the locals it captures by reference must
        // outlive both loads. The count keeps the second run from adding another "ads" object
        // beside the one that stayed. The second run also overwrites dropped, which is why
        // firstLevel holds a copy.
        ++builds;
        if (builds == 1) {
            auto* persistent = scene.CreateGameObject("ads");
            persistent->SetPersistent(true);
            kept = persistent;
            keptChild = scene.CreateGameObject("banner", &persistent->GetTransform());
        }
        auto* object = scene.CreateGameObject("level");
        dropped = object;
        auto* installer = object->AddComponent<Installer>();
        installer->service = object->AddComponent<Service>();
    });
    engine::Ref<engine::GameObject> firstLevel = dropped;
    service = engine.GetContainer().Resolve<Service>();
    ASSERT_TRUE(service);

    engine.GetSceneManager().LoadScene("Main");
    EXPECT_TRUE(firstLevel);  // the load waits for the end of the frame
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_FALSE(firstLevel);
    EXPECT_TRUE(dropped);
    // The single instance bound by the first load died with it; the reload bound its own.
    EXPECT_FALSE(service);
    EXPECT_TRUE(engine.GetContainer().Resolve<Service>());
    EXPECT_EQ(engine.GetSceneManager().ActiveSceneName(), "Main");
    // "ads" and "banner" from the first load plus "level" from the second make 3.
    EXPECT_EQ(GetScene().ObjectCount(), 3u);
}

TEST_F(LifecycleTest, LoadingAnUnknownSceneLogsAndKeepsTheScene) {
    engine::CapturingLogSink log;
    GetScene().CreateGameObject("o");
    engine.GetSceneManager().LoadScene("Nowhere");
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Nowhere"), 1);
    EXPECT_NE(GetScene().Find("o"), nullptr);
}

TEST_F(LifecycleTest, ResolveYieldsNoneWhenUnboundOrWhenTheInstanceDied) {
    auto& container = engine.GetContainer();
    EXPECT_FALSE(container.Resolve<Service>());
    auto* object = GetScene().CreateGameObject("s");
    container.Bind<Service>(object->AddComponent<Service>());
    EXPECT_TRUE(container.Resolve<Service>());
    // Nothing removes the binding by hand; once the instance is destroyed, the container answers
    // as if the type were unbound.
    GetScene().Destroy(object);
    Step();
    EXPECT_FALSE(container.Resolve<Service>());
}

TEST_F(LifecycleTest, AThrowingStepIsLoggedAndTheFrameGoesOn) {
    struct Faulty : engine::Component {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    engine::CapturingLogSink log;
    GetScene().CreateGameObject("faulty")->AddComponent<Faulty>();
    auto* after = GetScene().CreateGameObject("after")->AddComponent<Recorder>(journal, "a");
    Step(2);
    EXPECT_EQ(after->updates, 2);
    // Two frames give two errors: a component that throws is not switched off but called again in
    // the next frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom"), 2);
}

TEST_F(LifecycleTest, LookupsFindActiveObjectsInCreationOrder) {
    auto* first = GetScene().CreateGameObject("first");
    auto* second = GetScene().CreateGameObject("second", &first->GetTransform());
    auto* a = first->AddComponent<Recorder>(journal, "a");
    auto* b = second->AddComponent<Recorder>(journal, "b");
    EXPECT_THAT(GetScene().FindObjectsOfType<Recorder>(), ElementsAre(a, b));
    EXPECT_THAT(first->GetComponentsInChildren<Recorder>(), ElementsAre(a, b));
    // The search begins at the object itself, so second finds its own recorder before its
    // parent's.
    EXPECT_EQ(second->GetComponentInParent<Recorder>(), b);
    second->SetActive(false);
    EXPECT_THAT(GetScene().FindObjectsOfType<Recorder>(), ElementsAre(a));
    EXPECT_THAT(GetScene().FindObjectsOfType<Recorder>(true), ElementsAre(a, b));
    EXPECT_EQ(GetScene().Find("second"), nullptr);
    // The scene's Find passes over inactive objects, while a Transform's Find still returns an
    // inactive child.
    EXPECT_EQ(first->GetTransform().Find("second"), &second->GetTransform());
    EXPECT_THAT(GetScene().FindObjectsOfType<Service>(), IsEmpty());
}

// The frame walks only the active components; switching components on and off in the middle of the
// walk keeps creation order: one switched on ahead runs in this pass, one switched off ahead does
// not, one switched on behind waits for the next frame, and leaving the walk skips nobody.
TEST_F(LifecycleTest, SwitchingComponentsDuringTheUpdatePassKeepsCreationOrder) {
    struct Toggler : Recorder {
        using Recorder::Recorder;
        std::function<void()> action;
        void OnUpdate() override {
            Recorder::OnUpdate();
            if (action) {
                // Taken out and cleared before it runs, so each action fires once. A moved-from
                // std::function is left in an unspecified state, hence the explicit null on the
                // next line.
                auto run = std::move(action);
                action = nullptr;
                run();
            }
        }
    };
    auto make = [&]<class T>(const char* name) {
        return GetScene().CreateGameObject(name)->AddComponent<T>(journal, name);
    };
    auto* a = make.operator()<Toggler>("a");
    auto* b = make.operator()<Recorder>("b");
    auto* c = make.operator()<Toggler>("c");
    auto* d = make.operator()<Recorder>("d");
    make.operator()<Recorder>("e");
    Step();
    b->SetEnabled(false);
    // Runs inside a's update, when both targets are still ahead: b joins this pass and updates, d
    // drops out of it.
    a->action = [&] {
        b->SetEnabled(true);
        d->GetGameObject().SetActive(false);
    };
    // By now a has had its update, so switching it off and on must not give it a second one in
    // this pass. Then c leaves in the middle of its own step, and e behind it must still run.
    c->action = [&] {
        a->SetEnabled(false);
        a->SetEnabled(true);
        c->SetEnabled(false);
    };
    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("a.Update", "b.Enable", "d.Disable", "b.Update", "c.Update", "a.Disable",
                                     "a.Enable", "c.Disable", "e.Update"));
    journal.clear();
    // Both actions are spent and c is still off, so this pass is a, b, d, e: d returns to its
    // place in creation order, not to the end.
    d->GetGameObject().SetActive(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("d.Enable", "a.Update", "b.Update", "d.Update", "e.Update"));

    // The first in the walk leaving, and taking another with it, leaves the rest of the walk whole.
    c->SetEnabled(true);
    // Here a is being updated and c is still ahead. Both leave together, so c gets no update, and
    // b, the next after a, must not be skipped.
    a->action = [&] {
        a->SetEnabled(false);
        c->SetEnabled(false);
    };
    journal.clear();
    Step();
    EXPECT_THAT(journal,
                ElementsAre("a.Update", "a.Disable", "c.Disable", "b.Update", "d.Update", "e.Update"));
}

// The dead are freed in batches, yet no lookup or count ever sees one.
TEST_F(LifecycleTest, DestroyedObjectsStayOutOfSightUntilFreed) {
    struct Counted : engine::Component {
        int* freed = nullptr;
        // Counts in the destructor, not in the Destroy step, because the test is about when the
        // object is really freed.
        ~Counted() override { ++*freed; }
    };
    int freed = 0;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(GetScene().CreateGameObject("o"));
        objects.back()->AddComponent<Counted>()->freed = &freed;
    }
    Step();
    // Destroys the oldest object, one a frame, and leaves the last alive. After round i there are
    // 39 - i left: 39 after round 0, 1 after round 38.
    for (int i = 0; i < 39; ++i) {
        GetScene().Destroy(objects[static_cast<size_t>(i)]);
        Step();
        const auto live = GetScene().FindObjectsOfType<Counted>(true);
        ASSERT_EQ(live.size(), static_cast<size_t>(39 - i));
        // The next oldest must now come first. Only live objects are read through the raw
        // pointers, as those up to i may already be freed.
        EXPECT_EQ(live.front(), objects[static_cast<size_t>(i) + 1]->GetComponent<Counted>());
        EXPECT_EQ(GetScene().ObjectCount(), static_cast<size_t>(39 - i));
        EXPECT_EQ(GetScene().ComponentCount(), static_cast<size_t>(39 - i));
    }
    EXPECT_GT(freed, 0);
    // No Step follows, so DestroyAll itself must free the last live object and the dead still
    // held, to reach exactly 40.
    GetScene().DestroyAll();
    EXPECT_EQ(freed, 40);
}

// Services are found by their type; adding one of a type already there replaces it.
TEST(EngineServices, AreFoundByTypeAndAReplacementTakesOver) {
    struct Clock {
        int id = 0;
    };
    struct Other {};
    engine::Engine engine;
    EXPECT_EQ(engine.GetService<Clock>(), nullptr);
    engine.AddService(std::make_unique<Other>());
    Clock& first = engine.AddService(std::make_unique<Clock>(Clock{1}));
    EXPECT_EQ(engine.GetService<Clock>(), &first);
    // From here on first refers to the replaced clock and is not read again; the id, 2 against 1,
    // tells which one a lookup returns.
    Clock& second = engine.AddService(std::make_unique<Clock>(Clock{2}));
    ASSERT_NE(engine.GetService<Clock>(), nullptr);
    EXPECT_EQ(engine.GetService<Clock>(), &second);
    EXPECT_EQ(engine.GetService<Clock>()->id, 2);
    EXPECT_NE(engine.GetService<Other>(), nullptr);
}

TEST(EngineLifetime, OnlyOneEngineLivesAtATime) {
    engine::Engine first;
    EXPECT_EQ(engine::Engine::Current(), &first);
    // The failed constructor must leave the current engine as it was, or Current would no longer
    // lead to the first one.
    EXPECT_THROW(engine::Engine second, std::logic_error);
    EXPECT_EQ(engine::Engine::Current(), &first);
}

}  // namespace
}  // namespace test_core

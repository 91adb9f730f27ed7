/*
 * Runs scenes without a display and checks object lookup, transforms, frame calls, destruction,
 * messages, timers, routines, templates and scene changes. A typical test builds objects in the
 * empty scene that the fixture loads, gives one a component that writes its calls to a shared log,
 * runs frames with step, then compares the log. Tests about scene changes register their own
 * scenes on a local harness instead. The log has to be declared before the harness, since members
 * and locals are destroyed in reverse order and components still write while being unloaded.
 */
#include "platform/headless.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Records the calls the engine makes, in order, into a shared log.
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* log) : _log(log) {}
    // Operations are stored under a name, which sendMessage and invoke later look up. The lambdas
    // capture this, so they may run only while the component lives. Nothing is logged here, so a
    // log starts with start.
    void awake() override {
        addOperation("ping", [this] { _log->push_back(gameObject().name() + ".ping"); });
        addTextOperation("say", [this](const std::string& t) { _log->push_back("say " + t); });
    }
    void start() override { _log->push_back(gameObject().name() + ".start"); }
    void update() override { _log->push_back(gameObject().name() + ".update"); }
    void lateUpdate() override { _log->push_back(gameObject().name() + ".late"); }
    void onDestroy() override { _log->push_back(gameObject().name() + ".destroy"); }
    void onTouchEnd() override { _log->push_back(gameObject().name() + ".touch"); }

private:
    // Not owned. onDestroy still writes through it, so the vector must outlive the component.
    std::vector<std::string>* _log;
};

struct SceneFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the harness: components log on unload
    TestHarness h;
    void SetUp() override {
        // The builder adds nothing, so a test sees just the objects it creates itself.
        h.registerScene("S", [](Scene&) {});
        h.load("S");
    }
    Scene& s() { return h.scene(); }
};

TEST_F(SceneFixture, FindsByNameAndTagSkippingInactiveObjects) {
    auto& a = s().createObject("a");
    auto& b = s().createObject("b", &a);
    // Same name as the child of a but a root of its own, so the result of find shows the search
    // order.
    auto& c = s().createObject("b");
    b.setTag("piece");
    c.setTag("piece");
    EXPECT_EQ(s().find("b"), &b);  // depth first: a's child before the later root
    EXPECT_EQ(s().findAllWithTag("piece").size(), 2u);
    // Turning off the parent hides b as well, although b's own flag was not touched.
    a.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(s().find("b"), &c);
    EXPECT_EQ(s().findIncludingInactive("b"), &b);
    EXPECT_EQ(s().findAllWithTag("piece"), std::vector<GameObject*>{&c});
    // An index past the last child gives null.
    EXPECT_EQ(a.child(5), nullptr);
    // Looking up a direct child still works while the parent is inactive, unlike the scene-wide
    // find.
    EXPECT_EQ(a.findChild("b"), &b);
}

TEST_F(SceneFixture, WorldTransformComposesParents) {
    auto& root = s().createObject("root");
    root.setLocalPosition({1, 0, 0});
    root.setLocalRotation(Quat::fromAxisAngle({0, 1, 0}, 90));
    root.setLocalScale({2, 2, 2});
    auto& kid = s().createObject("kid", &root);
    kid.setLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), a quarter turn about y
    // takes it to (0,0,-2), and adding the root's (1,0,0) gives (1,0,-2).
    Vec3 p = kid.position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.z, -2, 1e-5);
    // setPosition takes a world position, so it must be undone through the parent: (5,1,5) becomes
    // local (-2.5,0.5,2). Reading it back composes again, hence the wider tolerance.
    kid.setPosition({5, 1, 5});
    EXPECT_NEAR(kid.position().x, 5, 1e-4);
    EXPECT_NEAR(kid.position().y, 1, 1e-4);
    EXPECT_NEAR(kid.position().z, 5, 1e-4);
    // A half turn about z through the origin, as the board flip does.
    auto& flip = s().createObject("flip");
    flip.setLocalPosition({1, 2, 0});
    flip.rotateAround({0, 0, 0}, {0, 0, 1}, 180);
    EXPECT_NEAR(flip.position().x, -1, 1e-5);
    EXPECT_NEAR(flip.position().y, -2, 1e-5);
    // Reparenting refuses a cycle.
    root.setParent(&kid);
    // kid already hangs below root, so the call leaves root without a parent.
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(SceneFixture, FrameCallsRunInOrderAndStartOnce) {
    s().createObject("x").addComponent<Probe>(&log);
    h.step(2);
    // start comes just before the first update and is not repeated in the second frame; lateUpdate
    // follows update within each frame.
    std::vector<std::string> want{"x.start", "x.update", "x.late", "x.update", "x.late"};
    EXPECT_EQ(log, want);
}

TEST_F(SceneFixture, DisabledComponentsAndInactiveObjectsAreSkipped) {
    auto& o = s().createObject("x");
    auto& p = o.addComponent<Probe>(&log);
    // Disabled before its first frame, so start is held back along with the updates.
    p.setEnabled(false);
    h.step();
    EXPECT_TRUE(log.empty());
    p.setEnabled(true);
    // Now the other switch: the component is enabled but its object is inactive, which also blocks
    // the calls.
    o.setActive(false);
    h.step();
    EXPECT_TRUE(log.empty());
    o.setActive(true);
    h.step();
    // The postponed start was not lost: it is the first call once both switches are on.
    EXPECT_EQ(log.front(), "x.start");
}

TEST_F(SceneFixture, DeferredDestroyWaitsForFrameEndAndPointersStayValid) {
    auto& o   = s().createObject("x");
    auto& kid = s().createObject("kid", &o);
    o.addComponent<Probe>(&log);
    s().destroy(&o);
    // destroy only marks the object for the end of the frame, so until then it is still found.
    EXPECT_EQ(s().find("x"), &o);
    h.step();
    // These references are read after the destruction, so the scene has to keep the memory of
    // destroyed objects. The child goes with its parent.
    EXPECT_TRUE(o.destroyed());
    EXPECT_TRUE(kid.destroyed());
    EXPECT_EQ(s().find("x"), nullptr);
    EXPECT_EQ(log.back(), "x.destroy");
    s().destroy(&o);  // a second destroy of a stale pointer is harmless
    h.step();
}

TEST_F(SceneFixture, DestroyNowStopsCallsAtOnce) {
    auto& o = s().createObject("x");
    o.addComponent<Probe>(&log);
    h.step();
    // Drops the calls of the first frame, leaving the log to show what destruction adds.
    log.clear();
    s().destroyNow(&o);
    EXPECT_EQ(s().find("x"), nullptr);
    h.step();
    // The exact comparison after one more frame proves that neither update nor lateUpdate ran
    // again.
    EXPECT_EQ(log, std::vector<std::string>{"x.destroy"});
}

TEST_F(SceneFixture, MessagesReachNamedObjectsOrAreDroppedAndRecorded) {
    s().createObject("Script2").addComponent<Probe>(&log);
    // No frame has run yet, so the operations registered in awake must be available as soon as the
    // component has been added.
    EXPECT_TRUE(s().sendMessage("Script2", "say", "e2-e4"));
    EXPECT_FALSE(s().sendMessage("Nobody", "say", "x"));
    EXPECT_FALSE(s().sendMessage("Script2", "unknownOperation", "x"));
    EXPECT_EQ(log, std::vector<std::string>{"say e2-e4"});
    auto& m = h.records().messages;
    // Failed sends are recorded too: three attempts give three entries, told apart by delivered.
    // The assertion stops the test before a short list is indexed.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_TRUE(m[0].delivered);
    EXPECT_EQ(m[0].argument, "e2-e4");
    EXPECT_FALSE(m[1].delivered);
}

TEST_F(SceneFixture, InvokeCallsNamedOperationAfterDelay) {
    auto& p = s().createObject("x").addComponent<Probe>(&log);
    h.step();
    log.clear();
    p.invoke("ping", 0.5f);
    // At 60 frames a second this is 27 frames, still short of the 0.5 s delay; the next 0.1 s
    // carries it to 0.55 s. Counting one entry is needed because update and lateUpdate log every
    // frame as well.
    h.stepSeconds(0.45f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "x.ping"), 0);
    h.stepSeconds(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "x.ping"), 1);
    p.invoke("ping", 0.1f);
    // Cancelled by name before any frame runs; the 0.5 s that follow would otherwise be ample for
    // the 0.1 s delay.
    p.cancelInvoke("ping");
    h.stepSeconds(0.5f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "x.ping"), 1);
}

TEST_F(SceneFixture, TimersAndRoutinesEndWithTheirComponent) {
    auto& o   = s().createObject("x");
    auto& p   = o.addComponent<Probe>(&log);
    int steps = 0;
    // A routine goes on while its function returns true. It holds a reference to a local, so it
    // must have ended before the test returns.
    p.startRoutine([&] { return ++steps < 100; });
    EXPECT_EQ(steps, 1);  // first step at once
    p.invoke("ping", 0.05f);
    // Two frames take about 0.033 s, so the routine gets two more steps while the 0.05 s timer is
    // still pending.
    h.step(2);
    EXPECT_EQ(steps, 3);
    s().destroyNow(&o);
    // Ten frames would pass the timer's due time, yet neither it nor the routine runs without its
    // component.
    h.step(10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "x.ping"), 0);
}

TEST_F(SceneFixture, RoutineRunsOncePerFrameUntilDone) {
    auto& p   = s().createObject("x").addComponent<Probe>(&log);
    int steps = 0;
    // Returns true at 1 and 2, then false at 3: one step at once and two in frames, so the last
    // three of the five frames do nothing.
    auto id   = p.startRoutine([&] { return ++steps < 3; });
    h.step(5);
    EXPECT_EQ(steps, 3);
    steps = 0;
    id    = p.startRoutine([&] { return ++steps < 100; });
    h.step();
    p.stopRoutine(id);
    h.step(3);
    // One step at once and one in the single frame before the stop.
    EXPECT_EQ(steps, 2);
}

TEST_F(SceneFixture, ComponentMayRemoveItselfDuringUpdate) {
    struct SelfRemover : Component {
        int updates = 0;
        void update() override {
            ++updates;
            // Removal happens while the engine is still inside this component's update, so it must
            // not free the component or upset the walk over the others.
            gameObject().removeComponent(this);
        }
    };
    auto& o = s().createObject("x");
    auto& r = o.addComponent<SelfRemover>();
    h.step(3);
    // r is read after its removal, which relies on the component staying in memory.
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(o.getComponent<SelfRemover>(), nullptr);
}

TEST_F(SceneFixture, TemplatesBuildFreshTrees) {
    // A template is a function that builds a tree under the given parent and returns its root.
    Prefab row = [](Scene& sc, GameObject* parent) -> GameObject& {
        auto& r = sc.createObject("row", parent);
        sc.createObject("white", &r);
        sc.createObject("black", &r);
        return r;
    };
    auto& logRoot = s().createObject("Log");
    // Every call runs the builder again, so the two rows share no objects.
    GameObject* a = s().instantiate(row, &logRoot);
    GameObject* b = s().instantiate(row, &logRoot);
    ASSERT_NE(a, b);
    EXPECT_EQ(logRoot.children().size(), 2u);
    EXPECT_EQ(b->child(1)->name(), "black");
    // A Prefab with no function in it builds nothing and gives null.
    EXPECT_EQ(s().instantiate(Prefab{}), nullptr);
}

TEST(EngineScenes, LoadInsideFrameHappensAtFrameEndAndUnknownIsIgnored) {
    std::vector<std::string> log;  // outlives the harness: components log on unload
    TestHarness h;
    h.registerScene("A", [&](Scene& s) {
        struct Loader : Component {
            // Asked from inside the component's own update. Switching at once would tear down the
            // scene that is calling, so the change waits for the end of the frame.
            void update() override { engine().loadScene("B"); }
        };
        s.createObject("a").addComponent<Loader>();
    });
    h.registerScene("B", [&](Scene& s) { s.createObject("b").addComponent<Probe>(&log); });
    h.load("A");
    // No scene has this name, so the request is dropped and A stays loaded.
    h.engine().loadScene("Nope");
    EXPECT_EQ(h.scene().name(), "A");
    h.step();
    EXPECT_EQ(h.scene().name(), "B");
    // B was built at the end of that frame, so its components get their first calls in the next
    // one.
    EXPECT_TRUE(log.empty());
    h.step();
    EXPECT_EQ(log.front(), "b.start");
    EXPECT_EQ(h.records().scenesLoaded, (std::vector<std::string>{"A", "B"}));
}

TEST(EngineScenes, TouchThatBeganOnColliderEndsWherever) {
    std::vector<std::string> log;  // outlives the harness: components log on unload
    TestHarness h;
    h.registerScene("T", [&](Scene& s) {
        auto& cam = s.createObject("cam");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        cam.setLocalPosition({0, 0, 10});
        auto& piece = s.createObject("piece");
        piece.addComponent<BoxCollider>();
        piece.addComponent<Probe>(&log);
    });
    h.load("T");
    h.step();
    log.clear();
    h.setPointer({640, 360});
    h.press();
    // This frame lets the engine see the press while the pointer is still over the piece; the
    // release then belongs to that collider wherever the pointer has gone.
    h.step();
    h.setPointer({10, 10});  // released far away
    h.release();
    h.step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "piece.touch"), 1);
    h.tap({10, 10});  // began off the collider
    EXPECT_EQ(std::count(log.begin(), log.end(), "piece.touch"), 1);
}

}  // namespace

namespace {

TEST(EngineScenes, LoadAskedWhileBuildingRunsAfterThatBuild) {
    TestHarness h;
    h.registerScene("Splash", [&](Scene& s) {
        s.createObject("logo");
        // The builder is still using s, so the new scene has to wait until this function returns.
        s.engine().loadScene("Menu_Free");
    });
    h.registerScene("Menu_Free", [](Scene& s) { s.createObject("menu"); });
    h.load("Splash");
    // No step is needed: load finishes Splash and then carries out the request before it returns.
    // Splash still counts as loaded.
    EXPECT_EQ(h.scene().name(), "Menu_Free");
    EXPECT_NE(h.find("menu"), nullptr);
    EXPECT_EQ(h.records().scenesLoaded, (std::vector<std::string>{"Splash", "Menu_Free"}));
}

}  // namespace

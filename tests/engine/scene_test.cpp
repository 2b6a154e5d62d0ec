/*
 * Drives the scene layer frame by frame and compares what comes out: call logs, transforms, pixels
 * and error texts. Recorder behaviours append their calls to one string of the fixture, so a
 * single comparison checks both which calls came and in what order. Taking the log empties it, and
 * each expectation therefore covers just the steps since the last one. Frame is what moves
 * updates, coroutines and delayed destruction on, while the plain coroutine test steps its
 * coroutine by hand.
 */
#include <glm/geometric.hpp>

#include "content/formats.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/platform/thread_pool.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_object.h"
#include "support/content_project.h"
#include "support/engine_test.h"

namespace engine {
namespace {

::testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
    // The tolerance is a distance over all three axes together, and it serves for degrees as well
    // as for positions.
    if (glm::distance(actual, expected) < 0.01f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual.x << ", " << actual.y << ", " << actual.z;
}

/// Writes every call that it gets into a shared log.
class Recorder : public Behaviour {
public:
    // Keeps a reference to the log, not a copy, so the string must outlive the recorder.
    Recorder(std::string& log, std::string name, int order = 0) : _log(log), _name(std::move(name)), _order(order) {}

    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }
    int GetUpdateOrder() const override { return _order; }

    // Notes a step before it waits, so the first number is logged as soon as the coroutine starts
    // and the others one frame apart.
    Coroutine Count(int steps) {
        for (int step = 1; step <= steps; ++step) {
            Note(std::to_string(step));
            co_await NextFrame{};
        }
    }

private:
    void Note(const std::string& what) { _log += _name + "." + what + " "; }

    std::string& _log;
    std::string _name;
    int _order;
};

class SceneTest : public ember::test::EngineTest {
protected:
    // Clears the scene while _log still exists, since the recorders that go here write their
    // "destroy" into it.
    void TearDown() override { Scene::Clear(); }

    Handle<Recorder> AddRecorder(const std::string& name, int order = 0) {
        return SceneObject::Create(name)->AddComponent<Recorder>(_log, name, order);
    }

    std::string TakeLog() { return std::exchange(_log, {}); }

    std::string _log;
};

TEST(Rotations, TurnAboutZThenXThenY) {
    const auto turn = [](Vec3 degrees, Vec3 point) { return EulerRotation(degrees) * point; };
    EXPECT_TRUE(Near(turn({0, 0, 90}, {1, 0, 0}), {0, 1, 0}));
    // Tells the order of the turns: Z takes (1, 0, 0) to (0, 1, 0), X takes that to (0, 0, 1), and
    // Y brings it back to (1, 0, 0).
    EXPECT_TRUE(Near(turn({90, 90, 90}, {1, 0, 0}), {1, 0, 0}));
    // Angles come back from 0 up to 360, so -30 returns as 330.
    EXPECT_TRUE(Near(EulerAngles(EulerRotation({20, -30, 140})), {20, 330, 140}));
    EXPECT_TRUE(Near(LookRotation({3, 0, 0}, {0, 1, 0}) * Vec3(0, 0, 1), {1, 0, 0}));
}

TEST_F(SceneTest, HandlesTestFalseOnceDestroyedAndResourcesEndWithTheirLastHandle) {
    const LiveCounts before = GetLiveCounts();
    const MeshHandle mesh = Mesh::Create();
    MaterialHandle material = Material::Create(Shader::Textured);
    material->mainTexture = Texture::Create(1, 1);

    // Destroy only marks the mesh: its handle still tests true until the frame ends, and then
    // equals null without having been assigned.
    Destroy(mesh);
    EXPECT_TRUE(mesh);
    Frame();
    EXPECT_EQ(mesh, nullptr);
    EXPECT_THROW(mesh->Clear(), std::logic_error);

    // This was the last handle to the material, and the material held the only one to its texture,
    // so both must go for the counts to match.
    material = nullptr;
    EXPECT_EQ(GetLiveCounts(), before);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldTransform) {
    const SceneObjectHandle parent = SceneObject::Create("parent");
    parent->SetLocalPosition({100, 0, 0});
    parent->SetLocalRotation(EulerRotation({0, 0, 90}));
    parent->SetLocalScale({2, 2, 1});
    const SceneObjectHandle child = SceneObject::Create("child");
    child->SetPosition({100, 20, 0});

    child->SetParent(parent);
    // The child lies (0, 20, 0) from the parent. Undoing the quarter turn gives (20, 0, 0), and
    // undoing the scale of 2 gives (10, 0, 0).
    EXPECT_TRUE(Near(child->GetLocalPosition(), {10, 0, 0}));
    // One unit along the child's own x axis is still one unit along the world's, so its rotation
    // and scale were made up for too.
    EXPECT_TRUE(Near(TransformPoint(child->GetWorldMatrix(), {1, 0, 0}), {101, 20, 0}));
    // The child is already below the parent, and the reverse link would close a loop.
    EXPECT_THROW(parent->SetParent(child), std::logic_error);

    EXPECT_EQ(SceneObject::Find("child"), child);
    parent->SetActive(false);
    EXPECT_FALSE(SceneObject::Find("child"));
    DestroyNow(parent);
    EXPECT_FALSE(child);
}

TEST_F(SceneTest, ScreenAndWorldPointsConvertBothWays) {
    // One world unit is one pixel here. The middle of the screen, (480, 270), shows world (0, 1),
    // and the third number is the distance from the camera.
    EXPECT_TRUE(Near(Camera::Main()->WorldToScreenPoint({-480, 1, 0}), {0, 270, 1000}));
    EXPECT_TRUE(Near(Camera::Main()->ScreenToWorldPoint({960, 540, 1000}), {480, 271, 0}));
}

TEST_F(SceneTest, AFrameRunsJobsThenUpdatesThenCoroutinesThenDestroys) {
    // Created first but updated last: Awake follows the order of creation, while Start and Update
    // follow the update order.
    const Handle<Recorder> last = AddRecorder("last", Behaviour::kUpdateLast);
    const Handle<Recorder> first = AddRecorder("first");
    EXPECT_EQ(TakeLog(), "last.awake first.awake ");

    Frame([&] { last->StartCoroutine(last->Count(5)); });
    EXPECT_EQ(TakeLog(), "last.1 first.start last.start first.update last.update ");

    ThreadPool::Shared().Post([&] { _log += "job "; });
    // The destroyed object still gets its update and its coroutine's second step in this frame,
    // because destruction comes at the end.
    Frame([&] { Destroy(last->GetSceneObject()); });
    EXPECT_EQ(TakeLog(), "job first.update last.update last.2 last.destroy ");

    first->SetEnabled(false);
    Frame();
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(SceneTest, ABehaviourOnAnInactiveObjectWakesWithIt) {
    const SceneObjectHandle object = SceneObject::Create();
    object->SetActive(false);
    object->AddComponent<Recorder>(_log, "late");
    Frame();
    EXPECT_EQ(TakeLog(), "");
    object->SetActive(true);
    Frame();
    EXPECT_EQ(TakeLog(), "late.awake late.start late.update ");
}

TEST_F(SceneTest, ABehaviourMayDestroyItsOwnObjectFromAnyCall) {
    class SelfDestructing : public Behaviour {
    public:
        // Asks again for the destruction that is already under way, which must neither recurse
        // without end nor fail.
        void OnDestroy() override { engine::DestroyNow(GetSceneObject()); }
        Coroutine Run() {
            co_await NextFrame{};
            // Destroys the behaviour from inside its own running coroutine. The body goes on until
            // the next co_await, so the behaviour's memory has to last that long, and after it the
            // coroutine must not resume.
            DestroyNow();
            SetName("still safe to touch");
            co_await NextFrame{};
            ADD_FAILURE() << "a destroyed behaviour's coroutine went on";
        }
    };
    const SceneObjectHandle object = SceneObject::Create();
    {
        // The inner scope drops this handle before the frames run, so the test itself does not
        // keep the behaviour alive.
        const auto behaviour = object->AddComponent<SelfDestructing>();
        behaviour->StartCoroutine(behaviour->Run());
    }
    Frames(3);
    EXPECT_FALSE(object);
}

// With 0 frames it throws in its very first step, before it has waited at all.
Coroutine FailAfter(int frames) {
    for (; frames > 0; --frames) {
        co_await NextFrame{};
    }
    throw std::runtime_error("the job failed");
}

Coroutine CountFailures(int& failures) {
    for (const int frames : {0, 2}) {
        try {
            Coroutine inner = FailAfter(frames);
            co_await inner;
        } catch (const std::runtime_error&) {
            ++failures;
        }
    }
    co_await FailAfter(1);
}

TEST(Coroutines, AwaitEachOtherAndPassFailuresUp) {
    int failures = 0;
    Coroutine outer = CountFailures(failures);
    // Step 1 catches the failure of FailAfter(0) and goes on into FailAfter(2), which waits. Step
    // 2 waits again. Step 3 catches the second failure and reaches the wait of FailAfter(1), whose
    // failure nothing catches in step 4.
    for (const int expected : {1, 1, 2}) {
        EXPECT_TRUE(outer.Step());
        EXPECT_EQ(failures, expected);
    }
    EXPECT_THROW(outer.Step(), std::runtime_error);
    EXPECT_FALSE(outer.Step());
}

TEST_F(SceneTest, APrefabBecomesObjectsWithSizesAndPrivateMaterials) {
    const Prefab prefab = Prefab::Parse(R"(
# A comment.
Panel at=100,0
  "title text" at=0,50 size=200,30
  group scale=2,2
    bar at=10,0 size=40,20 color=#ff0000 renderer=2
  hidden inactive size=960,540 renderer
)");
    const SceneObjectHandle root = prefab.Instantiate();
    EXPECT_EQ(root->GetName(), "Panel (copy)");
    EXPECT_EQ(root->GetHierarchy().size(), 4U);
    EXPECT_TRUE(
        Near(root->FindChild("title text")->GetComponent<MeshRenderer>()->mesh->GetBounds().size, {200, 30, 0}));

    const std::vector<MaterialHandle>& materials =
        SceneObject::Find("bar")->GetComponent<MeshRenderer>()->GetMaterials();
    // Half-transparent blue over the red first material gives (128, 0, 128). Only the second of
    // the two changes, so they cannot share one material.
    materials.at(1)->color = {0, 0, 1, 0.5f};
    Frame();
    // The bar lies at 100 + 2 x 10 = 120 from the middle of the screen, which is column 480 + 120
    // = 600.
    EXPECT_TRUE(ember::test::ColorNear(VirtualPixel(600, 270), {128, 0, 128}));
    // The group doubles 40 x 20 to 80 x 40. The inactive object would cover the whole screen if it
    // were drawn.
    EXPECT_EQ(CountPixelsOtherThan({0, 0, 0}, {0, 0, 960, 540}), 80 * 40);
}

TEST(Prefabs, FaultsAreRefusedWithTheirLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"# nothing", "prefabs/a.prefab:1: the prefab has no object"},
        {"a\nb", "prefabs/a.prefab:2: a prefab has a single root"},
        {"a\n\n b size=1", "prefabs/a.prefab:3: \"1\" has the wrong count"},
        {"a at=1,nan", "\"nan\" is not a number"},
        {"a colour=#ffffff", "no setting \"colour\""},
        {"a color=#ffff", "is not a colour"},
        {"\"a b", "never closed"},
        {"a\n b texture=lost", "prefabs/a.prefab:2: "},
    };
    for (const auto& [text, message] : cases) {
        const ember::test::ContentProject project;
        project.Write("prefabs/a.prefab", text);
        const std::vector<std::string> errors = project.Build(content::PlanPrefabs).errors;
        // Stops here on a wrong count, as errors[0] below needs an element.
        ASSERT_EQ(errors.size(), 1U) << text;
        EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
    }
}

TEST_F(SceneTest, ParticlesKeepToTheirMaximumFreezeWhenPausedAndDieOutWhenStopped) {
    const auto system = Prefab::Parse("sparks particles rate=600 max=25 area=100,100 life=0.5,0.5 vy=60,120")
                            .Instantiate()
                            ->GetComponent<ParticleSystem>();
    Frames(10);
    // At 60 frames a second, ten frames at this rate would give 100 particles, so the maximum is
    // what holds them at 25.
    EXPECT_EQ(system->GetParticleCount(), 25);
    EXPECT_GT(CountPixelsOtherThan({0, 0, 0}, {400, 170, 160, 160}), 25 * 20);
    const std::vector<Color32> playing = ScreenImage().pixels;

    system->Pause();
    Frames(60);
    // Compared inside EXPECT_TRUE, so that a failure does not print whole images.
    EXPECT_TRUE(ScreenImage().pixels == playing);

    system->Stop();
    // A life of 0.5 is 30 frames at 60 a second, and one more lets the youngest particle end.
    // Stopping must also lift the pause, or none would age.
    Frames(31);
    EXPECT_EQ(system->GetParticleCount(), 0);
}

}  // namespace
}  // namespace engine

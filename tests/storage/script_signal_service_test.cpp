/*
 * Checks that a second service component, put by hand on another scene object, is gone after a
 * frame together with that object, while the first instance stays the one in use.
 */
#include "storage/script_signal_service.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace ember {
namespace {

class SignalService : public test::EngineTest {
protected:
    static auto ServiceObjects() {
        const auto& roots = engine::SceneObject::GetRoots();
        // A handle in the root list may be empty, so it is tested before the name is read.
        return std::ranges::count_if(roots, [](const engine::SceneObjectHandle& object) {
            return object && object->GetName() == ScriptSignalService::kObjectName;
        });
    }
};

TEST_F(SignalService, IsMadeOnceAndASecondPutOnByHandTakesItsObjectAway) {
    EXPECT_FALSE(ScriptSignalService::Instance());
    ScriptSignalService& first = ScriptSignalService::GetInstance();
    EXPECT_EQ(&ScriptSignalService::GetInstance(), &first);
    EXPECT_EQ(ServiceObjects(), 1);
    EXPECT_FALSE(ScriptSignalFacade::IsMissing());

    const engine::SceneObjectHandle stray = engine::SceneObject::Create("By hand");
    stray->AddComponent<ScriptSignalService>();
    Frame();
    EXPECT_FALSE(stray) << "the second service's object is gone";
    EXPECT_EQ(ScriptSignalService::Instance().Get(), &first);
    // With the stray gone, a signal through the facade must still go through without throwing.
    ScriptSignalFacade::Signal(7);
}

}  // namespace
}  // namespace ember

/*
 * Drives a MiniGameController in a small scene and checks how it makes, tracks and lets go of mini
 * game copies. The fixture registers factories in place of real mini games; CreateMiniGame picks
 * one by index, and the copy it returns becomes the active one. Copies are children of the
 * controller, so the tests can count them by name.
 */
#include "retention/mini_game_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/retention/retention_fixture.h"

namespace {

using Retention::MiniGame;
using Retention::MiniGameController;

// Index 0 makes Darts and index 1 makes Stack; made counts the factory calls of both together.
class MiniGameControllerTest : public RetentionTest {
protected:
    void SetUp() override {
        Load([this](engine::Scene& scene) {
            controller =
                &scene.CreateGameObject("MiniGameController").AddComponent<MiniGameController>();
            // Two templates: each call makes a fresh object named after it.
            for (const char* name : {"Darts", "Stack"}) {
                // The name is captured by value because the loop variable is gone when a test
                // calls the factory. Capturing this lets the call count into the fixture.
                controller->miniGames.push_back(
                    [this, name](engine::Transform& parent) -> MiniGame& {
                        ++made;
                        // The parent is the transform the controller passes in, which is what puts
                        // the copy where CopiesUnderController looks.
                        engine::GameObject& copy =
                            parent.gameObject().scene().CreateGameObject(name, &parent);
                        return copy.AddComponent<MiniGame>();
                    });
            }
        });
    }

    // Looks at direct children only and compares names, so copies of one template are counted
    // together.
    int CopiesUnderController(const std::string& name) const {
        int count = 0;
        for (int i = 0; i < controller->transform().childCount(); ++i)
            if (controller->transform().GetChild(i)->gameObject().name() == name) ++count;
        return count;
    }

    MiniGameController* controller = nullptr;
    int made = 0;
};

TEST_F(MiniGameControllerTest, ASecondCopyLeavesTheFirstInTheSceneAndBecomesTheActiveOne) {
    controller->CreateMiniGame(0);
    MiniGame* first = controller->ActiveMiniGame();
    ASSERT_NE(first, nullptr);
    controller->CreateMiniGame(0);
    MiniGame* second = controller->ActiveMiniGame();
    ASSERT_NE(second, nullptr);
    // Runs a frame first, so that a removal put off until then would show in the checks below.
    runtime->Tick(0.02f);

    EXPECT_NE(first, second);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(CopiesUnderController("Darts"), 2);
    EXPECT_EQ(controller->ActiveMiniGame(), second);
    // The controller listens to both copies; the first keeps its listeners.
    for (MiniGame* copy : {first, second}) {
        EXPECT_EQ(copy->OnMiniGameStarted.ListenerCount(), 1u);
        EXPECT_EQ(copy->OnMiniGameCompleted.ListenerCount(), 1u);
        EXPECT_EQ(copy->OnMiniGameFailed.ListenerCount(), 1u);
    }
}

// Index 1 is created first, so the first address received must belong to a Stack object and the
// second to the Darts copy that is active at the end.
TEST_F(MiniGameControllerTest, ACreatedListenerReceivesTheFreshCopyUnderTheController) {
    std::vector<MiniGame*> received;
    controller->OnMiniGameCreated.Subscribe([&](MiniGame& copy) { received.push_back(&copy); });
    controller->CreateMiniGame(1);
    controller->CreateMiniGame(0);

    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0], received[1]);
    EXPECT_EQ(received[0]->gameObject().name(), "Stack");
    EXPECT_EQ(received[0]->transform().parent(), &controller->transform());
    // Raised before the copy became the active one: the listener saw the copy, not what was
    // active before it.
    EXPECT_EQ(received[1], controller->ActiveMiniGame());
}

TEST_F(MiniGameControllerTest, DestroyRemovesTheComponentAndKeepsTheObject) {
    controller->CreateMiniGame(0);
    engine::GameObject& object = controller->ActiveMiniGame()->gameObject();
    // Taken while the object surely exists. After the frame the id can be looked up without
    // touching the object, and that check is an ASSERT because the lines after it use the
    // reference, which would dangle if the object were gone.
    const engine::ObjectId id = object.Id();
    controller->DestroyMiniGame();
    runtime->Tick(0.02f);

    EXPECT_EQ(controller->ActiveMiniGame(), nullptr);
    ASSERT_NE(engine::Object::Resolve(id), nullptr) << "the copy's object stays in the scene";
    EXPECT_EQ(object.GetComponent<MiniGame>(), nullptr);
    EXPECT_EQ(CopiesUnderController("Darts"), 1);
}

// With two templates, 2 is the first index past the end. A refused index calls no factory, adds no
// child, leaves no active copy and logs a message that names it.
TEST_F(MiniGameControllerTest, AnIndexOutsideTheListMakesNothingAndSaysSo) {
    for (int index : {-1, 2, 99}) {
        controller->CreateMiniGame(index);
        EXPECT_EQ(controller->ActiveMiniGame(), nullptr) << index;
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(controller->transform().childCount(), 0);
    EXPECT_TRUE(Warned("mini game 99 does not exist"));
}

}  // namespace

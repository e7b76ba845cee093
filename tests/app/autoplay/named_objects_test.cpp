/*
 * Checks an index of object names against the world's own search. The first test takes one world
 * through a chain of changes and compares the answers after each; the second counts rebuilds to
 * show that the index is renewed when a name changes and otherwise reused. Both keep a single
 * index throughout, since a fresh one could not be out of date.
 */
#include "app/autoplay/named_objects.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

// The index answers as World::Find does after every kind of change to the names, each of which
// the player sees at its next think without a walk of its own.
TEST(NamedObjectsTest, AnswersAsTheWorldFindsAfterEveryChangeOfNames) {
    engine::World world;
    engine::GameObject& a = engine::GameObject::Create("a");
    engine::GameObject& b = engine::GameObject::Create("b");
    // A second "b", as a child of "a", makes that name found but not unique from the start.
    engine::GameObject::Create("b", &a.transform());
    world.RegisterScene("Level", [](engine::Scene& scene) { scene.CreateGameObject("level"); });
    NamedObjects names;

    struct Expect {
        std::string name;
        bool found;
        bool unique;
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        {"none", [] {}, {{"a", true, true}, {"b", true, false}, {"c", false, false}}},
        {"a rename", [&] { a.SetName("c"); }, {{"a", false, false}, {"c", true, true}}},
        {"a new object", [] { engine::GameObject::Create("a"); }, {{"a", true, true}}},
        {"an object freed",
         [&] {
             // Destroying and processing together free the first "b". Its namesake under the
             // renamed parent remains, so the name becomes unique.
             engine::Destroy(&b);
             world.ProcessDestroys();
         },
         {{"b", true, true}}},
        {"a scene loaded", [&] { world.LoadScene("Level"); }, {{"level", true, true}}},
        {"a scene unloaded", [&] { world.UnloadScene("Level"); }, {{"level", false, false}}},
    };
    // The order of the cases matters, as each builds on the world the last one left: "a" is gone
    // after the rename to "c" and found again once a new "a" is created.
    for (const Case& c : cases) {
        c.apply();
        for (const Expect& e : c.expect) {
            const NamedObjects::Entry entry = names.Find(&world, e.name);
            EXPECT_EQ(entry.object, world.Find(e.name)) << c.change << ": " << e.name;
            EXPECT_EQ(entry.object != nullptr, e.found) << c.change << ": " << e.name;
            // Uniqueness is compared only for names that exist.
            if (e.found) {
                EXPECT_EQ(entry.unique, e.unique) << c.change << ": " << e.name;
            }
        }
    }
    EXPECT_EQ(names.Find(nullptr, "a").object, nullptr) << "no world, nothing found";
}

TEST(NamedObjectsTest, LooksUpAgainOnlyWhenTheNamesChanged) {
    engine::World world;
    engine::GameObject& a = engine::GameObject::Create("a");
    NamedObjects names;
    names.Find(&world, "a");
    // The first lookup has built the index, so this count is the baseline for the comparisons
    // below.
    const int first = names.rebuilds();
    a.SetActive(false);
    a.transform().SetLocalPosition({1, 2, 3});
    a.SetName("a");
    names.Find(&world, "a");
    // A name that does not exist must be answered from the index as well, without a rebuild in
    // search of it.
    names.Find(&world, "missing");
    EXPECT_EQ(names.rebuilds(), first)
        << "neither activity, a move nor the same name changes names";
    a.SetName("z");
    EXPECT_EQ(names.Find(&world, "z").object, &a);
    EXPECT_EQ(names.rebuilds(), first + 1);
}

}  // namespace

// The broad phase keeps its grid from one pass to the next and files again only the boxes that
// changed. Whatever changed, its pairs and candidates must be those a brute-force test finds.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/broad_phase.h"

namespace engine::physics {
namespace {

struct Item {
    glm::vec3 lo;
    glm::vec3 hi;
    bool crowd = false;
    bool on = true;
};

using Pairs = std::set<std::pair<size_t, size_t>>;

class KeptGrid : public ::testing::Test {
protected:
    KeptGrid() {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> at(-12.0f, 12.0f);
        std::uniform_real_distribution<float> size(0.3f, 1.5f);
        for (int i = 0; i < 240; ++i) {
            const glm::vec3 lo(at(rng), at(rng), 0.0f);
            items.push_back({lo, lo + glm::vec3(size(rng), size(rng), 0.5f), i % 3 == 0});
        }
        // Fences the field, so that a box moved inside it keeps the grid's box.
        items.push_back({{-40.0f, -40.0f, -1.0f}, {-39.0f, -39.0f, 1.0f}});
        items.push_back({{39.0f, 39.0f, -1.0f}, {40.0f, 40.0f, 1.0f}});
    }

    // One pass: the items that are on, in `order`, each told its index of the pass before.
    void Pass() {
        broad.Clear();
        std::vector<uint32_t> now(items.size(), kNone);
        ids.clear();
        for (size_t id : order) {
            const Item& it = items[id];
            if (!it.on) continue;
            const uint32_t i = broad.Append(previous[id]);
            broad.hot(i) = Hot{it.lo, it.crowd ? kInfoCrowd : 0u, it.hi, 0};
            now[id] = i;
            ids.push_back(id);
        }
        broad.Build(0.0f);
        previous = now;
    }

    Pairs Found() const {
        Pairs found;
        broad.ForEachPair([&](uint32_t i, uint32_t j) {
            const auto [a, b] = std::minmax(ids[i], ids[j]);
            EXPECT_TRUE(found.insert({a, b}).second) << "pair " << a << "-" << b << " twice";
        });
        return found;
    }
    Pairs Expected() const {
        Pairs expected;
        for (size_t a = 0; a < items.size(); ++a)
            for (size_t b = a + 1; b < items.size(); ++b) {
                const Item &x = items[a], &y = items[b];
                if (!x.on || !y.on || (x.crowd && y.crowd)) continue;
                if (BoxesMeet(x.lo, x.hi, y.lo, y.hi)) expected.insert({a, b});
            }
        return expected;
    }
    std::set<size_t> Candidates(const glm::vec3& lo, const glm::vec3& hi) {
        std::set<size_t> got;
        broad.ForEachCandidate(lo, hi, [&](uint32_t i) { got.insert(ids[i]); });
        return got;
    }
    std::set<size_t> ExpectedCandidates(const glm::vec3& lo, const glm::vec3& hi) const {
        std::set<size_t> want;
        for (size_t id = 0; id < items.size(); ++id) {
            if (items[id].on && BoxesMeet(lo, hi, items[id].lo, items[id].hi)) want.insert(id);
        }
        return want;
    }
    void ExpectLikeBruteForce(const char* when) {
        EXPECT_EQ(Found(), Expected()) << when;
        for (size_t id : {size_t{0}, size_t{7}, size_t{100}}) {
            const glm::vec3 lo = items[id].lo - glm::vec3(1.0f), hi = items[id].hi + 1.0f;
            EXPECT_EQ(Candidates(lo, hi), ExpectedCandidates(lo, hi)) << when << " near " << id;
        }
    }

    std::vector<Item> items;
    std::vector<size_t> order;
    std::vector<uint32_t> previous;
    std::vector<size_t> ids;  // per proxy of the last pass, its item
    BroadPhase broad;
};

struct Change {
    const char* name;
    std::function<void(std::vector<Item>&, std::vector<size_t>&)> apply;
    glm::vec3 lookAt;  // a box around it must find exactly what is there now
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

const float kNan = std::numeric_limits<float>::quiet_NaN();

const Change kChanges[] = {
    {"MovedFar",
     [](auto& items, auto&) {
         items[4].lo = {2.0f, -2.0f, 0.0f};
         items[4].hi = {3.0f, -1.0f, 0.5f};
     },
     {2.5f, -1.5f, 0.2f}},
    {"MovedByAHair",
     [](auto& items, auto&) {
         items[5].lo.x = std::nextafter(items[5].lo.x, 100.0f);
         items[5].hi.x = std::nextafter(items[5].hi.x, 100.0f);
     },
     {0.0f, 0.0f, 0.0f}},
    {"GrownOverManyCells",
     [](auto& items, auto&) {
         items[6].lo = {-5.0f, -5.0f, 0.0f};
         items[6].hi = {5.0f, 5.0f, 0.5f};
     },
     {0.0f, 0.0f, 0.2f}},
    {"GrownTooBigForTheGrid",
     [](auto& items, auto&) {
         items[8].lo = {-35.0f, -35.0f, 0.0f};
         items[8].hi = {35.0f, 35.0f, 0.5f};
     },
     {10.0f, 10.0f, 0.2f}},
    {"ShrunkToAPoint", [](auto& items, auto&) { items[9].hi = items[9].lo; }, {0.0f, 0.0f, 0.0f}},
    {"TurnedOff", [](auto& items, auto&) { items[10].on = false; }, {0.0f, 0.0f, 0.0f}},
    {"TurnedOffAndAnotherTakesItsPlace",
     [](auto& items, auto& order) {
         // Removed from the middle: the last one moves into its place, as a live list does.
         items[11].on = false;
         std::swap(order[11], order.back());
     },
     {0.0f, 0.0f, 0.0f}},
    {"JoinsTheCrowd", [](auto& items, auto&) { items[13].crowd = true; }, {0.0f, 0.0f, 0.0f}},
    {"LeavesTheCrowd", [](auto& items, auto&) { items[12].crowd = false; }, {0.0f, 0.0f, 0.0f}},
    {"NotANumber",
     [](auto& items, auto&) { items[14].lo.x = items[14].hi.x = kNan; },
     {0.0f, 0.0f, 0.0f}},
    {"EveryoneRenumbered",
     [](auto&, auto& order) { std::reverse(order.begin(), order.end()); },
     {0.0f, 0.0f, 0.0f}},
    {"OutsideTheKeptBox",
     [](auto& items, auto&) {
         items[15].lo = {50.0f, 0.0f, 0.0f};
         items[15].hi = {51.0f, 1.0f, 0.5f};
     },
     {50.5f, 0.5f, 0.2f}},
};

class KeptGridChange : public KeptGrid, public ::testing::WithParamInterface<Change> {};

TEST_P(KeptGridChange, FindsWhatABruteForceTestFinds) {
    for (size_t id = 0; id < items.size(); ++id) order.push_back(id);
    previous.assign(items.size(), kNone);
    Pass();
    ExpectLikeBruteForce("first pass");
    // Nothing changed: everything is kept and nothing is lost.
    Pass();
    EXPECT_EQ(broad.refiledCount(), 0u);
    ExpectLikeBruteForce("unchanged pass");

    GetParam().apply(items, order);
    Pass();
    ExpectLikeBruteForce("changed pass");
    const glm::vec3 at = GetParam().lookAt;
    EXPECT_EQ(Candidates(at - 0.5f, at + 0.5f), ExpectedCandidates(at - 0.5f, at + 0.5f));
    Pass();
    ExpectLikeBruteForce("pass after the change");
}

TEST_F(KeptGrid, OnlyTheChangedBoxesAreFiledAgain) {
    for (size_t id = 0; id < items.size(); ++id) order.push_back(id);
    previous.assign(items.size(), kNone);
    Pass();
    EXPECT_EQ(broad.refiledCount(), broad.size());
    items[3].lo.y += 0.25f;
    items[3].hi.y += 0.25f;
    items[20].hi.x += 1.0f;
    Pass();
    EXPECT_EQ(broad.refiledCount(), 2u);
    ExpectLikeBruteForce("two changed");
}

TEST_F(KeptGrid, AHiddenProxyIsFiledAgainWhenItComesBack) {
    for (size_t id = 0; id < items.size(); ++id) order.push_back(id);
    previous.assign(items.size(), kNone);
    Pass();
    // Its collider left between passes: the grid must not keep its listing for whoever comes
    // back in its place with the same box.
    broad.Hide(previous[30]);
    EXPECT_TRUE(Candidates(items[30].lo, items[30].hi).count(30) == 0);
    Pass();
    EXPECT_EQ(broad.refiledCount(), 1u);
    ExpectLikeBruteForce("back after hiding");
}

TEST_F(KeptGrid, ABuildAgainWithoutAClearFilesEverything) {
    for (size_t id = 0; id < items.size(); ++id) order.push_back(id);
    previous.assign(items.size(), kNone);
    Pass();
    std::reverse(order.begin(), order.end());
    Pass();
    // The proxies were told their places of two builds ago: none of that may be trusted now.
    broad.Build(0.0f);
    EXPECT_EQ(broad.refiledCount(), broad.size());
    ExpectLikeBruteForce("built twice");
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptGridChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace engine::physics

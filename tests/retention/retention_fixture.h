/*
 * Puts in-memory preferences, a recording analytics service and a fake clock in place of the
 * engine's own around each test, then copies log warnings and two event channels into plain
 * vectors the test can read. The constructor installs the services before it builds the engine,
 * and the destructor unwinds in the opposite order: listeners, engine, log sink, clock, analytics.
 * A test builds its scene through Load, moves time with Forward and then inspects the recorders.
 */
#pragma once
// A bare scene for the menu's timed rewards: memory stores, a fixed fake clock, recorded
// analytics and warnings, and a recorder of what the bus pays at the screen centre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/event_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/events/event.h"
#include "engine/platform/analytics.h"
#include "engine/platform/clock.h"
#include "engine/platform/memory_stores.h"
#include "engine/runtime/engine.h"

struct Payment {
    Game::CurrencyType type;
    glm::vec2 at;
    int coins;
    float amount;
};

class RetentionTest : public ::testing::Test {
protected:
    RetentionTest() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        // Taken before the move hands ownership to the service. The pointer is good only until the
        // destructor replaces that service.
        analytics = recording.get();
        engine::SetAnalyticsService(std::move(recording));
        auto fake = std::make_unique<engine::FakeClock>(At({2026, 6, 1, 10, 0, 0, 0}));
        clock = fake.get();
        _previousClock = engine::SetClockService(std::move(fake));
        // The sink captures this fixture, so it has to be replaced before the vectors go away; the
        // destructor body does so while the members still live.
        _previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        runtime = std::make_unique<engine::Engine>();  // first: the bus is its world's
        _payments = Game::EventManager::GameCurrencyEarned.Subscribe(
            [this](Game::CurrencyType type, glm::vec2 at, int coins, float amount) {
                payments.push_back({type, at, coins, amount});
            });
        _reminders = Game::EventManager::LoginRewardWhen.Subscribe(
            [this](glm::vec3 when) { reminders.push_back(when); });
    }

    ~RetentionTest() override {
        // The bus belongs to the engine's world, so the listeners must leave before the engine is
        // reset.
        Game::EventManager::GameCurrencyEarned.Unsubscribe(_payments);
        Game::EventManager::LoginRewardWhen.Unsubscribe(_reminders);
        runtime.reset();
        engine::Log::SetSink(_previousSink);
        engine::SetClockService(std::move(_previousClock));
        engine::SetAnalyticsService(nullptr);
    }

    // The fields must form a real date and time, since the result is dereferenced directly.
    static engine::LocalDateTime At(engine::DateTimeFields fields) {
        return *engine::MakeLocalDateTime(fields);
    }

    // Loads a scene built by `build` and runs its first frame.
    template <typename F>
    void Load(F build) {
        // The closure holds its own copy of the callable, so a temporary will do, but whatever it
        // captured by reference must outlive the load.
        runtime->world().RegisterScene("Test", [build](engine::Scene& s) { build(s); });
        runtime->world().LoadScene("Test");
        runtime->Tick(0.02f);
    }

    void Forward(double seconds) {
        // Moves the clock only and runs no frame. Fractions below a microsecond are cut off: 1.5
        // seconds adds 1,500,000 microseconds.
        clock->Set(clock->Now() + std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::duration<double>(seconds)));
    }

    // Matches any part of a line, case included.
    bool Warned(const std::string& part) const {
        for (const std::string& line : warnings)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    engine::RecordingAnalytics* analytics = nullptr;
    engine::FakeClock* clock = nullptr;
    std::vector<std::string> warnings;
    std::vector<Payment> payments;
    std::vector<glm::vec3> reminders;
    std::unique_ptr<engine::Engine> runtime;

private:
    std::unique_ptr<engine::Clock> _previousClock;
    engine::Log::Sink _previousSink;
    engine::ListenerHandle _payments;
    engine::ListenerHandle _reminders;
};

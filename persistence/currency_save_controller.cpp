#include "persistence/currency_save_controller.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/game_settings.h"
#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"

float CurrencySaveController::DefaultAmount(CurrencyType currencyType) {
    return currencyType == CurrencyType::Gold ? 2.0f : 0.0f;
}

std::string CurrencySaveController::GetKey(CurrencyType currencyType) {
    switch (currencyType) {
        case CurrencyType::Gold:
            return Gold;
        case CurrencyType::Gem:
            return Diamond;
        case CurrencyType::Energy:
            return Energy;
    }
    return "";
}

float CurrencySaveController::GetCurrentAmount(CurrencyType currencyType) {
    // Read every frame by the battle's views and prices: kept until the key's next write.
    static std::array<Game::KeptStoredValue<float>, 3> kept = {
        Game::KeptStoredValue<float>(Gold), Game::KeptStoredValue<float>(Diamond),
        Game::KeptStoredValue<float>(Energy)};
    const auto index = static_cast<std::size_t>(currencyType);
    // An unknown currency has no key and no balance.
    if (index >= kept.size()) return 0.0f;
    // Any balance the wallet can reach is one play can hold, a debt included: finite and within
    // the money ceiling either way. Anything else (1e35, 1e300, no number at all) reads as the
    // default.
    return kept[index].Get([&] {
        const std::string key = GetKey(currencyType);
        const float most = std::nextafter(Game::kMoneyCeiling, 0.0f);
        return Game::StoredValueReader::ReadFloat(key, DefaultAmount(currencyType), -most, most);
    });
}

void CurrencySaveController::SetCurrencyAmount(CurrencyType currencyType, float amount) {
    const std::string key = GetKey(currencyType);
    // An unknown currency has no key; storing under "" would only leave junk in the save.
    if (key.empty()) {
        return;
    }
    engine::Prefs().SetFloat(key, amount);
    if (currencyType == CurrencyType::Gold) {
        Game::EventManager::OnGoldCurrencyUpdated(amount);
    }
}

bool CurrencySaveController::HasCurrencyAmount(CurrencyType currencyType, int amount) {
    return GetCurrentAmount(currencyType) - static_cast<float>(amount) >= 0.0f;
}

void CurrencySaveController::SpendCurrencyAmount(CurrencyType currencyType, int amount) {
    const std::string key = GetKey(currencyType);
    if (key.empty()) {
        return;
    }
    engine::Prefs().SetFloat(key, GetCurrentAmount(currencyType) - static_cast<float>(amount));
}

void CurrencySaveController::AddCurrencyAmount(CurrencyType currencyType, int amount) {
    const std::string key = GetKey(currencyType);
    if (key.empty()) {
        return;
    }
    engine::Prefs().SetFloat(key, GetCurrentAmount(currencyType) + static_cast<float>(amount));
}

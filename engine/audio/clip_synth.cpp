#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <deque>

namespace engine {

namespace {

struct Book {
    // A deque, so the names' views stay valid as recipes are added.
    std::deque<ClipRecipe> recipes;
    std::vector<std::string_view> names;
};

Book& TheBook() {
    static Book book;
    return book;
}

ClipRecipe* Find(std::string_view name) {
    auto& recipes = TheBook().recipes;
    const auto it = std::ranges::find(recipes, name, &ClipRecipe::name);
    return it == recipes.end() ? nullptr : &*it;
}

}  // namespace

void ClipSynth::Register(ClipRecipe recipe) {
    Book& book = TheBook();
    if (ClipRecipe* known = Find(recipe.name)) {
        *known = std::move(recipe);
        return;
    }
    book.recipes.push_back(std::move(recipe));
    book.names.push_back(book.recipes.back().name);
}

std::span<const std::string_view> ClipSynth::Names() { return TheBook().names; }

bool ClipSynth::IsLoop(std::string_view name) {
    const ClipRecipe* recipe = Find(name);
    return recipe != nullptr && recipe->loop;
}

bool ClipSynth::IsKnown(std::string_view name) { return Find(name) != nullptr; }

std::optional<AudioClip> ClipSynth::Make(std::string_view name) {
    const ClipRecipe* recipe = Find(name);
    if (recipe == nullptr) return std::nullopt;
    return AudioClip(std::string(name), 1, recipe->make());
}

size_t ClipSynth::FrameCount(std::string_view name) {
    const ClipRecipe* recipe = Find(name);
    return recipe == nullptr ? 0 : recipe->frames;
}

std::optional<AudioClip> ClipSynth::MakeLazy(std::string_view name) {
    const ClipRecipe* recipe = Find(name);
    if (recipe == nullptr) return std::nullopt;
    // The clip keeps its own copy of the recipe: a later replacement leaves it as it was made.
    return AudioClip::Lazy(recipe->name, 1, recipe->frames, recipe->make);
}

void ClipSynth::MakeAll(AudioClipBank& bank) {
    for (const std::string_view name : Names()) bank.Add(std::move(*Make(name)));
}

void ClipSynth::AddAllLazy(AudioClipBank& bank) {
    for (const std::string_view name : Names()) bank.Add(std::move(*MakeLazy(name)));
}

}  // namespace engine

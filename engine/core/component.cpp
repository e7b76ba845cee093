/*
 * Takes component memory from the size-class slabs and forwards lookups and enable changes to the
 * owning object and its world.
 */
#include "engine/core/component.h"

#include "engine/core/component_allocator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

void* Component::operator new(std::size_t size) { return ComponentAllocator::Allocate(size); }
void Component::operator delete(void* block, std::size_t size) {
    ComponentAllocator::Free(block, size);
}

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }

// Needs an attached component, as _gameObject is null before that; an unchanged value never
// reaches Refresh.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    _gameObject->scene().world().Refresh(*this);
}

}  // namespace engine

#pragma once

namespace engine {

class TypeRegistry;

// Registers the UI component types (canvas, rect transform, graphics, widgets, layout) and
// the listener methods templates may name on them.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine

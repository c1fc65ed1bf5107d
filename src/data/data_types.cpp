/*
 * Adds DataAPIController to the shared type registry as a component.
 */
#include "data/data_types.h"

#include "data/data_api_controller.h"
#include "engine/assets/type_registry.h"

void RegisterDataTypes() {
    engine::TypeRegistry::Instance().AddComponent<DataAPIController>();
}

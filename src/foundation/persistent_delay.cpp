/*
 * Searches the loaded scenes on each call and keeps no pointer between calls.
 */
#include "foundation/persistent_delay.h"

#include "engine/core/find.h"

IPersistentDelay* IPersistentDelay::Find() {
    return engine::FindObjectOfType<IPersistentDelay>();
}

#pragma once

// Registers the component types of the dialogs, the scene loader, the layout adapters and the
// sound manager, and the listener methods their templates name.
void RegisterFrameworkTypes();

#pragma once

// Registers the persistent-data component types so scenes and templates can name them.
void RegisterDataTypes();

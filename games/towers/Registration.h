#pragma once

/// Registers the tower conquest's components and data assets for scene files.
void RegisterTowersTypes();

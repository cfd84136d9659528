#pragma once

/// Registers the shell's components for scene files.
void RegisterShellTypes();

#pragma once

/// Registers the prototypes' components: StackShift and GenerateGround.
void RegisterPrototypesTypes();

#pragma once

// The one place the renderer takes the GLES 3.0 API from.
#include <GLES3/gl3.h>

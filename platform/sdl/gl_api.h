#pragma once

// The one place that pulls in OpenGL: core-profile prototypes resolved by the system's
// libGL (Mesa exports every core entry point), so no loader library is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

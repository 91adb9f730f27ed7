#pragma once

// The one place that pulls in OpenGL: libepoxy resolves the core-profile entry points of
// whatever context is current (desktop GL or GLES), so no prototypes are declared here.
#include <epoxy/gl.h>

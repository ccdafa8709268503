#pragma once

// The address of an OpenGL function for the render widget, or null when
// neither the current OpenGL context nor the OpenGL library provides it.
// The Linux implementation asks the current QOpenGLContext.
void* LookupGlFunction(const char* name);

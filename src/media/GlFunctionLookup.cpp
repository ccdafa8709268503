#include "GlFunctionLookup.h"

#include <QOpenGLContext>

#include <dlfcn.h>

void* LookupGlFunction(const char* name)
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        if (QFunctionPointer function = context->getProcAddress(name))
            return reinterpret_cast<void*>(function);
    }
    // Only set when Qt loaded the OpenGL library itself at run time.
    if (void* module = QOpenGLContext::openGLModuleHandle())
        return dlsym(module, name);
    return nullptr;
}

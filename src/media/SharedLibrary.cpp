/*
 * Loads a library at run time and looks up its symbols; RTLD_NOW makes unresolved functions fail
 * the open, not a later call.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

void SharedLibrary::Closer::operator()(void* handle) const
{
    dlclose(handle);
}

SharedLibrary::SharedLibrary(const char* file_name)
    : handle_(dlopen(file_name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!handle_)
        error_ = QString::fromLocal8Bit(dlerror());
}

void* SharedLibrary::Symbol(const char* name) const
{
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

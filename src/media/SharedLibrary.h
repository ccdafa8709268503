#pragma once

#include <QString>

#include <memory>

// A shared library opened with dlopen and closed with the object. Opened
// with RTLD_NODELETE: a library that started threads or registered exit
// handlers stays mapped after the close, so nothing of it is left pointing
// into unmapped code.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* file_name);

    bool IsLoaded() const { return handle_ != nullptr; }
    // dlerror's text of a failed open.
    QString Error() const { return error_; }
    // The address of a symbol, or null.
    void* Symbol(const char* name) const;

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> handle_;
    QString error_;
};

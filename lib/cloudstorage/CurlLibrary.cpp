// libcurl is opened on the first upload instead of being linked: it and the
// libraries it brings (a TLS stack, Kerberos, LDAP, SSH, ...) stay out of
// every start of the client. The calls of this library go through these
// definitions of the libcurl functions it uses, which forward to the opened
// library. curl_global_init only records its flags: the library is
// initialised with them when it is opened, once, before any other call.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

std::atomic<long> global_flags{CURL_GLOBAL_DEFAULT};

struct Curl {
    void* handle = nullptr;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_mime_init) mime_init = nullptr;
    decltype(&curl_mime_free) mime_free = nullptr;
    decltype(&curl_mime_addpart) mime_addpart = nullptr;
    decltype(&curl_mime_name) mime_name = nullptr;
    decltype(&curl_mime_filename) mime_filename = nullptr;
    decltype(&curl_mime_type) mime_type = nullptr;
    decltype(&curl_mime_data) mime_data = nullptr;
    decltype(&curl_version_info) version_info = nullptr;
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!*function)
        std::fprintf(stderr, "cloudstorage: libcurl lacks %s\n", name);
    return *function != nullptr;
}

Curl Open()
{
    Curl curl;
    // Kept mapped after use: libcurl's TLS stack registers exit handlers.
    void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        std::fprintf(stderr, "cloudstorage: libcurl cannot be loaded: %s\n", ::dlerror());
        return curl;
    }
#define VL_RESOLVE(name) Resolve(handle, "curl_" #name, &curl.name)
    const bool complete = VL_RESOLVE(global_init) && VL_RESOLVE(global_cleanup) && VL_RESOLVE(easy_init) &&
                          VL_RESOLVE(easy_setopt) && VL_RESOLVE(easy_perform) && VL_RESOLVE(easy_cleanup) &&
                          VL_RESOLVE(easy_getinfo) && VL_RESOLVE(easy_reset) && VL_RESOLVE(easy_strerror) &&
                          VL_RESOLVE(slist_append) && VL_RESOLVE(slist_free_all) && VL_RESOLVE(mime_init) &&
                          VL_RESOLVE(mime_free) && VL_RESOLVE(mime_addpart) && VL_RESOLVE(mime_name) &&
                          VL_RESOLVE(mime_filename) && VL_RESOLVE(mime_type) && VL_RESOLVE(mime_data) &&
                          VL_RESOLVE(version_info);
#undef VL_RESOLVE
    if (!complete || curl.global_init(global_flags.load()) != CURLE_OK)
        return Curl();
    curl.handle = handle;
    return curl;
}

std::atomic<bool> opened{false};

// The opened library; every function null when it cannot be used.
const Curl& Library()
{
    static const Curl curl = [] {
        Curl loaded = Open();
        opened = loaded.handle != nullptr;
        return loaded;
    }();
    return curl;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    global_flags = flags;
    return CURLE_OK;
}

void curl_global_cleanup(void)
{
    if (opened)
        Library().global_cleanup();
}

CURL* curl_easy_init(void)
{
    const Curl& curl = Library();
    return curl.handle ? curl.easy_init() : nullptr;
}

// Every option takes one argument, whose type the option's number range
// gives: a long, a pointer (objects, strings, lists, callbacks), a
// curl_off_t or a blob's pointer.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...)
{
    const Curl& curl = Library();
    if (!curl.handle)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = curl.easy_setopt(easy, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_OFF_T)
        code = curl.easy_setopt(easy, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_BLOB)
        code = curl.easy_setopt(easy, option, va_arg(arguments, curl_off_t));
    else
        code = curl.easy_setopt(easy, option, va_arg(arguments, void*));
    va_end(arguments);
    return code;
}

CURLcode curl_easy_perform(CURL* easy)
{
    const Curl& curl = Library();
    return curl.handle ? curl.easy_perform(easy) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* easy)
{
    const Curl& curl = Library();
    if (curl.handle)
        curl.easy_cleanup(easy);
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...)
{
    const Curl& curl = Library();
    if (!curl.handle)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    const CURLcode code = curl.easy_getinfo(easy, info, va_arg(arguments, void*));
    va_end(arguments);
    return code;
}

void curl_easy_reset(CURL* easy)
{
    const Curl& curl = Library();
    if (curl.handle)
        curl.easy_reset(easy);
}

const char* curl_easy_strerror(CURLcode code)
{
    const Curl& curl = Library();
    return curl.handle ? curl.easy_strerror(code) : "libcurl cannot be loaded";
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* data)
{
    const Curl& curl = Library();
    return curl.handle ? curl.slist_append(list, data) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list)
{
    const Curl& curl = Library();
    if (curl.handle)
        curl.slist_free_all(list);
}

curl_mime* curl_mime_init(CURL* easy)
{
    const Curl& curl = Library();
    return curl.handle ? curl.mime_init(easy) : nullptr;
}

void curl_mime_free(curl_mime* mime)
{
    const Curl& curl = Library();
    if (curl.handle)
        curl.mime_free(mime);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime)
{
    const Curl& curl = Library();
    return curl.handle ? curl.mime_addpart(mime) : nullptr;
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name)
{
    const Curl& curl = Library();
    return curl.handle ? curl.mime_name(part, name) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filename(curl_mimepart* part, const char* filename)
{
    const Curl& curl = Library();
    return curl.handle ? curl.mime_filename(part, filename) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart* part, const char* mimetype)
{
    const Curl& curl = Library();
    return curl.handle ? curl.mime_type(part, mimetype) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t datasize)
{
    const Curl& curl = Library();
    return curl.handle ? curl.mime_data(part, data, datasize) : CURLE_FAILED_INIT;
}

curl_version_info_data* curl_version_info(CURLversion version)
{
    const Curl& curl = Library();
    return curl.handle ? curl.version_info(version) : nullptr;
}

}  // extern "C"

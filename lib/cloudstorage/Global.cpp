/*
 * Forwards global set-up and clean-up to libcurl, taking flags of -1 as CURL_GLOBAL_ALL, and
 * writes printf-style messages to stderr, each ended by a newline and flushed.
 */
#include "CloudStorage.h"

#include <curl/curl.h>

#include <cstdarg>
#include <cstdio>

extern "C" void Qiniu_Global_Init(long flags)
{
    curl_global_init(flags == -1 ? CURL_GLOBAL_ALL : flags);
}

extern "C" void Qiniu_Global_Cleanup(void)
{
    curl_global_cleanup();
}

extern "C" void Qiniu_Stderr_Info(const char* format, ...)
{
    if (!format)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

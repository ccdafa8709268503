#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace cloudstorage {

// Owners of libcurl's handles, each released by its own clean-up call.
struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlHeadersDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlMimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlHeaders = std::unique_ptr<curl_slist, CurlHeadersDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlMimeDeleter>;

// Appends one "Name: value" line; the list keeps its old lines when libcurl
// runs out of memory. Returns false then.
inline bool AppendHeader(CurlHeaders& headers, const std::string& line)
{
    curl_slist* head = curl_slist_append(headers.get(), line.c_str());
    if (!head)
        return false;
    headers.release();
    headers.reset(head);
    return true;
}

}  // namespace cloudstorage

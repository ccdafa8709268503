#pragma once

#include <string>

namespace cloudstorage {

// Fields of the upload host's JSON answers. A field that is missing or of
// another type reads as empty (or false).

// The "error" text of a failed call.
std::string ReadErrorText(const std::string& answer);

// "hash" and "key" of a stored object.
bool ReadStored(const std::string& answer, std::string& hash, std::string& key);

// A chunk's answer: "ctx", "checksum", "crc32" and "offset"; false unless ctx
// (of URL-safe characters only: it goes into the next path), crc32 and offset
// are all there.
struct ChunkAnswer {
    std::string ctx;
    std::string checksum;
    unsigned long crc32 = 0;
    long long offset = -1;
};
bool ReadChunk(const std::string& answer, ChunkAnswer& chunk);

}  // namespace cloudstorage

#pragma once

#include <cstdint>
#include <string>

namespace cloudstorage {

// A local file opened for an upload. While it is open it holds a read lock,
// so no program can take a write lock on it halfway through; a file already
// locked for writing by another program is refused.
class LocalFile {
public:
    LocalFile() = default;
    ~LocalFile();
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    // 0 when open, else Qiniu_Code_File_In_Use or Qiniu_Code_Local_File with
    // the cause in `message`.
    int Open(const char* path, std::string& message);

    int64_t Size() const { return size_; }

    // Exactly `length` bytes from `offset`, else false.
    bool ReadAt(int64_t offset, size_t length, std::string& out) const;

private:
    int fd_ = -1;
    int64_t size_ = 0;
};

}  // namespace cloudstorage

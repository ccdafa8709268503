#include "CrashCodeMappings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Far more than the client maps, its web engine included.
const int kMaxMappings = 1024;
// A line longer than this (its path) is cut.
const size_t kMaxLine = 1024;

// Static, not on the signal stack; the handler runs once.
CrashCodeMapping mappings[kMaxMappings];
int mapping_count = 0;
// The last mapping at file offset 0: where its file begins, for the code
// mapped from the same file right after it.
uintptr_t file_start = 0;
char file_start_path[sizeof(CrashCodeMapping::path)] = {};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads hexadecimal digits at `at`; null when there are none.
const char* ReadHex(const char* at, const char* end, uintptr_t* value)
{
    const char* begin = at;
    *value = 0;
    for (int digit; at < end && (digit = HexDigit(*at)) >= 0; ++at)
        *value = (*value << 4) | uintptr_t(digit);
    return at > begin ? at : nullptr;
}

// Past the next `fields` blank-separated fields and the blanks after them.
const char* SkipFields(const char* at, const char* end, int fields)
{
    for (int i = 0; i < fields; ++i) {
        while (at < end && *at != ' ')
            ++at;
        while (at < end && *at == ' ')
            ++at;
    }
    return at;
}

void CopyPath(char* to, const char* from, size_t size)
{
    const size_t length = size < sizeof(CrashCodeMapping::path) ? size : sizeof(CrashCodeMapping::path) - 1;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// "start-end perms offset dev inode path"
void TakeLine(const char* line, size_t size)
{
    const char* end = line + size;
    uintptr_t start = 0;
    uintptr_t stop = 0;
    uintptr_t offset = 0;
    const char* at = ReadHex(line, end, &start);
    if (!at || at == end || *at != '-' || !(at = ReadHex(at + 1, end, &stop)))
        return;
    at = SkipFields(at, end, 1);
    if (end - at < 4)
        return;
    const bool executable = at[2] == 'x';
    at = SkipFields(at, end, 1);
    if (!(at = ReadHex(at, end, &offset)))
        return;
    const char* path = SkipFields(at, end, 3);
    if (path == end)
        return;  // anonymous memory
    CrashCodeMapping entry;
    CopyPath(entry.path, path, size_t(end - path));
    if (offset == 0) {
        file_start = start;
        std::memcpy(file_start_path, entry.path, sizeof(file_start_path));
    }
    if (!executable || mapping_count == kMaxMappings)
        return;
    entry.start = start;
    entry.end = stop;
    entry.file_offset = offset;
    entry.module_base = std::strcmp(entry.path, file_start_path) == 0 ? file_start : 0;
    mappings[mapping_count++] = entry;
}

}  // namespace

bool ReadCrashCodeMappings()
{
    mapping_count = 0;
    file_start = 0;
    file_start_path[0] = '\0';
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    static char line[kMaxLine];
    size_t used = 0;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n') {
                TakeLine(line, used);
                used = 0;
            } else if (used < sizeof(line)) {
                line[used++] = chunk[i];
            }
        }
    }
    if (used > 0)
        TakeLine(line, used);
    close(fd);
    return true;
}

const CrashCodeMapping* FindCrashCodeMapping(uintptr_t address)
{
    for (int i = 0; i < mapping_count; ++i) {
        if (address >= mappings[i].start && address < mappings[i].end)
            return &mappings[i];
    }
    return nullptr;
}

void WriteCrashFrame(CrashTextWriter& out, uintptr_t address)
{
    out.Hex(address);
    const CrashCodeMapping* mapping = FindCrashCodeMapping(address);
    if (!mapping) {
        out.Text(" ?");
        return;
    }
    out.Text(" ").Text(mapping->path).Text(" +").Hex(address - mapping->start + mapping->file_offset);
}

void WriteCrashCodeMappings(CrashTextWriter& out)
{
    out.Text("modules:\n");
    for (int i = 0; i < mapping_count; ++i) {
        const CrashCodeMapping& mapping = mappings[i];
        out.Hex(mapping.module_base).Text(" ").Hex(mapping.start).Text("-").Hex(mapping.end);
        out.Text(" ").Text(mapping.path).Text("\n");
    }
}

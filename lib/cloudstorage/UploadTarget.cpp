/*
 * Holds the process-wide upload settings behind one mutex and, apart from them, each thread's
 * choice of zone and HTTPS. CurrentTarget joins both into a copy that an upload uses without the
 * lock. The zone must therefore be chosen on the thread that uploads; a thread that chose none
 * gets Huadong over HTTPS.
 */
#include "UploadTarget.h"

#include <curl/curl.h>

#include <array>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace cloudstorage {
namespace {

// Debian's bundle, for a libcurl that was built without a default one.
const char kFallbackSystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";

struct Settings {
    std::mutex mutex;
    std::array<std::string, 3> hosts;
    // Replaced as a whole and not altered once set, so a running upload keeps the bundle it
    // started with.
    std::shared_ptr<const std::string> trust;  // null until first needed
    long stall_seconds = kDefaultStallSeconds;
};

Settings& settings()
{
    // Built on first use, which the language makes safe across threads and independent of the
    // order of static initialisers.
    static Settings instance;
    return instance;
}

struct ThreadZone {
    Qiniu_Zone zone = Qiniu_Zone_Huadong;
    bool https = true;
};

thread_local ThreadZone thread_zone;

bool ReadFile(const char* path, std::string& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    // An empty file sets the fail bit on `content`, not on `file`, so it counts as read and gives
    // an empty string.
    content << file.rdbuf();
    if (file.bad())
        return false;
    out = content.str();
    return true;
}

const char* SystemBundlePath()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && info->cainfo && *info->cainfo ? info->cainfo : kFallbackSystemBundle;
}

// The bundles one after the other; PEM readers take the concatenation.
bool BuildTrust(const char* system_bundle, const char* extra_file, std::string& bundle)
{
    bool complete = true;
    std::string part;
    if (ReadFile(system_bundle ? system_bundle : SystemBundlePath(), part))
        bundle = part;
    else
        complete = false;
    if (extra_file && *extra_file) {
        if (ReadFile(extra_file, part)) {
            // Without this newline, the last line of one bundle and the first of the next would
            // run together and spoil both PEM markers.
            if (!bundle.empty() && bundle.back() != '\n')
                bundle += '\n';
            bundle += part;
        } else {
            complete = false;
        }
    }
    return complete;
}

std::string WithoutTrailingSlash(std::string host)
{
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host;
}

}  // namespace

UploadTarget CurrentTarget()
{
    UploadTarget target;
    target.zone = thread_zone.zone;
    target.https = thread_zone.https;
    Settings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The default bundle is read at the first need, under the lock, so threads that start together
    // do not each read it.
    if (!s.trust) {
        auto bundle = std::make_shared<std::string>();
        BuildTrust(nullptr, nullptr, *bundle);
        s.trust = std::move(bundle);
    }
    target.host = s.hosts[target.zone];
    target.trust = s.trust;
    target.stall_seconds = s.stall_seconds;
    return target;
}

void UseZone(Qiniu_Zone zone, bool https)
{
    thread_zone.zone = zone;
    thread_zone.https = https;
}

}  // namespace cloudstorage

using cloudstorage::settings;

extern "C" void Qiniu_Set_Zone_Host(Qiniu_Zone zone, const char* upload_host)
{
    // The zone indexes the host array, so a value outside its range is ignored. A null host
    // empties the entry, and CheckTarget then refuses uploads to that zone.
    if (zone < Qiniu_Zone_Huadong || zone > Qiniu_Zone_Huanan)
        return;
    auto& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.hosts[zone] = cloudstorage::WithoutTrailingSlash(upload_host ? upload_host : "");
}

extern "C" void Qiniu_Set_Stall_Timeout(long seconds)
{
    auto& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Zero or a negative value brings the default back.
    s.stall_seconds = seconds > 0 ? seconds : cloudstorage::kDefaultStallSeconds;
}

extern "C" int Qiniu_Set_Trusted_CAs(const char* system_bundle, const char* extra_file)
{
    // The files are read before the lock is taken, so other threads do not wait for the disk. -1
    // reports that a bundle could not be read; whatever was read is in force all the same.
    auto bundle = std::make_shared<std::string>();
    const bool complete = cloudstorage::BuildTrust(system_bundle, extra_file, *bundle);
    auto& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.trust = std::move(bundle);
    return complete ? 0 : -1;
}

// With 0, CheckTarget refuses this thread's uploads until a zone is chosen again with HTTPS; the
// same holds for the other zones.
extern "C" void Qiniu_Use_Zone_Huadong(int use_https)
{
    cloudstorage::UseZone(Qiniu_Zone_Huadong, use_https != 0);
}

extern "C" void Qiniu_Use_Zone_Huabei(int use_https)
{
    cloudstorage::UseZone(Qiniu_Zone_Huabei, use_https != 0);
}

extern "C" void Qiniu_Use_Zone_Huanan(int use_https)
{
    cloudstorage::UseZone(Qiniu_Zone_Huanan, use_https != 0);
}

extern "C" Qiniu_Zone Qiniu_Current_Zone(void)
{
    return cloudstorage::thread_zone.zone;
}

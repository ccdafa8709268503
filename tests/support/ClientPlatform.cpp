#include "ClientPlatform.h"

#include "common/ServerSettings.h"

namespace vltest {

std::unique_ptr<FakePlatform> StartClientPlatform(const FakePlatform::Options& options)
{
    auto platform = std::make_unique<FakePlatform>(options);
    if (!platform->Start()) {
        qWarning("the local platform did not start");
        return nullptr;
    }
    ServerSettings::Reload();
    if (!ServerSettings::instance().InstallCaCertificates()) {
        qWarning("the CA of the local platform cannot be read");
        return nullptr;
    }
    return platform;
}

std::unique_ptr<FakePlatform> StartDemoClientPlatform()
{
    FakePlatform::Options options;
    options.demo = true;
    return StartClientPlatform(options);
}

}  // namespace vltest

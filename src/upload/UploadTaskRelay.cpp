/*
 * Hands out relays whose shared pointer calls deleteLater instead of delete, so the last release
 * may come from another thread while destruction waits for the relay's own event loop.
 */
#include "UploadTaskRelay.h"

std::atomic_int UploadTaskRelay::live_count_{0};

std::shared_ptr<UploadTaskRelay> UploadTaskRelay::Create()
{
    return std::shared_ptr<UploadTaskRelay>(new UploadTaskRelay,
                                            [](UploadTaskRelay* relay) { relay->deleteLater(); });
}

int UploadTaskRelay::LiveCount()
{
    return live_count_.load();
}

UploadTaskRelay::UploadTaskRelay()
{
    ++live_count_;
}

UploadTaskRelay::~UploadTaskRelay()
{
    --live_count_;
}

#pragma once

#include <atomic>
#include <memory>

// A flag of an upload card that its running upload task reads too. The task
// keeps a share of it, so reading it stays safe even after the card is gone.
class UploadFlag {
public:
    UploadFlag() : value_(std::make_shared<std::atomic_bool>(false)) {}
    UploadFlag(const UploadFlag&) = delete;
    UploadFlag& operator=(const UploadFlag&) = delete;

    UploadFlag& operator=(bool value)
    {
        value_->store(value);
        return *this;
    }
    operator bool() const { return value_->load(); }

    std::shared_ptr<const std::atomic_bool> Share() const { return value_; }

private:
    std::shared_ptr<std::atomic_bool> value_;
};

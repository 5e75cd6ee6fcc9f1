#pragma once

#include <objbase.h>
#include <wrl/client.h>

#include "windows/system.hpp"

namespace brisvane::platform {

using Microsoft::WRL::ComPtr;

/// Keeps the thread in a COM apartment. A thread that is in one of another kind stays there.
class ComApartment {
public:
    explicit ComApartment(COINIT kind) : entered_(SUCCEEDED(::CoInitializeEx(nullptr, kind))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (entered_) ::CoUninitialize();
    }

private:
    bool entered_;
};

}  // namespace brisvane::platform

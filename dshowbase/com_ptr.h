// A minimal owning COM interface pointer for the filter layer and its users.
#pragma once
#include <windows.h>

#include <unknwn.h>
#include <utility>

namespace dshowbase {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(T* raw) : ptr(raw) {
        if (ptr) ptr->AddRef();
    }  // NOLINT: adopts by copy
    ComPtr(const ComPtr& other) : ComPtr(other.ptr) {}
    ComPtr(ComPtr&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(ptr, other.ptr);
        return *this;
    }

    void Reset() {
        if (ptr) std::exchange(ptr, nullptr)->Release();
    }
    T* Get() const { return ptr; }
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    // For out parameters: releases the current pointer first.
    T** Put() {
        Reset();
        return &ptr;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    T* Detach() { return std::exchange(ptr, nullptr); }

    template <class U>
    HRESULT As(ComPtr<U>& out) const {
        return ptr ? ptr->QueryInterface(__uuidof(U), out.PutVoid()) : E_POINTER;
    }

private:
    T* ptr = nullptr;
};

}  // namespace dshowbase

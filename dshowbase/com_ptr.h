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
    ComPtr(T* raw) : ptr_(raw) {
        if (ptr_) ptr_->AddRef();
    }  // NOLINT: adopts by copy
    ComPtr(const ComPtr& other) : ComPtr(other.ptr_) {}
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    void Reset() {
        if (ptr_) std::exchange(ptr_, nullptr)->Release();
    }
    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // For out parameters: releases the current pointer first.
    T** Put() {
        Reset();
        return &ptr_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    T* Detach() { return std::exchange(ptr_, nullptr); }

    template <class U>
    HRESULT As(ComPtr<U>& out) const {
        return ptr_ ? ptr_->QueryInterface(__uuidof(U), out.PutVoid()) : E_POINTER;
    }

private:
    T* ptr_ = nullptr;
};

}  // namespace dshowbase

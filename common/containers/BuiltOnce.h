#pragma once
// An object made the first time it is asked for and kept for the process:
// null when it could not be made (out of memory, or its constructor threw).
#include <memory>

template <class T>
const T* pBuiltOnce() noexcept {
  static const std::unique_ptr<T> built = []() noexcept -> std::unique_ptr<T> {
    try {
      return std::make_unique<T>();
    } catch (...) {
      return nullptr;
    }
  }();
  return built.get();
}

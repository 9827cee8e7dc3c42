#pragma once
// Fixtures of the JSON tests.

namespace jsontest {

// Holds one reference of a JSON interface and releases it.
template <typename T>
struct Held {
  T* p;
  explicit Held(T* pointer) : p(pointer) {}
  ~Held() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

}  // namespace jsontest

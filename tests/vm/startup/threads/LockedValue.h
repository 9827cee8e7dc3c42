#pragma once
// A value one thread hands to another under a lock, read and written as a
// std::atomic is. The thread checker of the thread-check build does not
// model atomics: what the writer did before a hand-over through an atomic
// looks unordered to it, through a lock it does not.
#include <mutex>

template <class T>
class CLockedValue {
 public:
  explicit CLockedValue(T value) : m_value(value) {}
  CLockedValue(const CLockedValue&) = delete;
  CLockedValue& operator=(const CLockedValue&) = delete;

  T load() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_value;
  }
  CLockedValue& operator=(T value) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_value = value;
    return *this;
  }

 private:
  mutable std::mutex m_lock;
  T m_value;
};

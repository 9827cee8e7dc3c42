#pragma once
// What a timer of the control library's application object runs, as both
// sides of the library boundary see it: counted, and asked whether it may
// run on a thread other than the user-interface thread.
#include <cstdint>

class ITimerTarget {
 public:
  virtual void AddReference() noexcept = 0;            // 0
  virtual void Release() noexcept = 0;                 // 1
  virtual void Run(uintptr_t procedure) noexcept = 0;  // 2
  virtual bool bRunsOnAnyThread() noexcept = 0;        // 3

 protected:
  ~ITimerTarget() = default;
};

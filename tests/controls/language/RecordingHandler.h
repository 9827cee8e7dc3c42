#pragma once
// An event handler as the objects of the language hand it out: an object
// whose first word is a table of operations called by number. Only
// operations 271 (run) and 292 (take a value) are filled; they record their
// arguments and answer a fixed value.
#include <cstdint>

namespace test {

class CRecordingHandler {
  void* const* tablePointer_ = table_;  // the object's first word

 public:
  static constexpr uint32_t kRun = 271, kTakeValue = 292;
  static constexpr uintptr_t kAnswer = 0x5A;

  CRecordingHandler() noexcept {
    table_[kRun] = reinterpret_cast<void*>(&Run);
    table_[kTakeValue] = reinterpret_cast<void*>(&TakeValue);
  }

  uint32_t calledOperation = 0;
  uintptr_t arguments[4] = {};

 private:
  static uintptr_t Run(CRecordingHandler* self, uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) noexcept {
    self->Record(kRun, a, b, c, d);
    return kAnswer;
  }
  static uintptr_t TakeValue(CRecordingHandler* self, uintptr_t a, uintptr_t b, uintptr_t c) noexcept {
    self->Record(kTakeValue, a, b, c, 0);
    return kAnswer;
  }
  void Record(uint32_t operation, uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) noexcept {
    calledOperation = operation;
    arguments[0] = a, arguments[1] = b, arguments[2] = c, arguments[3] = d;
  }

  void* table_[kTakeValue + 1] = {};
};

}  // namespace test

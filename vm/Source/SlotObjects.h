#pragma once
// The objects held by slot codes whose release and sharing the evaluation
// stack does itself: counted objects reached through an interface (codes
// 62, 113 and 136), value objects (0xfe00, variable objects of the
// machine) and named-argument blocks (144), which are owned by their slot.
#include <cstdint>

// A named-argument block: its owner releases it with mode 1.
class INamedArgumentBlock {
 public:
  virtual void Release(int32_t nMode) noexcept = 0;

 protected:
  ~INamedArgumentBlock() = default;
};

// The release mode of a slot's named-argument block.
constexpr int32_t kNamedArgumentsRelease = 1;

#pragma once
// The objects held by slot codes whose release and sharing the evaluation
// stack does itself: counted objects reached through an interface (codes
// 62, 113 and 136), value objects (0xfe00, variable objects of the
// machine) and named-argument blocks (144), which are owned by their slot;
// and the dynamic objects whose element references slots hold (138).
#include <cstdint>

class IVariable;

// A named-argument block: its owner releases it with mode 1.
class INamedArgumentBlock {
 public:
  virtual void Release(int32_t nMode) noexcept = 0;

 protected:
  ~INamedArgumentBlock() = default;
};

// The release mode of a slot's named-argument block.
constexpr int32_t kNamedArgumentsRelease = 1;

// Element kinds of a dynamic object that its slots refer to.
enum : int32_t {
  kDynamicElementsFirst = 0,   // the first element query's answer
  kDynamicElementsSecond = 2,  // the second element query's answer
};

// A dynamic object as a slot sees it: the kind of its elements and its two
// element queries, each answering a new reference to an element reference
// (or null).
class IDynamicObject {
 public:
  virtual int32_t nElementKind() const noexcept = 0;
  virtual IVariable* pFirstElement() noexcept = 0;
  virtual IVariable* pSecondElement() noexcept = 0;

 protected:
  ~IDynamicObject() = default;
};

#pragma once
// A language array that a component's function receives as an argument
// (signature code 112): the argument's word is the address of this face,
// which the machine keeps valid for the duration of the call. Positions
// are 0-based, in the array's storage order.
#include <cstdint>

class CXError;

class IArrayArgument {
 public:
  // 0: the number of elements.
  virtual int32_t nElementCount() noexcept = 0;
  // 1: the element at the position as the object it holds. *ppObject is
  // the calling component's object when the element holds one of the
  // component's type that nTypeCode names (111 | (type number + 1) << 16),
  // else null (no object, or one of another type). False, with the array's
  // own error in pError, when the element cannot be fetched.
  virtual bool bElementObject(int32_t nIndex, uint32_t nTypeCode, void** ppObject, CXError* pError) noexcept = 0;

 protected:
  ~IArrayArgument() = default;
};

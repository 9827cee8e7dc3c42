#pragma once
// A language array that a component's function receives as an argument
// (signature code 112, or 100 for an array the function only reads): the
// argument's word is the address of this face, which the machine keeps
// valid for the duration of the call. Positions
// are 0-based, in the array's storage order: the last dimension varies
// fastest, so element (i, j) of a two-dimension array of sizes (a, b) is
// at position i * b + j.
#include <cstdint>

class CTypedValue;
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
  // 2: the number of dimensions.
  virtual int32_t nDimensionCount() noexcept = 0;
  // 3: gives the array the sizes of its nCount dimensions (nCount must be
  // its dimension count). False with the array's error when it cannot be
  // resized: another dimension count, an array of fixed size, no memory.
  virtual bool bResize(int32_t nCount, const int32_t* pSizes, CXError* pError) noexcept = 0;
  // 4: stores the integer into the element at the position, converted to
  // the element's type. False with the array's error when it cannot.
  virtual bool bStoreInteger(int32_t nIndex, int32_t nValue, CXError* pError) noexcept = 0;
  // 5: the element at the position converted to an integer. False with the
  // array's error when it cannot be read or converted.
  virtual bool bElementInteger(int32_t nIndex, int32_t* pnValue, CXError* pError) noexcept = 0;
  // 6: the size of the dimension (0-based); 0 for a dimension it lacks.
  virtual int32_t nDimensionSize(int32_t nDimension) noexcept = 0;
  // 7: the element at the position as a typed value, of the element's own
  // type (empty, null and text values included). False with the array's
  // error when it cannot be read.
  virtual bool bElementValue(int32_t nIndex, CTypedValue* pValue, CXError* pError) noexcept = 0;

 protected:
  ~IArrayArgument() = default;
};

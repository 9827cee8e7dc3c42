#pragma once
// Filling an array of structures or class instances from an enumeration
// source (a query result, a collection): the array is emptied, then one
// element is appended and filled per item the source delivers.
#include <cstdint>

class CArray;
class CExecContext;
class CXError;
class IElement;
class IValueTypeDescription;

class IArrayFillSource {
 public:
  // 0 when the source can fill elements of that description; any other
  // answer ends the fill with false.
  virtual int32_t nApplies(IValueTypeDescription* pDescription, CExecContext* pContext, CXError* pError) noexcept = 0;
  // Moves to the next item: 1 there is one, 0 no more, anything else failed.
  virtual int32_t nNext(CExecContext* pContext, CXError* pError) noexcept = 0;
  // Copies the current item into the new element's object.
  virtual bool bCopyInto(IElement* pElement, CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~IArrayFillSource() = default;
};

// True when done, also for element types that hold no structure or instance
// (nothing happens then); false when the source does not apply or fails, or
// an element cannot be made. Elements appended before a failure stay.
bool bFillFromSource(CArray& array, IArrayFillSource* pSource, CExecContext* pContext, CXError* pError) noexcept;

#pragma once
// FOR EACH over class instances: the member is chosen (the given one, else
// the first collection member of a kind that can be walked whose element
// type fits the loop variable) and an iterator walks its collection object.
#include <cstdint>

class CExecContext;
class CInstance;
class CTypedValue;
class CValueType;
class CXError;
class IVariable;
struct CCollectionMember;
struct CStackEntry;

// The loop description the interpreter builds for each FOR EACH.
struct SForEachRequest {
  uint32_t nOptions = 1;             // bit 0: ascending
  uint32_t nRequestedFeatures = 0;   // cleared by a factory that honours them
  uint32_t nCopied = 0;              // kept in the iterator
  const CValueType* pLoopType = nullptr;  // type of the loop variable, or none
  bool bIndexNumeric = false;        // the index variable is an integer
  const CTypedValue* pDerivedView = nullptr;
};

enum : int32_t { kIterElement = 0, kIterOver = 1, kIterFailed = 2 };

class IInstanceIterator {
 public:
  // 0 an element is current, 1 the walk is over, 2 failed (error set).
  virtual int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual int32_t nNext(CExecContext* pContext, CXError* pError) noexcept = 0;
  // The current element's object, without a reference; null when none.
  virtual IVariable* pCurrent() noexcept = 0;
  // The loop counter: the 1-based position of the current element (for
  // two-position members, the number of elements delivered so far; -1 for
  // walks without positions).
  virtual int32_t nPosition() noexcept = 0;
  virtual void Delete() noexcept = 0;
  // The current element's value; walks of values (accessor and associative
  // members) have no element object (pCurrent null) and answer here only.
  virtual bool bReadCurrent(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  // The index variable's value: the position as a 32-bit integer, or, for a
  // one-key member whose index variable is not numeric, the current key.
  virtual bool bPositionValue(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;

 protected:
  ~IInstanceIterator() = default;
};

// Null with error 3306 (class name) or 3307 (type name, class name) when no
// member fits, 1135 when the given member's elements do not fit the loop
// variable, or the accessor's error. Requested features the walk honours
// are cleared in *pRequest; derived views are made from its argument.
IInstanceIterator* pCreateInstanceIterator(CInstance* pInstance, SForEachRequest* pRequest,
                                           const CCollectionMember* pMember, CExecContext* pContext,
                                           CXError* pError) noexcept;

#pragma once
// What the native side of a component class gives compiled code that
// reaches its members by number: reading and writing a member into or from
// a slot, the member object a member reference holds, and the objects of
// interface members that are read and written at two indexes.
#include <cstdint>

#include "common/errors/KVUnknown.h"

class CExecContext;
class CInstance;
class CSlotAccessor;
class CXError;
struct CStackEntry;

// Implemented beside IComponentClass by the component classes whose members
// the machine reads and writes through their native functions.
class INativeMemberAccess {
 public:
  // Reads the member the descriptor designates into pOut (a dead slot);
  // false with the error set.
  virtual bool bGetMember(CInstance* pInstance, const void* pDescriptor, CStackEntry* pOut, CExecContext* pContext,
                          CXError* pError) noexcept = 0;
  // Writes the value into the member; false with the error set.
  virtual bool bSetMember(CInstance* pInstance, const void* pDescriptor, const CStackEntry& value,
                          CExecContext* pContext, CXError* pError) noexcept = 0;
  // The object of member nIndex that a member reference holds (one
  // reference for the caller), null when the member has none.
  virtual CKVUnknown* pMemberObject(int32_t nIndex) noexcept = 0;

 protected:
  ~INativeMemberAccess() = default;
};

// Answers of the two-index operations of an interface member's object.
enum : uint32_t {
  kIndexedDone = 0,
  kIndexedFailed = 0x80000001,  // the error object says why
  kIndexedRowRange = 0x80000006,
  kIndexedColumnRange = 0x80000007,
};

// The object of an interface member whose elements are reached by a row
// and a column (0-based here; the code counts from 1).
class CTwoIndexMember : public CKVUnknown {
 public:
  // Operation 16: element (nRow, nColumn) into the result slot, through
  // the accessor that wraps it.
  virtual uint32_t nGetAt(int32_t nRow, int32_t nColumn, uint32_t nOption, CSlotAccessor* pResult,
                          CExecContext* pContext, CXError* pError) noexcept = 0;
  // Operation 17: the value (the accessor wraps its slot) into element
  // (nRow, nColumn).
  virtual uint32_t nSetAt(int32_t nRow, int32_t nColumn, uint32_t nOption, CSlotAccessor* pValue,
                          CExecContext* pContext, CXError* pError) noexcept = 0;
  // The counts the positions are checked against after a range answer.
  virtual int32_t nRowCount() noexcept = 0;
  virtual int32_t nColumnCount() noexcept = 0;
};

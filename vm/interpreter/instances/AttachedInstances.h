#pragma once
// The instances attached to a class instance: the list itself (kept in the
// instance's extensions, one reference per attached instance), its array
// and its selection by position, and the service operations that reach
// them through the running code's own object.
#include <cstdint>
#include <vector>

class CExecContext;
class CInstance;
class CXError;
struct CStackEntry;
struct SObjectHolder;

// Errors of the attached instances.
enum : uint32_t {
  kErrNoAttachedInstance = 2430,
  kErrSeveralAttachedInstances = 2431,
  kErrAttachedIndexRange = 2304,  // (1, count, 1-based index)
};

// The list attached to the instance, made empty on first use; null when
// no memory is left.
std::vector<CInstance*>* pAttachedInstanceList(CInstance* pInstance) noexcept;
// Appends an instance to the list (one reference taken); false when no
// memory is left.
bool bAttachInstance(CInstance* pInstance, CInstance* pAttached) noexcept;

// A one-dimension dynamic array holding a reference to each attached
// instance of the holder's class instance, in list order (empty when
// there is none), stored in the slot; false with the error set when the
// array cannot be made.
bool NewAttachedInstanceArray(const SObjectHolder* pOwn, CStackEntry* pSlot, CExecContext* pContext,
                              CXError* pError) noexcept;
// The attached instance at the 0-based index into the slot as a class
// instance; error 2304 outside the list, 2430 without a list.
bool bSelectAttachedInstance(const SObjectHolder* pOwn, int32_t nIndex, uint32_t nReserved, CStackEntry* pSlot,
                             CXError* pError) noexcept;

// The service operations: 82 the only attached instance, 83 their array,
// 84 their count, 85 the one at the 1-based index on top.
void PushOnlyAttachedInstance(CExecContext* p) noexcept;
void PushAttachedInstanceArray(CExecContext* p) noexcept;
void PushAttachedInstanceCount(CExecContext* p) noexcept;
void SelectAttachedInstance(CExecContext* p) noexcept;

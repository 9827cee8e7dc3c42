#pragma once
// The collection method interfaces of an associative array. Each is a small
// object inside the array that forwards to it; slot 0 releases the array.
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/collections/MapAdapter.h"

class CAssociativeArray;

class CAssocInfo final : public ICollectionInfo {
 public:
  explicit CAssocInfo(CAssociativeArray* pArray) noexcept : m_pArray(pArray) {}
  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  int32_t nCount() noexcept override;
  // [key, value] pairs added without clearing.
  uint32_t nAssignList(const CStackEntry& list, CExecContext* pContext, CXError* pError) noexcept override;

 private:
  CAssociativeArray* m_pArray;
};

class CAssocFunctions final : public IArrayFunctions {
 public:
  explicit CAssocFunctions(CAssociativeArray* pArray) noexcept : m_pArray(pArray) {}
  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override;
  // Sorts by value (slot 3) and by key (slot 4).
  uint32_t nSortByColumn(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSortByKey(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept override;
  // Sorts by a criteria text (slot 7).
  uint32_t nSortByMembers(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept override;
  // Sorts with a comparison procedure (slot 8).
  uint32_t nSortWithProcedure(const SSortRequest& request, CExecContext* pContext,
                              CXError* pError) noexcept override;

 private:
  CAssociativeArray* m_pArray;
};

// Adds keys (3 without, 4 with a value), deletes by key or, given an
// empty key, the current element of the innermost loop (5), and clears (6).
class CAssocEditor final : public IAssociativeEditor {
 public:
  explicit CAssocEditor(CAssociativeArray* pArray) noexcept : m_pArray(pArray) {}
  void Release() noexcept override;
  uint32_t nAddKey(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nAddWithKey(const CStackEntry& value, const CStackEntry& key, CExecContext* pContext,
                       CXError* pError) noexcept override;
  uint32_t nDeleteKey(const CStackEntry& key, CExecContext* pContext, CXError* pError,
                      int32_t* pnCount) noexcept override;
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override;

 private:
  CAssociativeArray* m_pArray;
};

#pragma once
// The FOR EACH cursor over an associative array: forward, backward, or only
// the elements of one key. The current element is read and written through
// an embedded variable that points at the current entry's element slot; the
// array moves that pointer when its entries move (growth during the loop).
#include <cstdint>
#include <new>

#include "common/values/CTypedValue.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/variablemodel/Variable.h"

constexpr uint32_t kForEachForward = 0x1;  // loop flag bit 0

// What a FOR EACH over an associative array asks (IVariable slot 81 takes it).
struct SAssocLoopRequest {
  uint32_t nLoopFlags = kForEachForward;
  const CValueType* pDeclaredType = nullptr;  // of the loop variable, when declared
  const CTypedValue* pKeyFilter = nullptr;    // only the elements of this key
  IKeyReceiver* pKeyReceiver = nullptr;       // receives each element's key as given
};

class CAssociativeCursor {
 public:
  // Checks the loop variable's declared type (when given) against the
  // element type and normalises the key filter (when given); null on
  // failure (error set). The cursor holds a reference on the array.
  static CAssociativeCursor* pCreate(CAssociativeArray* pArray, uint32_t nLoopFlags, const CValueType* pDeclaredType,
                                     const CTypedValue* pKeyFilter, IKeyReceiver* pReceiver,
                                     CXError* pError) noexcept;
  void Destroy() noexcept;

  // 0 an element is current, 1 the end, 2 a failure (error set).
  int nFirst(CExecContext* pContext, CXError* pError) noexcept;
  int nNext(CExecContext* pContext, CXError* pError) noexcept;
  // The key as given of the current element.
  bool bGetKey(CStackEntry* pOut) noexcept;
  bool bIsOver(const CAssociativeArray* pArray) const noexcept { return pArray == m_pOwner; }

  // The current element's variable (valid while an element is current).
  CVariable* pCurrent() noexcept { return std::launder(reinterpret_cast<CVariable*>(m_abCurrent)); }
  int32_t nCurrentIndex() const noexcept { return m_nCurrent; }
  CAssociativeArray* pOwner() const noexcept { return m_pOwner; }
  // Called by the array after its entries moved, and when they were
  // dropped (cleared): the loop ends and its variable reads an empty value.
  void EntriesMoved() noexcept;
  void EntriesDropped() noexcept;

 private:
  CAssociativeCursor(CAssociativeArray* pArray, uint32_t nLoopFlags, IKeyReceiver* pReceiver) noexcept;
  ~CAssociativeCursor();
  int nStep(uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept;

  uint32_t m_nLoopFlags;
  alignas(CEmbeddedFullVariable) uint8_t m_abCurrent[sizeof(CEmbeddedFullVariable)];
  int32_t m_nCurrent = -1;
  CAssociativeArray* m_pOwner;
  CTypedValue m_filter;
  bool m_bFiltered = false;
  int32_t m_nPosition = -1;
  IKeyReceiver* m_pReceiver;
  uint8_t* m_pDetached = nullptr;  // the empty slot the variable reads once the entries are gone

  friend class CAssociativeArray;
  CAssociativeCursor* m_pNextCursor = nullptr;  // the owner's list of live cursors
};

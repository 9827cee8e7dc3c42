#pragma once
// The walk of a managed collection by FOR EACH: the collection's
// enumerator (GetEnumerator) stepped with Reset and MoveNext, its element
// read and written as the property "Current".
#include <cstdint>

#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/native/bridge/ManagedBridge.h"

class CManagedMemberRef;

class CManagedEnumerator final : public IIterator {
 public:
  // Takes over one reference of the enumerator's handle.
  CManagedEnumerator(const SIterationDescriptor& descriptor, CManagedMemberRef* pCurrent) noexcept;

  int32_t nFirst(CExecContext* pContext) noexcept override;
  int32_t nNext(CExecContext* pContext) noexcept override;
  void Finish(CExecContext*) noexcept override {}
  bool bAccept(CExecContext*) noexcept override { return true; }
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override;
  void Delete() noexcept override;
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override;
  // The element is no variable of the machine: it is read and written
  // through the "Current" reference.
  IVariable* pElementVariable() noexcept override { return nullptr; }
  // The "Current" reference (no reference added).
  bool bAssign(const CStackEntry& value, CExecContext* pContext) noexcept override;
  int32_t nPositionOfCount(int32_t nCount) noexcept override { return nCount; }
  bool bGetPosition(int32_t nCount, CStackEntry* pOut, CExecContext* pContext) noexcept override;
  // No variable of the machine stands on the element: the loop reads it.
  bool bBindLoopVariable(CExecContext*, bool) noexcept override { return true; }

  ManagedHandle hEnumerator() const noexcept;
  uint32_t nStepWord() const noexcept { return m_nStepWord; }
  uint32_t nOperandWord() const noexcept { return m_nOperandWord; }

 private:
  ~CManagedEnumerator() = default;
  // Calls a method of the enumerator without arguments; with a result
  // wanted, the result is in the top slot (pushed by the caller).
  bool bCallEnumerator(const char16_t* pszMethod, bool bResultWanted, CExecContext* pContext) noexcept;

  uint32_t m_nStepWord;     // the description's first word
  uint32_t m_nOperandWord;  // its sixth word
  CManagedMemberRef* m_pCurrent;
};

// The enumerator of the managed object held by the slot (type 72): null
// when the slot holds none, the bridge is missing or fails (its error in
// the context's error object), or GetEnumerator answers no managed object.
IIterator* pCreateManagedEnumerator(const SIterationDescriptor& descriptor, const CStackEntry& collection,
                                    CExecContext* pContext) noexcept;

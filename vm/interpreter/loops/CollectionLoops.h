#pragma once
// The common part of the iterators over the collections of the language:
// the loop variable stands on the current element (through a variable the
// collection keeps on it, or by taking the element's value) and gets its
// own variable back when the loop ends.
#include <cstdint>

#include "vm/interpreter/loops/ForEachIterator.h"

class CRunningCode;
class IVariable;

class CLoopIterator : public IIterator {
 public:
  void Configure(const SIterationDescriptor& descriptor) noexcept;
  // Gives the index variable (when the loop has one) the element's second
  // value and, with bElement, puts the loop variable on the current element;
  // false on failure.
  bool bBindLoopVariable(CExecContext* pContext, bool bElement) noexcept override {
    return (m_nIndexVariable == kNoVariable && (!bElement || m_nVariable == kNoVariable)) ||
           bBindVariables(pContext, bElement);
  }
  // Whether the loop has neither a loop variable nor an index variable.
  bool bBindsNothing() const noexcept { return m_nIndexVariable == kNoVariable && m_nVariable == kNoVariable; }

  void Finish(CExecContext* pContext) noexcept override;
  bool bAccept(CExecContext*) noexcept override { return true; }
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override;
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override;
  IVariable* pElementVariable() noexcept override;
  bool bAssign(const CStackEntry& value, CExecContext* pContext) noexcept override;
  int32_t nPositionOfCount(int32_t nCount) noexcept override { return nCount; }
  bool bGetPosition(int32_t nCount, CStackEntry* pOut, CExecContext* pContext) noexcept override;

 protected:
  ~CLoopIterator() = default;
  // The current element, null when there is none.
  virtual IVariable* pCurrentElement() noexcept = 0;
  // The variable the collection keeps on the current element, null when
  // the loop variable must take the element's value instead.
  virtual CVariable* pBoundVariable() noexcept = 0;

 private:
  static constexpr uint32_t kNoVariable = 0xffff;
  bool bBindVariables(CExecContext* pContext, bool bElement) noexcept;

  uint32_t m_nVariable = kNoVariable;
  uint32_t m_nIndexVariable = kNoVariable;
  CVariable* m_pSaved = nullptr;  // the loop variable's own, while replaced
  CRunningCode* m_pCode = nullptr;
};

#pragma once
// A variable object outside the plain variable family (as a collection
// member reference is): it reads as a 32-bit integer and counts its deletion.
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace foreignvariable {

class CForeignVariable final : public CVariableObject {
 public:
  CForeignVariable(int32_t nValue, int* pnDeleted, bool bReadsAsItself = false) noexcept
      : m_nValue(nValue), m_pnDeleted(pnDeleted), m_bReadsAsItself(bReadsAsItself) {}
  int32_t nGetKind() noexcept override { return 99; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return 8; }
  // The integer, or (as a collection member reference does) a variable
  // slot holding the object itself.
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept override {
    if (!m_bReadsAsItself) {
      pOut->SetInt32(m_nValue);
      return true;
    }
    AddRef();
    IVariable* pSelf = this;
    pOut->SetRaw(kSlotVariable, &pSelf, sizeof pSelf, 1);
    return true;
  }
  void DeleteThis(bool bFree) noexcept override {
    ++*m_pnDeleted;
    if (bFree) delete this;
  }

 private:
  int32_t m_nValue;
  int* m_pnDeleted;
  bool m_bReadsAsItself;
};

// A variable slot (code 109) holding the object with one reference of its own.
inline void PutInVariableSlot(CStackEntry* pEntry, CForeignVariable* pObject) {
  pObject->AddRef();
  IVariable* pVariable = pObject;
  pEntry->SetRaw(kSlotVariable, &pVariable, sizeof pVariable, 1);
}

}  // namespace foreignvariable

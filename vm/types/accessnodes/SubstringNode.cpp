/*
 * Reads or replaces part of a string, either in place on a stack entry or through a node that
 * stands for part of a parent variable. Both reading paths get the text and its code through
 * bEntryText, then leave the position work to ExtractPart. A write reads the parent's whole text,
 * changes a local copy with bAssignPart and assigns the result back to the parent. The node stores
 * no text, so each access goes to the parent, which it keeps referenced from construction to
 * destruction.
 */
#include "vm/types/accessnodes/SubstringNode.h"

#include <new>

#include "vm/types/values/StringPrimitives.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bIsTextCode(uint16_t nCode) noexcept { return nCode == 16 || nCode == 19 || nCode == 28; }

// The text of an entry of a text code (a Null text is empty), or, when
// bConvert, any other value as wide text. False with error 1048.
bool bEntryText(const CStackEntry& value, bool bConvert, CRefString* pText, uint16_t* pnCode,
                CXError* pError) noexcept {
  if (bIsTextCode(value.nKind())) {
    *pnCode = value.nKind();
    // A null text leaves *pText as it came in, so callers pass a fresh, empty CRefString.
    if (!value.bIsNull()) *pText = *static_cast<const CRefString*>(value.pValue());
    return true;
  }
  *pnCode = 16;
  // A null value of another kind counts as empty wide text. With bConvert false, every value of a
  // non-text code ends in error 1048.
  if (bConvert && (value.bIsNull() || value.nToRefString(pText, 0) == 0)) return true;
  SetVmError(pError, kErrSubstringOfValue);
  return false;
}

}  // namespace

bool bSubstringOfEntry(CStackEntry* pEntry, int32_t nMode, int32_t nFirst, int32_t nSecond,
                       CXError* pError) noexcept {
  CRefString text;
  uint16_t nCode;
  if (!bEntryText(*pEntry, true, &text, &nCode, pError)) return false;
  // The text has to be in the local before this, because the entry then takes the result. When
  // bEntryText fails, the entry keeps its value.
  pEntry->Clear(nullptr);
  ExtractPart(pEntry, nCode, text, uint8_t(nMode), nFirst, nSecond);
  return true;
}

CSubstringNode::CSubstringNode(IVariable* pParent, int32_t nMode, int32_t nFirst, int32_t nSecond) noexcept
    : CVariable(0, CValueType(16, 0), nullptr, nullptr),
      m_nMode(nMode),
      m_nFirst(nFirst),
      m_nSecond(nSecond),
      m_pParentVariable(pParent) {
  m_pParentVariable->AddRef();
}

CSubstringNode::~CSubstringNode() { m_pParentVariable->Release(); }

CSubstringNode* CSubstringNode::pCreate(IVariable* pParent, int32_t nMode, int32_t nFirst, int32_t nSecond) noexcept {
  void* pBlock = pPoolTake(kPooledSubstringNode, sizeof(CSubstringNode));
  return pBlock ? new (pBlock) CSubstringNode(pParent, nMode, nFirst, nSecond) : nullptr;
}

// The clone refers to the same parent, not to a copy of it, so a write through either node changes
// the same string.
CVariable* CSubstringNode::pClone() noexcept { return pCreate(m_pParentVariable, m_nMode, m_nFirst, m_nSecond); }

IVariable* CSubstringNode::pFindMember(const char16_t* pszName, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrSubstringMember, pszName ? pszName : u"");
  return nullptr;
}

void CSubstringNode::DeleteThis(bool bFree) noexcept {
  // The block came from the pool by placement new, so the destructor is called by hand. With bFree
  // false the block is not given back here.
  this->~CSubstringNode();
  if (bFree) PoolGive(kPooledSubstringNode, this);
}

uint16_t CSubstringNode::nGetTypeCode(CExecContext* pContext) noexcept {
  // The mask drops bit 0x100 before the comparison: 0x113 becomes 0x13, which is 19. Other codes
  // are reported as 16, the code bEntryText gives to converted values.
  const uint16_t nCode = m_pParentVariable->nGetTypeCode(pContext) & 0xfeff;
  return nCode == 16 || nCode == 19 || nCode == 28 ? nCode : 16;
}

bool CSubstringNode::bReadParentText(CRefString* pText, uint16_t* pnCode, bool bConvert, CExecContext* pContext,
                                     CXError* pError) noexcept {
  CStackEntry value;
  value.SetEmpty();
  if (!m_pParentVariable->bGetPropriete(&value, pContext, pError, 0)) return false;
  const bool bOk = bEntryText(value, bConvert, pText, pnCode, pError);
  value.Clear(pContext);
  return bOk;
}

bool CSubstringNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  CRefString text;
  uint16_t nCode;
  if (!bReadParentText(&text, &nCode, true, pContext, pError)) return false;
  ExtractPart(pOut, nCode, text, uint8_t(m_nMode), m_nFirst, m_nSecond);
  return true;
}

bool CSubstringNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                   uint32_t) noexcept {
  CRefString text;
  uint16_t nCode;
  // No conversion here: writing into part of a non-text parent fails instead of turning the parent
  // into a string.
  if (!bReadParentText(&text, &nCode, false, pContext, pError)) return false;
  if (!bAssignPart(&text, nCode, source, uint8_t(m_nMode), m_nFirst, m_nSecond, pError)) return false;
  CStackEntry entry;
  entry.SetString(text, nCode);
  // The parent is first touched here, so a part that cannot be assigned leaves it unchanged. The
  // parent can still refuse the new text, and its answer is returned.
  const bool bOk = m_pParentVariable->bSetPropriete(entry, pContext, pError, 0);
  entry.Clear(pContext);
  return bOk;
}

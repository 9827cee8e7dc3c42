/*
 * Reads and writes a member of an object whose component resolves members by name, passing the
 * name and its folded form with each accessor call. Creation copies both texts and takes the
 * accessor reference over, and destruction gives it back. Reading and writing both offer the
 * accessor a stack entry first and turn to a typed value only when it answers
 * kAccessorUseTypedValue. An error the accessor reports itself is left as it is, and other
 * unsuccessful answers become the read or write error here.
 */
#include "vm/builtins/propertynodes/LateBoundMember.h"

#include <new>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kFoldCaseAndAccents = 3;
constexpr int kNoMemory = 100;  // the string's own answer when memory runs out

bool bEmpty(const char16_t* psz) noexcept { return !psz || !*psz; }

// Points the field at the text's copy in the storage, or at the empty text.
int nCopyInto(CRefString& storage, const char16_t** ppField, const char16_t* pszText) noexcept {
  *ppField = u"";
  // The field already holds the empty literal, so a missing text succeeds and leaves a readable
  // pointer.
  if (bEmpty(pszText)) return 0;
  const int nStatus = storage.nAssignWideZ(pszText);
  if (nStatus == 0 && storage.pszGet()) *ppField = storage.pszGet();
  return nStatus;
}

}  // namespace

int nSetFoldedText(CRefString* pString, const char16_t* pszText) noexcept {
  if (bEmpty(pszText)) return pString->nAssignWide(u"", 0);
  // The two strings allocate and may throw; an exception leaving a noexcept function would end the
  // program, so it becomes a status.
  try {
    std::u16string text(pszText);
    // Room for twice the length and a terminator: a 3-character name gets 7 units.
    std::u16string folded(text.size() * 2 + 1, u'\0');
    const int32_t nLength = nMapText(kFoldCaseAndAccents, folded.data(), int32_t(folded.size()), text.c_str(),
                                     int32_t(text.size()));
    // A zero or negative length from the mapping is stored as the empty text, with the status of
    // that assignment.
    return pString->nAssignWide(folded.c_str(), nLength > 0 ? nLength : 0);
  } catch (...) {
    pString->nAssignWide(u"", 0);
    return kNoMemory;
  }
}

int CMemberNameRecord::MakeFolded() noexcept {
  const int nStatus = nSetFoldedText(&foldedStorage, name);
  // The pointer is never null: after a failure or an empty result it is the literal.
  folded = nStatus == 0 && foldedStorage.pszGet() && *foldedStorage.pszGet() ? foldedStorage.pszGet() : u"";
  return nStatus;
}

int InitMemberName(CMemberNameRecord* pRecord, const char16_t* pszName, const char16_t* pszFolded) noexcept {
  // Both copies run even if the first fails, so both pointers are set; the name's error is the one
  // reported first.
  const int nName = nCopyInto(pRecord->nameStorage, &pRecord->name, pszName);
  const int nFolded = nCopyInto(pRecord->foldedStorage, &pRecord->folded, pszFolded);
  return nName != 0 ? nName : nFolded;
}

CLateBoundMember* CLateBoundMember::pCreate(ILateBoundAccessor* pAccessor, const char16_t* pszName,
                                            const char16_t* pszFolded) noexcept {
  CLateBoundMember* pMember = new (std::nothrow) CLateBoundMember(pAccessor);
  if (!pMember || InitMemberName(&pMember->m_name, pszName, pszFolded) != 0) {
    // A member that exists releases the accessor in its destructor; only when none was allocated
    // must it be released here.
    if (pMember) pMember->DeleteThis(true);
    else pAccessor->Release();
    return nullptr;
  }
  return pMember;
}

CLateBoundMember::~CLateBoundMember() {
  if (m_pAccessor) m_pAccessor->Release();
  m_pAccessor = nullptr;
}

void CLateBoundMember::DeleteThis(bool bFree) noexcept {
  this->~CLateBoundMember();
  // With bFree false only the destructor runs, and the memory stays with its owner.
  if (bFree) ::operator delete(this);
}

uint16_t CLateBoundMember::nGetValueTypeRecord(CValueType* pOut, CExecContext* pContext) noexcept {
  GetValueType(pOut, pContext);
  return pOut->nCode();
}

IVariable* CLateBoundMember::pDuplicate() noexcept {
  // The caller receives this same object, so the added reference has to be released like that of a
  // separate copy.
  AddRef();
  return this;
}

bool CLateBoundMember::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  SLateBoundRequest request;
  request.context = pContext;
  SEntrySink sink{pContext, pOut};
  uint32_t nStatus = m_pAccessor->nReadToEntry(m_name, &sink, 0, &request, pError);
  if (nStatus == kAccessorDone) return true;
  if (nStatus == kAccessorFailed) return false;
  if (nStatus == kAccessorUseTypedValue) {
    CTypedValue value;
    nStatus = m_pAccessor->nReadToTypedValue(m_name, &value, 0, &request, pError);
    if (nStatus == kAccessorFailed) return false;
    if (nStatus == kAccessorDone) return bFromTypedValueUnaligned(pOut, &value, nullptr);
  }
  // Reached on an unknown status, or when the typed form is refused as well.
  SetVmError(pError, kErrLateBoundRead, kLateBoundErrorParameter);
  return false;
}

bool CLateBoundMember::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                     uint32_t) noexcept {
  SLateBoundRequest request;
  request.context = pContext;
  CStackEntry entry;
  // The sink needs an entry that can be changed while the source is const, so a copy is offered
  // and cleared after either form of write.
  entry.Duplicate(source);
  SEntrySink sink{pContext, &entry};
  uint32_t nStatus = m_pAccessor->nWriteFromEntry(m_name, &sink, 0, &request, pError);
  if (nStatus == kAccessorUseTypedValue) {
    CTypedValue value;
    // A failed conversion counts as kAccessorFailed, which keeps the conversion's own error from
    // being replaced below.
    nStatus = entry.bToTypedValue(&value, 0, pContext, pError)
                  ? m_pAccessor->nWriteFromTypedValue(m_name, &value, 0, &request, pError)
                  : kAccessorFailed;
  }
  entry.Clear(pContext);
  if (nStatus == kAccessorDone) return true;
  if (nStatus != kAccessorFailed) SetVmError(pError, kErrLateBoundWrite, kLateBoundErrorParameter);
  return false;
}

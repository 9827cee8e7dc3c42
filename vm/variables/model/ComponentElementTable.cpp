/*
 * Keeps, for each component number, the library object and element records loaded on first
 * request, and resolves functions by index and variables by identifier. The lookups go through
 * bGetEntry, which loads under the lock and hands out a copy of the entry. To read or write a
 * variable, the caller fills a lookup record with MakeVariableLookup; the record is matched
 * against the element records and its call block is then passed to the library object.
 * DestroyComponentEntries ends the table's hold on the libraries, sparing those that the component
 * manager holds itself.
 */
#include "vm/variables/model/ComponentElementTable.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// These two lines are added under kErrNewerRuntimeNeeded, to tell an unknown function from an
// unknown variable.
constexpr const char16_t* kNewFunctionLine =
    u"Appel d'une nouvelle fonction qui n'existe pas dans cette version du framework";
constexpr const char16_t* kNewVariableLine =
    u"Utilisation d'une nouvelle variable qui n'existe pas dans cette version du framework";

}  // namespace

// Codes other than 6, 20 and 30 share bit 0x4. A set bit bars the variable: on code 20, flags 0x84
// & 0x80 is not zero and refuses, while flags 0x04 pass.
uint32_t nPlatformBit(int32_t nPlatformCode) noexcept {
  switch (nPlatformCode) {
    case 6: return 0x200;
    case 20: return 0x80;
    case 30: return 0x8;
    default: return 0x4;
  }
}

SComponentVariableLookup MakeVariableLookup(CExecContext* pContext, int32_t nComponent, uint16_t nIdentifier,
                                            int32_t nElementIndex) noexcept {
  SComponentVariableLookup lookup;
  // The numbers are widened to words here and cast back by the lookups. A component of -1
  // therefore comes back as -1 and is refused by bGetEntry.
  lookup.call = {reinterpret_cast<uintptr_t>(pContext), uintptr_t(nComponent), nIdentifier,
                 uintptr_t(nElementIndex)};
  return lookup;
}

// The source is kept by reference and must outlive the table, whose destructor still asks it which
// library objects are the manager's.
CComponentElementTable::CComponentElementTable(IComponentElementSource& source, CLanguageDictionary* pDictionary,
                                               uint32_t nLoadWord) noexcept
    : m_source(source), m_pDictionary(pDictionary), m_nLoadWord(nLoadWord) {}

// The entry is copied out because a later load may move the array, which would leave a pointer
// into it dangling. A negative number is refused without an error being set.
bool CComponentElementTable::bGetEntry(int32_t nComponent, void* pElementManager, CXError* pError,
                                       SComponentEntry* pOut) noexcept {
  if (nComponent < 0) return false;
  try {
    // The lock is held during the load. Being recursive, it lets a load that comes back to this
    // table on the same thread go on.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    size_t n = size_t(nComponent);
    // A null library marks a gap. Loading component 5 into an empty table makes six entries, and 0
    // to 4 stay unloaded until they are asked for.
    if (n < m_entries.size() && m_entries[n].pLibrary) {
      *pOut = m_entries[n];
      return true;
    }
    // The array grows only for a component that could be loaded.
    SComponentEntry loaded;
    // A load that reports success but gives no library object counts as a failure, so no such
    // entry is stored.
    if (!m_source.bLoadComponentElementTables(nComponent, m_nLoadWord, pElementManager, &loaded, pError) ||
        !loaded.pLibrary)
      return false;
    // The size is tested after the load, since a nested load may have grown the array meanwhile.
    if (n >= m_entries.size()) m_entries.resize(n + 1);
    m_entries[n] = loaded;
    *pOut = loaded;
    return true;
  } catch (...) {
    // Growing the array or taking the lock can throw, and the function is noexcept, so an
    // exception becomes a plain false.
    return false;
  }
}

CComponentBase* CComponentElementTable::pLoadComponentElements(int32_t nComponent, void* pElementManager,
                                                              CXError* pError) noexcept {
  SComponentEntry entry;
  return bGetEntry(nComponent, pElementManager, pError, &entry) ? entry.pLibrary : nullptr;
}

CComponentBase* CComponentElementTable::pGetComponentLibraryObject(int32_t nComponent, CXError* pError) noexcept {
  return pLoadComponentElements(nComponent, nullptr, pError);
}

const char16_t* CComponentElementTable::pszComponentName(int32_t nComponent) noexcept {
  return pszOrEmpty(m_source.pszComponentName(nComponent));
}

const char16_t* CComponentElementTable::pszPlatformName() noexcept {
  return pszOrEmpty(m_source.pszPlatformName());
}

const char16_t* CComponentElementTable::pszVariableName(const SElementRecord* pEntry) noexcept {
  return m_pDictionary ? m_pDictionary->pszVariableName(pEntry, kColumnOfRun) : u"";
}

// *ppLibrary is set as soon as the component is loaded, even if the function is then refused.
// *ppEntry is also set for a function that has no handler, so a caller must go by the answer and
// not by the pointers.
bool CComponentElementTable::bFindComponentFunction(int32_t nComponent, uint32_t nIndex,
                                                    CComponentBase** ppLibrary, const SElementRecord** ppEntry,
                                                    void* pElementManager, CXError* pError) noexcept {
  SComponentEntry entry;
  if (!bGetEntry(nComponent, pElementManager, pError, &entry)) return false;
  *ppLibrary = entry.pLibrary;
  // With 10 functions, index 9 is the last one known; index 10 comes from code built for a newer
  // runtime.
  if (nIndex >= entry.nFunctionCount) {
    // The test is needed for AddText, which is called on the error object itself.
    if (pError) {
      SetVmError(pError, kErrNewerRuntimeNeeded, pszComponentName(nComponent));
      pError->AddText(kNewFunctionLine);
    }
    return false;
  }
  const SElementRecord* pRecord = entry.pFunctions + nIndex;
  *ppEntry = pRecord;
  if (nFunctionHandler(*pRecord) != 0) return true;
  const char16_t* pszName = m_pDictionary ? m_pDictionary->pszFunctionName(pRecord, kColumnOfRun) : u"";
  SetVmError(pError, kErrFunctionNotOnPlatform, pszName, pszPlatformName());
  return false;
}

bool CComponentElementTable::bFindFunctionEntry(int32_t nComponent, uint32_t nIndex, CComponentBase** ppLibrary,
                                                const SElementRecord** ppEntry, CXError* pError) noexcept {
  return bFindComponentFunction(nComponent, nIndex, ppLibrary, ppEntry, nullptr, pError);
}

// Unlike functions, variables are found by scanning for their identifier, not by position. The
// first record that matches decides: if it is barred on this platform the search ends there, and
// *ppEntry is left as it was.
bool CComponentElementTable::bFindComponentVariableEx(int32_t nComponent, uint16_t nIdentifier,
                                                      CComponentBase** ppLibrary, const SElementRecord** ppEntry,
                                                      void* pElementManager, CXError* pError) noexcept {
  SComponentEntry entry;
  if (!bGetEntry(nComponent, pElementManager, pError, &entry)) return false;
  *ppLibrary = entry.pLibrary;
  for (uint32_t i = 0; i < entry.nVariableCount; ++i) {
    const SElementRecord& record = entry.pVariables[i];
    if (nVariableIdentifier(record) != nIdentifier) continue;
    if (record.flags & nPlatformBit(m_source.nPlatformCode())) {
      SetVmError(pError, kErrVariableNotOnPlatform, pszVariableName(&record), pszPlatformName());
      return false;
    }
    *ppEntry = &record;
    return true;
  }
  if (pError) {
    SetVmError(pError, kErrNewerRuntimeNeeded, pszComponentName(nComponent));
    pError->AddText(kNewVariableLine);
  }
  return false;
}

bool CComponentElementTable::bFindComponentVariable(int32_t nComponent, uint16_t nIdentifier,
                                                    CComponentBase** ppLibrary, const SElementRecord** ppEntry,
                                                    CXError* pError) noexcept {
  return bFindComponentVariableEx(nComponent, nIdentifier, ppLibrary, ppEntry, nullptr, pError);
}

// A library object that answered nothing: with its error object still at
// level 1 it refused the variable on this platform; otherwise its own error
// is handed on.
void CComponentElementTable::ReportRefusedVariable(CComponentBase* pLibrary, const SElementRecord* pEntry,
                                                   CXError* pError) noexcept {
  if (!pError) return;
  CXError* pOwn = pLibrary->pGetError();
  // A library without an error object is treated like one whose error is empty. When the library's
  // error object is pError itself, the error is already in place and nothing is copied.
  if (!pOwn || pOwn->nLevel == kErrorLevelNone)
    SetVmError(pError, kErrVariableNotOnPlatform, pszVariableName(pEntry), pszPlatformName());
  else if (pOwn != pError)
    pError->CopyFrom(*pOwn);
}

// *ppEntry is filled before the library is called, so it can name the variable in the error when
// the library answers null.
void* CComponentElementTable::pGetComponentVariable(SComponentVariableLookup& lookup, const SElementRecord** ppEntry,
                                                    void* pElementManager, CXError* pError) noexcept {
  CComponentBase* pLibrary = nullptr;
  if (!bFindComponentVariableEx(int32_t(lookup.call.word1), uint16_t(lookup.call.arg), &pLibrary, ppEntry,
                                pElementManager, pError))
    return nullptr;
  void* pValue = reinterpret_cast<void*>(pLibrary->nCallInContext(&lookup.call));
  if (!pValue) ReportRefusedVariable(pLibrary, *ppEntry, pError);
  return pValue;
}

void* CComponentElementTable::pGetComponentVariableValue(SComponentVariableLookup& lookup,
                                                         const SElementRecord** ppEntry, CXError* pError) noexcept {
  return pGetComponentVariable(lookup, ppEntry, nullptr, pError);
}

// Repeats the whole lookup before writing, so the platform and identifier refusals hold for a
// store as they do for a read.
bool CComponentElementTable::bCommitComponentVariable(SComponentVariableLookup& lookup, void* pElementManager,
                                                      CXError* pError) noexcept {
  CComponentBase* pLibrary = nullptr;
  const SElementRecord* pEntry = nullptr;
  if (!bFindComponentVariableEx(int32_t(lookup.call.word1), uint16_t(lookup.call.arg), &pLibrary, &pEntry,
                                pElementManager, pError))
    return false;
  if (pLibrary->bCallInContext(&lookup.call)) return true;
  ReportRefusedVariable(pLibrary, pEntry, pError);
  return false;
}

bool CComponentElementTable::bStoreComponentVariable(SComponentVariableLookup& lookup, CXError* pError) noexcept {
  return bCommitComponentVariable(lookup, nullptr, pError);
}

bool CComponentElementTable::bParameterType(int32_t nComponent, uint32_t nWord, CValueType* pOut) noexcept {
  // Bits 16-31 must hold a type position: 0x0003006F (code 111, position 3) goes on to the
  // dictionary, while 0x0000006F names no type and is refused.
  if (!m_pDictionary || (nWord >> 16) == 0) return false;
  try {
    // A type that resolves but is not a named type also answers false, so *pOut counts only when
    // the answer is true.
    return m_pDictionary->bResolveValueType(nComponent, nWord, *pOut) && pOut->pNamedType();
  } catch (...) {
    return false;
  }
}

bool CComponentElementTable::bGetComponentFunctionName(char16_t** pszOut, int32_t nComponent, uint32_t nIndex,
                                                       void* pElementManager) noexcept {
  // The old text is dropped first, so a failed call never leaves an earlier name behind. Without a
  // dictionary the answer for a valid index is true and no name is assigned.
  HStrFree(pszOut);
  SComponentEntry entry;
  if (!bGetEntry(nComponent, pElementManager, nullptr, &entry) || nIndex >= entry.nFunctionCount) return false;
  if (m_pDictionary) HStrAssign(pszOut, m_pDictionary->pszFunctionName(entry.pFunctions + nIndex, kColumnOfRun));
  return true;
}

void CComponentElementTable::DestroyComponentEntries() noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  for (size_t n = 0; n < m_entries.size(); ++n) {
    CComponentBase* pLibrary = m_entries[n].pLibrary;
    // Objects that the component manager holds itself are neither terminated nor released here.
    // For the others, Term must come before Release, which may end the object.
    if (!pLibrary || pLibrary == m_source.pManagerLibraryObject(int32_t(n))) continue;
    pLibrary->Term(0, 0);
    pLibrary->Release();
  }
  // With the entries gone, a later request loads its component again instead of finding a released
  // library.
  m_entries.clear();
  m_entries.shrink_to_fit();
}

void CComponentElementTable::SaveComponentStates(void* pTarget) noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // Only library kinds above 6 are sent the request: 6 is passed over, 7 receives it. The lock
  // stays held for the whole round, so no other thread can grow the array under the loop.
  for (const SComponentEntry& entry : m_entries)
    if (entry.pLibrary && entry.pLibrary->Kind() > 6) entry.pLibrary->Forward24(reinterpret_cast<uintptr_t>(pTarget), 0);
}

/*
 * Keeps values under names and hands a call's named arguments to its parameters. A NamedValueList
 * is shared by the references that read and write its entries, and CNamedValueLists holds such
 * lists by number until one is taken. A CArgumentRecord carries a call's positional and named
 * values, travels in a stack entry as a raw pointer, and is emptied into the parameter slots by
 * MapNamedArguments.
 */
#include "vm/interpreter/declarations/NamedValues.h"

#include <new>
#include <string_view>
#include <utility>

#include "common/text/TextCompare.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// Kinds a named-value reference answers to its two kind queries.
constexpr int32_t kNamedValueRefKind = 38;
constexpr uint16_t kNamedValueRefType = 74;

// Exact comparison, with null equal to an empty name. Lists therefore keep "Total" and "total"
// apart, while MapNamedArguments matches both to the same parameter.
bool bSameName(const char16_t* a, const char16_t* b) noexcept {
  return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
}

// A parameter is named as the language names: case and accents aside.
bool bNamesParameter(const char16_t* pszParameter, const char16_t* pszName) noexcept {
  constexpr uint32_t kCaseAndAccentsIgnored = 3;
  return nCompareText(pszParameter ? pszParameter : u"", pszName ? pszName : u"", kCaseAndAccentsIgnored) == 0;
}

SNamedValue* pEntryOf(std::vector<SNamedValue>& entries, const char16_t* pszName) noexcept {
  for (SNamedValue& entry : entries)
    if (bSameName(entry.pszName, pszName)) return &entry;
  return nullptr;
}

// Reads and writes one entry of a list; keeps the list alive.
class CNamedValueRef final : public CVariableObject {
 public:
  // The name is kept as a pointer and not copied, so its text must outlive the reference.
  CNamedValueRef(std::shared_ptr<NamedValueList> pList, uint32_t nKey, const char16_t* pszName) noexcept
      : m_pList(std::move(pList)), m_nKey(nKey), m_pszName(pszName) {}

  int32_t nGetKind() noexcept override { return kNamedValueRefKind; }
  uint16_t nGetType() noexcept override { return kNamedValueRefType; }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError*, uint32_t) noexcept override {
    // Store consumes the value it is given, and the source belongs to the caller, so a duplicate
    // is handed over. Store moves or clears it in either outcome, which leaves nothing to clean up
    // here.
    CStackEntry copy;
    copy.Duplicate(source);
    return m_pList->Store(m_nKey, m_pszName, copy, pContext);
  }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError* pError, uint32_t) noexcept override {
    return m_pList->bRead(m_nKey, m_pszName, *pOut, pError);
  }
  // The duplicate designates the same entry of the same list; the value itself is not copied.
  IVariable* pDuplicate() noexcept override { return pNewNamedValueRef(m_pList, m_nKey, m_pszName); }
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  ~CNamedValueRef() = default;

  [[maybe_unused]] int32_t m_nZero = 0;
  std::shared_ptr<NamedValueList> m_pList;
  uint32_t m_nKey;
  const char16_t* m_pszName;
};

}  // namespace

void ClearNamedValues(std::vector<SNamedValue>& entries, CExecContext* pContext) noexcept {
  for (SNamedValue& entry : entries) entry.value.Clear(pContext);
  entries.clear();
}

bool NamedValueList::Store(uint32_t nKey, const char16_t* pszName, CStackEntry& value,
                           CExecContext* pContext) noexcept {
  // Only the name decides. Storing "a" with key 5 and then with key 9 replaces the value but
  // leaves the entry's key at 5.
  if (SNamedValue* pEntry = pEntryOf(m_entries, pszName)) {
    pEntry->value.Clear(pContext);
    pEntry->value.Move(value);
    return true;
  }
  try {
    // The entry is appended empty and the value moved in afterwards, so when memory runs out the
    // value is still whole and can be cleared.
    m_entries.push_back({nKey, pszName, {}});
  } catch (...) {
    value.Clear(pContext);
    value.SetEmpty();
    return false;
  }
  m_entries.back().value.Move(value);
  return true;
}

bool NamedValueList::bRead(uint32_t, const char16_t* pszName, CStackEntry& target, CXError* pError) const noexcept {
  for (const SNamedValue& entry : m_entries) {
    if (!bSameName(entry.pszName, pszName)) continue;
    target.Duplicate(entry.value);
    return true;
  }
  SetVmError(pError, kErrNoValueOfName, pszName ? pszName : u"");
  return false;
}

std::shared_ptr<NamedValueList> CNamedValueLists::pList(uint32_t nNumber) noexcept {
  try {
    // Asking for list 3 of an empty table makes 4 places; the other three stay null until they are
    // asked for.
    if (nNumber >= m_lists.size()) m_lists.resize(nNumber + 1);
    if (!m_lists[nNumber]) m_lists[nNumber] = std::make_shared<NamedValueList>();
    return m_lists[nNumber];
  } catch (...) {
    return nullptr;
  }
}

std::shared_ptr<NamedValueList> CNamedValueLists::pTake(uint32_t nNumber) noexcept {
  if (nNumber >= m_lists.size()) return nullptr;
  // The place becomes null, so the next pList of this number starts a new list, while references
  // to the taken one keep it alive.
  return std::exchange(m_lists[nNumber], nullptr);
}

IVariable* pNewNamedValueRef(std::shared_ptr<NamedValueList> pList, uint32_t nKey, const char16_t* pszName) noexcept {
  if (!pList) return nullptr;
  return new (std::nothrow) CNamedValueRef(std::move(pList), nKey, pszName);
}

CArgumentRecord* CArgumentRecord::pNew() noexcept { return new (std::nothrow) CArgumentRecord(); }

// The record deletes itself, so it must come from pNew and must not be touched after this call.
void CArgumentRecord::Release(int32_t) noexcept {
  for (CStackEntry& value : positional) value.Clear(nullptr);
  ClearNamedValues(named, nullptr);
  delete this;
}

void ReleaseNamedArguments(CArgumentRecord* pRecord) noexcept {
  if (pRecord) pRecord->Release(kNamedArgumentsRelease);
}

CArgumentRecord* pArgumentRecordOf(const CStackEntry& slot) noexcept {
  if (slot.nKind() != kCodeArgumentRecord) return nullptr;
  // The slot holds the address of the INamedArgumentBlock base, as SetArgumentRecord stored it.
  // The cast must go back through that base, because the record may start at another address.
  return static_cast<CArgumentRecord*>(static_cast<INamedArgumentBlock*>(slot.pPointer()));
}

void SetArgumentRecord(CStackEntry& slot, CArgumentRecord* pRecord) noexcept {
  INamedArgumentBlock* pBlock = pRecord;
  slot.SetRaw(kCodeArgumentRecord, &pBlock, sizeof pBlock, 1);
}

// Answers the count of leading slots now filled, or -1 with the error set. The slots must have
// room for all positional values and for every parameter. Example: parameters a, b, c, d with one
// positional value and c named fill slot 0, empty slot 1, fill slot 2 and answer 3; d is not
// counted.
int32_t MapNamedArguments(CArgumentRecord& record, CStackEntry* pSlots, std::span<const char16_t* const> parameters,
                          const char16_t* pszProcedure, CXError* pError) noexcept {
  uint32_t nFilled = 0;
  for (CStackEntry& value : record.positional) pSlots[nFilled++].Move(value);
  record.positional.clear();
  const auto fail = [&](uint32_t nError, const char16_t* pszName) {
    SetVmError(pError, nError, pszName ? pszName : u"", pszProcedure ? pszProcedure : u"");
    // Only the slots filled so far are cleared; named values not moved yet stay in the record for
    // its Release.
    for (uint32_t i = 0; i < nFilled; ++i) pSlots[i].Clear(nullptr);
    return -1;
  };
  for (SNamedValue& argument : record.named) {
    uint32_t p = 0;
    while (p < parameters.size() && !bNamesParameter(parameters[p], argument.pszName)) ++p;
    if (p == parameters.size()) return fail(kErrNoValueOfName, argument.pszName);
    // Slots from nFilled on have not been set yet, so their code may be read only below that mark.
    // The gap up to p is emptied first, which lets a later name still fill it.
    if (p >= nFilled) {
      for (; nFilled < p; ++nFilled) pSlots[nFilled].SetEmpty();
      nFilled = p + 1;
    } else if (pSlots[p].nCode() != 0) {
      // An empty slot counts as not given, so only a slot that already has a value makes the
      // argument a duplicate.
      return fail(kErrArgumentGivenTwice, parameters[p]);
    }
    pSlots[p].Move(argument.value);
  }
  return int32_t(nFilled);
}

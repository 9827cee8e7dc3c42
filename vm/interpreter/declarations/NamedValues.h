#pragma once
// Values named in the running code: a code keeps lists of values stored
// under names (each list reached by a small number), read back by name or
// through a reference object that reads and writes one named entry like a
// variable; and the named arguments of a call, laid out on the called
// procedure's parameters by name before the call runs.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vm/interpreter/slots/SlotObjects.h"
#include "vm/types/state/StackEntry.h"

class CExecContext;
class CXError;

// Errors of named values and named arguments.
enum : uint32_t {
  kErrNoValueOfName = 1202,       // no entry or no parameter of that name
  kErrArgumentGivenTwice = 1203,  // a parameter given by position and by name
};

// Slot code of a call's argument record with named arguments.
constexpr uint16_t kCodeArgumentRecord = 144;

// An entry of a named-value list or a named argument: the word the code
// gives with it, its name (a text of the code, not owned) and its value.
struct SNamedValue {
  uint32_t nKey = 0;
  const char16_t* pszName = u"";
  CStackEntry value{};
};

// Clears the values of entries and empties them.
void ClearNamedValues(std::vector<SNamedValue>& entries, CExecContext* pContext) noexcept;

class NamedValueList {
 public:
  NamedValueList() = default;
  NamedValueList(const NamedValueList&) = delete;
  NamedValueList& operator=(const NamedValueList&) = delete;
  ~NamedValueList() { ClearNamedValues(m_entries, nullptr); }

  // The value moves under the name (its slot is left empty): an entry of the
  // same name (case counts) gets it in place of its old value, otherwise a
  // new entry is appended. False when out of memory (the value cleared).
  bool Store(uint32_t nKey, const char16_t* pszName, CStackEntry& value, CExecContext* pContext) noexcept;
  // A copy of the value of the entry of that name into the target; without
  // one, error 1202 with the name, and false.
  bool bRead(uint32_t nKey, const char16_t* pszName, CStackEntry& target, CXError* pError) const noexcept;
  // The entries, for a call that takes them as named arguments.
  std::vector<SNamedValue>& Entries() noexcept { return m_entries; }

 private:
  std::vector<SNamedValue> m_entries;
};

// The named-value lists of a running code, made on first use of a number.
class CNamedValueLists {
 public:
  // The list of a number (made when missing); null when out of memory.
  std::shared_ptr<NamedValueList> pList(uint32_t nNumber) noexcept;
  // Takes the list of a number out (its place becomes empty); null when none.
  std::shared_ptr<NamedValueList> pTake(uint32_t nNumber) noexcept;

 private:
  std::vector<std::shared_ptr<NamedValueList>> m_lists;
};

// A value object (slot 0xfe00) that reads and writes one entry of a list.
// Made with one reference, which the slot that holds it owns.
IVariable* pNewNamedValueRef(std::shared_ptr<NamedValueList> pList, uint32_t nKey, const char16_t* pszName) noexcept;

// The argument record of a call that names arguments (slot code 144):
// positional values first, then the named ones. Owned by its slot.
class CArgumentRecord final : public INamedArgumentBlock {
 public:
  std::vector<CStackEntry> positional;
  std::vector<SNamedValue> named;
  // ReleaseNamedArguments: every value released, then the record.
  void Release(int32_t nMode) noexcept override;
  // A new empty record; null when out of memory.
  static CArgumentRecord* pNew() noexcept;

 private:
  CArgumentRecord() = default;
  ~CArgumentRecord() = default;
};
void ReleaseNamedArguments(CArgumentRecord* pRecord) noexcept;

// The record a slot of code 144 holds; null for another slot.
CArgumentRecord* pArgumentRecordOf(const CStackEntry& slot) noexcept;
// Makes a slot own a record.
void SetArgumentRecord(CStackEntry& slot, CArgumentRecord* pRecord) noexcept;

// Lays the record's arguments out on the parameters (their names in
// parameter order): positional ones first, then each named value at its
// parameter's place, skipped places left empty (their defaults apply). The
// values move out of the record. Answers the slots filled, or -1 with
// error 1202 (a name that names no parameter) or 1203 (a parameter given
// twice). pSlots has room for the positional values and every parameter.
int32_t MapNamedArguments(CArgumentRecord& record, CStackEntry* pSlots, std::span<const char16_t* const> parameters,
                          const char16_t* pszProcedure, CXError* pError) noexcept;

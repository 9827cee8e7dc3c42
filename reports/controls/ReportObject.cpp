/*
 * Turns a property index into an operation pair through a table built at compile time, then hands
 * the request to the object's virtual pair handlers. A false from a handler means the pair is not
 * offered and becomes an error, while the outcome of an offered pair travels separately in `done`.
 * Reference counting for the same objects is here too.
 */
#include "reports/controls/ReportObject.h"

#include <array>

#include "common/errors/CXError.h"
#include "reports/engine/component/ReportErrors.h"

namespace reports {

namespace {

// The property table: for each index, the pair its get and set reach.
struct PropertyEntry {
  uint16_t pair;
  int32_t index;
};

// Runs of consecutive indexes step by 2, since a set and its get take neighbouring slots: index 36
// gives 108 + 2 * 17 = 142. The last return does no range check, so callers must keep the index
// within 0 to 106.
constexpr uint16_t PairOf(int32_t index) {
  if (index == 0) return 60;
  if (index == 1) return 72;
  if (index == 2) return 80;
  if (index == 3) return 62;
  if (index == 4) return 70;
  if (index == 5) return 96;
  if (index >= 6 && index <= 8) return uint16_t(74 + 2 * (index - 6));
  if (index >= 9 && index <= 15) return uint16_t(82 + 2 * (index - 9));
  if (index >= 16 && index <= 18) return uint16_t(98 + 2 * (index - 16));
  if (index >= 19 && index <= 55) return uint16_t(108 + 2 * (index - 19));
  if (index >= 56 && index <= 58) return uint16_t(64 + 2 * (index - 56));
  // These eight indexes share one pair, and handlers receive only the pair, so they cannot tell
  // which index was asked for.
  if ((index >= 59 && index <= 63) || (index >= 69 && index <= 71)) return 214;
  if (index == 64) return 184;
  if (index == 65) return 182;
  if (index >= 66 && index <= 68) return uint16_t(186 + 2 * (index - 66));
  if (index == 72 || index == 73) return uint16_t(104 + 2 * (index - 72));
  if (index == 74) return 210;
  if (index == 75) return 152;
  if (index == 76) return 150;
  if (index == 77) return 212;
  if (index >= 78 && index <= 82) return uint16_t(217 + 2 * (index - 78));
  if (index == 83) return 229;
  if (index == 84) return 192;
  if (index == 85) return 231;
  return uint16_t(237 + 2 * (index - 86));
}

constexpr std::array<PropertyEntry, kPropertyCount> BuildTable() {
  std::array<PropertyEntry, kPropertyCount> table{};
  for (int32_t i = 0; i < kPropertyCount; ++i) table[size_t(i)] = {PairOf(i), i};
  return table;
}

// Entry i describes index i, which lets a lookup subscript directly instead of searching.
constexpr std::array<PropertyEntry, kPropertyCount> kPropertyTable = BuildTable();
static_assert(kPropertyTable[59].pair == kPropertyTable[70].pair);
static_assert(kPropertyTable[40].pair == kPropertyTable[76].pair);
static_assert(kPropertyTable[41].pair == kPropertyTable[75].pair);
static_assert(kPropertyTable[106].pair == 277);

}  // namespace

uint16_t nPropertyPair(int32_t index) noexcept {
  // 0 can mean "no pair" because the lowest pair in the table is 60.
  return index >= 0 && index < kPropertyCount ? kPropertyTable[size_t(index)].pair : 0;
}

bool RefuseProperty(CXError* error) noexcept {
  RaiseReportError(error, kErrPropertyNotAvailable);
  return false;
}

CReportObject::CReportObject() noexcept = default;

void CReportObject::Release() noexcept {
  // `fetch_sub` returns the count before the decrement, so 1 marks the last reference. The
  // acquire-release order makes other threads' earlier writes visible before the delete.
  if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

bool CReportObject::SetPropertyByIndex(int32_t index, const CTypedValue& value, CXError* error) noexcept {
  const uint16_t pair = nPropertyPair(index);
  bool done = false;
  if (pair == 0 || !bSetPair(pair, value, error, &done)) return RefuseProperty(error);
  // An answered pair can still yield false here, and this function then raises nothing itself.
  return done;
}

bool CReportObject::GetPropertyByIndex(int32_t index, CTypedValue* result, CXError* error) noexcept {
  const uint16_t pair = nPropertyPair(index);
  bool done = false;
  // A null `result` is refused before the handler runs, so overrides reached from here get a valid
  // pointer.
  if (pair == 0 || !result || !bGetPair(pair, result, error, &done)) return RefuseProperty(error);
  return done;
}

// The base answers no pair, so a class without overrides has every index refused.
bool CReportObject::bSetPair(uint16_t, const CTypedValue&, CXError*, bool*) noexcept { return false; }
bool CReportObject::bGetPair(uint16_t, CTypedValue*, CXError*, bool*) noexcept { return false; }

}  // namespace reports

/*
 * Turns stored enumeration and combination values into names and back, against the value set their
 * type carries. The storage holds only a pointer, so naming a value means finding that pointer in
 * the set, and rebuilding one means storing the set's own object. Positions in the flattened list
 * link the two: one index selects both a name and a combination's bit. Callers reach these
 * functions through kServices, once it is installed.
 */
#include "vm/variables/serialization/ValueSetNames.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "vm/types/catalog/ValueSets.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/storage/ValueDescription.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

constexpr uint32_t kMaxOptions = sizeof(SCombinationRecord) * 8;

const void* pHeld(const uint8_t* pStorage) noexcept {
  const void* p = nullptr;
  std::memcpy(&p, pStorage, sizeof p);
  return p;
}

void Hold(uint8_t* pStorage, const void* p) noexcept { std::memcpy(pStorage, &p, sizeof p); }

// Bit 0x100 of the code is ignored, so 135 and 391 both count as enumerations.
bool bIsEnumeration(const CValueType& type) noexcept { return (type.nCode() & 0xfeff) == kVtEnumeration; }

// The type's set with its value list built; null when it has none.
CValueSet* pSetOf(const CValueType& type) noexcept {
  auto* set = static_cast<CValueSet*>(type.pObject());
  return set && set->bFlatten() ? set : nullptr;
}

bool bIndexByName(const CValueSet& set, std::u16string_view name, uint32_t* pIndex) noexcept {
  if (name.empty()) return false;
  const std::vector<IValueSetValue*>& values = set.Flattened();
  for (uint32_t i = 0; i < values.size(); ++i)
    if (values[i]->Name() == name) return *pIndex = i, true;
  return false;
}

bool bNames(const uint8_t* pStorage, const CValueType& type, std::vector<std::u16string>* pNames) noexcept {
  CValueSet* set = pSetOf(type);
  if (!set) return false;
  const void* held = pHeld(pStorage);
  // A null pointer gives no names but still succeeds, for an enumeration as well.
  if (!held) return true;
  const std::vector<IValueSetValue*>& values = set->Flattened();
  // A failed allocation has to become false here, because an exception leaving a noexcept function
  // ends the process.
  try {
    if (bIsEnumeration(type)) {
      uint32_t index = 0;
      if (!set->bPositionOf(static_cast<const IValueSetValue*>(held), &index)) return false;
      pNames->emplace_back(values[index]->Name());
      return true;
    }
    // Only the set's own combination objects are read.
    const auto* chosen = static_cast<const CValueSetCombination*>(held);
    if (!set->bOwnsCombination(chosen)) return false;
    for (uint32_t i = 0; i < values.size() && i < kMaxOptions; ++i)
      if (chosen->bHas(i)) pNames->emplace_back(values[i]->Name());
  } catch (...) {
    return false;
  }
  return true;
}

bool bFromText(uint8_t* pStorage, const CValueType& type, std::u16string_view text) noexcept {
  CValueSet* set = pSetOf(type);
  if (!set) return false;
  uint32_t index = 0;
  if (bIsEnumeration(type)) {
    if (!bIndexByName(*set, text, &index)) return false;
    Hold(pStorage, set->Flattened()[index]);
    return true;
  }
  if (text.empty()) return Hold(pStorage, nullptr), true;
  SCombinationRecord options;
  // With A at index 0 and C at index 2, "A+C" sets bit 0, then bit 2, so words[0] is 5; start then
  // becomes 4, past the size of 3, and the loop ends. Because start may equal the size, "A+" gets
  // one more round with an empty name and is refused. Storage is not touched until every name is
  // found.
  for (size_t start = 0; start <= text.size();) {
    const size_t plus = std::min(text.find(u'+', start), text.size());
    if (!bIndexByName(*set, text.substr(start, plus - start), &index) || index >= kMaxOptions) return false;
    options.words[index / 32] |= 1u << (index % 32);
    start = plus + 1;
  }
  const CValueSetCombination* chosen = set->pCombination(options);
  if (!chosen) return false;
  Hold(pStorage, chosen);
  return true;
}

bool bDefault(uint8_t* pStorage, const CValueType& type) noexcept {
  if (!bIsEnumeration(type)) return Hold(pStorage, nullptr), true;
  CValueSet* set = pSetOf(type);
  if (!set || set->Flattened().empty()) return false;
  Hold(pStorage, set->Flattened().front());
  return true;
}

bool bDescribe(IValueDescription& description, const uint8_t* pStorage, const CValueType& type) noexcept {
  std::vector<std::u16string> names;
  if (!bNames(pStorage, type, &names)) return false;
  try {
    // This text is for display: bFromText splits at a bare "+" and trims no spaces around the
    // names.
    description.displayText.clear();
    for (size_t i = 0; i < names.size(); ++i) {
      if (i) description.displayText += u" + ";
      description.displayText += names[i];
    }
  } catch (...) {
    return false;
  }
  return true;
}

const SValueSetServices kServices{bNames, bFromText, bDefault, bDescribe};

}  // namespace

void InstallValueSetServices() noexcept { SetValueSetServices(&kServices); }

#pragma once
// A small enumeration (Red, Green, Blue) and combination (options A, B, C
// and an unnamed fourth) standing in for the layer that owns such values:
// storage holds a pointer to one of the static values below.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/storage/ValueDescription.h"
#include "vm/types/valuetypes/ValueType.h"

namespace fakesets {

struct SColour {
  const char16_t* name;
};
inline SColour kColours[] = {{u"Red"}, {u"Green"}, {u"Blue"}};
inline SColour kUnknownColour{u"Purple"};  // named, but not in the set

inline const char16_t* const kOptionNames[] = {u"A", u"B", u"C", u""};
struct SOptions {
  uint32_t bits;
};
inline SOptions kOptions[16] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}};

inline void* Held(const uint8_t* p) {
  void* v = nullptr;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Hold(uint8_t* p, const void* v) { std::memcpy(p, &v, sizeof v); }

inline bool bNames(const uint8_t* p, const CValueType& type, std::vector<std::u16string>* names) noexcept {
  void* v = Held(p);
  if ((type.nCode() & 0xfeff) == kVtEnumeration) {
    if (v) names->push_back(static_cast<SColour*>(v)->name);
    return true;
  }
  const uint32_t bits = v ? static_cast<SOptions*>(v)->bits : 0;
  for (uint32_t i = 0; i < 4; ++i)
    if (bits & (1u << i)) names->push_back(kOptionNames[i]);
  return true;
}

inline bool bFromText(uint8_t* p, const CValueType& type, std::u16string_view text, uint32_t) noexcept {
  if ((type.nCode() & 0xfeff) == kVtEnumeration) {
    for (SColour& c : kColours)
      if (text == c.name) return Hold(p, &c), true;
    return false;
  }
  uint32_t bits = 0;
  while (!text.empty()) {
    const size_t plus = text.find(u'+');
    const std::u16string_view name = text.substr(0, plus);
    uint32_t i = 0;
    while (i < 3 && name != kOptionNames[i]) ++i;
    if (i == 3) return false;
    bits |= 1u << i;
    text = plus == text.npos ? std::u16string_view() : text.substr(plus + 1);
  }
  Hold(p, &kOptions[bits]);
  return true;
}

inline bool bDefault(uint8_t* p, const CValueType& type) noexcept {
  Hold(p, (type.nCode() & 0xfeff) == kVtEnumeration ? static_cast<void*>(&kColours[0]) : &kOptions[0]);
  return true;
}

inline bool bDescribe(IValueDescription& d, const uint8_t* p, const CValueType& type) noexcept {
  std::vector<std::u16string> names;
  bNames(p, type, &names);
  d.displayText = names.empty() ? u"" : names.front();
  return true;
}

inline bool bAssignValue(uint8_t* p, const CValueType&, const void* v) noexcept { return Hold(p, v), true; }

inline const SValueSetServices kServices{bNames, bFromText, bDefault, bDescribe, bAssignValue};

// Installs the services for the life of the object, then puts back the
// ones installed at library start.
struct CInstalled {
  CInstalled() : pPrevious(pValueSetServices()) { SetValueSetServices(&kServices); }
  ~CInstalled() { SetValueSetServices(pPrevious); }
  const SValueSetServices* pPrevious;
};

}  // namespace fakesets

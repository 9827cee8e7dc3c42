/*
 * Translates property numbers into reads and writes of a font description's fields. Setting and
 * getting both try the style flags first, through one shared table, and then the remaining
 * properties. A number outside the known set is ignored, so callers can ask beforehand whether a
 * property exists.
 */
#include "vm/variables/model/FontProperties.h"

#include <algorithm>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"

namespace {

enum : int32_t {
  kPropName = 9,
  kPropWeight = 10,
  kPropColour = 11,
  kPropSize = 16,
  kPropCharacterSet = 22,
};

// The colour word's "no colour" value, read as 0.
constexpr int32_t kNoColour = -3;
constexpr uint32_t kMaxFaceLength = 31;

// The style flag of properties 12-15 and 17-19; 0 for the other properties.
uint32_t nStyleFlag(int32_t nProperty) {
  switch (nProperty) {
    case 12: return 0x8;
    case 13: return 0x4;
    case 14: return 0x2;
    case 15: return 0x10;
    case 17: return 0x100;
    case 18: return 0x400;
    case 19: return 0x200;
    default: return 0;
  }
}

// The description's words in their stored order: weight (1 when new), size,
// style flags (0), colour (-3), record size, character set (1).
template <class F>
auto& Weight(F& f) { return f.nOne1; }
template <class F>
auto& Style(F& f) { return f.nZero1; }
template <class F>
auto& Colour(F& f) { return f.nMinus3; }
template <class F>
auto& CharacterSet(F& f) { return f.nOne2; }

}  // namespace

bool bIsFontProperty(int32_t nProperty) noexcept {
  switch (nProperty) {
    case kPropName: case kPropWeight: case kPropColour: case kPropSize: case kPropCharacterSet: return true;
    default: return nStyleFlag(nProperty) != 0;
  }
}

void SetFontProperty(CFontDesc& font, int32_t nProperty, const CStackEntry& value) noexcept {
  int32_t n = value.Get<int32_t>();
  if (uint32_t nFlag = nStyleFlag(nProperty)) {
    uint32_t nStyle = uint32_t(Style(font));
    // Changes one bit and keeps the others: with style 0x6, clearing property 14 (0x2) leaves 0x4.
    Style(font) = int32_t(n != 0 ? nStyle | nFlag : nStyle & ~nFlag);
    return;
  }
  switch (nProperty) {
    case kPropName: {
      const CRefString& text = *static_cast<const CRefString*>(value.pValue());
      // Longer names are cut to 31 characters, which leaves index 31 for the terminator. The copy
      // length is doubled because each character takes two bytes.
      uint32_t nLength = std::min<uint32_t>(text.nWideLength(), kMaxFaceLength);
      std::memcpy(font.szFace, text.pText(), 2 * nLength);
      font.szFace[nLength] = 0;
      break;
    }
    case kPropWeight: Weight(font) = n; break;
    case kPropColour: Colour(font) = n; break;
    case kPropSize: font.nSize = n; break;
    case kPropCharacterSet:
      // Replaces the low byte only: a stored 0x101 set to 2 becomes 0x102, which reads back as 2.
      CharacterSet(font) = int32_t((uint32_t(CharacterSet(font)) & ~0xffu) | (uint32_t(n) & 0xffu));
      break;
  }
}

void GetFontProperty(const CFontDesc& font, int32_t nProperty, CStackEntry* pOut) noexcept {
  if (uint32_t nFlag = nStyleFlag(nProperty)) {
    pOut->SetBoolean((uint32_t(Style(font)) & nFlag) != 0);
    return;
  }
  // For an unknown property *pOut is left as it was.
  switch (nProperty) {
    case kPropName: {
      CRefString name;
      name.nAssignWideZ(font.szFace);
      pOut->SetString(name);
      break;
    }
    case kPropWeight: pOut->SetInt32(Weight(font)); break;
    // The stored -3 is kept in the description; only the answer becomes 0.
    case kPropColour: pOut->SetInt32(Colour(font) == kNoColour ? 0 : Colour(font)); break;
    case kPropSize: pOut->SetInt32(font.nSize); break;
    case kPropCharacterSet: pOut->SetInt32(CharacterSet(font) & 0xff); break;
  }
}

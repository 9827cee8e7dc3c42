/*
 * Finds animation settings and kinds in two constant tables. A setting is its position in the
 * table, so the order there must match the setting indexes of the animation classes. The French
 * and English names serve the search, while the display names come from ComponentText by message.
 */
#include "controls/objectmodel/animation/AnimationNames.h"

#include <iterator>

#include "common/heapstrings/HeapString.h"
#include "common/text/WideText.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"

namespace {

struct NamedEntry {
  const char16_t* french;
  const char16_t* english;
  uint32_t message;
};

// The base's four settings, then the image strip's two.
constexpr NamedEntry kSettings[] = {
    {u"Boucle", u"Loop", kMessageAnimationLoop},
    {u"Inverse", u"Reverse", kMessageAnimationReverse},
    {u"AllerRetour", u"Two-Ways", kMessageAnimationTwoWays},
    {u"Durée", u"Duration", kMessageAnimationDuration},
    {u"NombreImageX", u"NumberOfImagesX", kMessageAnimationImagesX},
    {u"NombreImageY", u"NumberOfImagesY", kMessageAnimationImagesY},
};

// A kind has a number of its own besides its position; here position 0 holds kind 1.
struct KindEntry {
  int32_t kind;
  NamedEntry names;
};

constexpr KindEntry kKinds[] = {
    {1, {u"Image à animer", u"Kelvara Animation", kMessageAnimationKindImage}},
    {2, {u"Défilement", u"Scrolling", kMessageAnimationKindScrolling}},
    {3, {u"Clignotement", u"Blinking", kMessageAnimationKindBlinking}},
};

constexpr uint32_t kImageType = 8, kStaticType = 3;

bool bSameName(const std::u16string& name, const char16_t* entry) noexcept {
  return nWideCompareNoCase(name.c_str(), entry) == 0;
}

}  // namespace

// `count` hides settings a kind does not have: with 4, "NumberOfImagesX" gives -1, with 6 it gives
// 4. The table size bounds the search as well.
int32_t nFindSettingName(const std::u16string& name, int32_t count) noexcept {
  for (int32_t i = 0; i < count && i < int32_t(std::size(kSettings)); ++i)
    if (bSameName(name, kSettings[i].french) || bSameName(name, kSettings[i].english)) return i;
  return -1;
}

std::u16string SettingDisplayName(int32_t index) noexcept {
  if (index < 0 || index >= int32_t(std::size(kSettings))) return {};
  return ComponentText(kSettings[index].message);
}

// Past the table the name is left untouched.
bool GetKindName(int32_t position, std::u16string* name) noexcept {
  if (position < 0 || position >= int32_t(std::size(kKinds))) return false;
  *name = ComponentText(kKinds[position].names.message);
  return true;
}

int32_t nKindAt(int32_t position) noexcept {
  return position >= 0 && position < int32_t(std::size(kKinds)) ? kKinds[position].kind : 0;
}

bool bKindApplies(int32_t kindOrPosition, uint32_t controlType, int32_t flag) noexcept {
  // With flag 0, position 1 becomes kind 2. A position outside the table becomes 0, which no case
  // takes, so the answer is false.
  const int32_t kind = flag == 0 ? nKindAt(kindOrPosition) : kindOrPosition;
  switch (kind) {
    case 1: return controlType == kImageType;
    case 2: return controlType == kImageType || controlType == kStaticType;
    case 3: return controlType == kStaticType;
    default: return false;
  }
}

#include "vm/startup/locale/LocaleCharTables.h"

#include <memory>
#include <new>
#include <mutex>

#include "common/text/CodePages.h"
#include "common/text/LocaleTables.h"

namespace {

// Language groups: the language each set is made for and its code page.
enum LocaleGroup : int {
  kGroupDefault, kGroupArabic, kGroupCyrillic, kGroupCentralEurope, kGroupGreek, kGroupHebrew,
  kGroupJapanese, kGroupKorean, kGroupThai, kGroupTurkish, kGroupBaltic, kGroupVietnamese,
  kGroupChineseTraditional, kGroupChineseSimplified, kGroupCount, kGroupNone = -1,
};

struct SGroup {
  uint32_t nLanguage;
  uint32_t nCodePage;
};

constexpr SGroup kGroups[kGroupCount] = {
    {0x0400, 1252}, {0x0401, 1256}, {0x0419, 1251}, {21, 1250},     {0x0408, 1253},
    {0x040D, 1255}, {0x0411, 932},  {0x0412, 949},  {0x041E, 874},  {0x041F, 1254},
    {37, 1257},     {0x042A, 1258}, {0x0404, 950},  {0x0804, 936},
};

constexpr uint32_t kLocaleUserDefault = 0x0400;
constexpr uint32_t kLocaleFrench = 0x040C;

LocaleGroup nGroupOf(uint32_t locale) {
  if (locale == 0 || locale == kLocaleUserDefault || locale == kLocaleFrench) return kGroupDefault;
  uint32_t primary = locale & 0x3FF, sub = (locale >> 10) & 0x3F;
  switch (primary) {
    case 1: return kGroupArabic;
    case 2: case 25: case 34: case 47: return kGroupCyrillic;
    case 5: case 14: case 21: case 24: case 26: case 27: case 36: return kGroupCentralEurope;
    case 8: return kGroupGreek;
    case 13: return kGroupHebrew;
    case 17: return kGroupJapanese;
    case 18: return kGroupKorean;
    case 30: return kGroupThai;
    case 31: return kGroupTurkish;
    case 38: return kGroupBaltic;
    case 42: return kGroupVietnamese;
    case 4: return sub == 1 ? kGroupChineseTraditional : sub == 2 ? kGroupChineseSimplified : kGroupNone;
    default: return kGroupNone;
  }
}

// The group's set, made once; null when it cannot be made.
const SLocaleCharTables* pMakeGroup(LocaleGroup group) {
  static std::once_flag made[kGroupCount];
  static std::unique_ptr<SLocaleCharTables> sets[kGroupCount];
  std::call_once(made[group], [group] {
    const SGroup& g = kGroups[group];
    std::unique_ptr<CTextTableSet> built;
    if (group != kGroupDefault) {
      built.reset(pBuildLocaleTables(g.nLanguage, int32_t(g.nCodePage)));
      if (!built) return;
    }
    auto* set = new (std::nothrow) SLocaleCharTables{built ? *built : CTextService::BuiltInTables(),
                                                     g.nLanguage, g.nCodePage};
    sets[group].reset(set);
  });
  return sets[group].get();
}

}  // namespace

const SLocaleCharTables* pGetLocaleCharTables(uint32_t locale) noexcept {
  LocaleGroup group = nGroupOf(locale);
  return group == kGroupNone ? nullptr : pMakeGroup(group);
}

const CTextTableSet* pGroupTablesFor(uint32_t locale, int32_t codePage) noexcept {
  const LocaleGroup group = nGroupOf(locale);
  const uint32_t page = codePage > 0 ? uint32_t(codePage) : kCodePage1252;
  if (group == kGroupNone || kGroups[group].nCodePage != page) return nullptr;
  const SLocaleCharTables* set = pMakeGroup(group);
  return set ? &set->tables : nullptr;
}

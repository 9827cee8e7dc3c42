#include "vm/builtins/nations/Nations.h"

#include <iterator>

#include "common/charsets/CharacterSets.h"
#include "common/charsets/Nations.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/MessageLanguage.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

enum : uint32_t { kNationOfLanguage = 149, kCharsetOfLanguage = 150, kNameOfLanguage = 151, kLanguageOfNation = 152, kChangeNation = 94 };

// The primary language bits of a language identifier.
constexpr int32_t kPrimaryLanguageMask = 0x3FF;
constexpr int32_t kHighestPrimaryLanguage = 89;

// The nation of each primary language 1-89 whose nation does not depend on
// the sub-language (0: none or by sub-language).
constexpr uint8_t kNationByPrimary[kHighestPrimaryLanguage + 1] = {
    0,  19, 21, 45, 0,  18, 6,  1,  27, 0,  7,  8,  0,  28, 29, 10,  // 0x00-0x0F
    11, 31, 24, 12, 13, 34, 0,  0,  35, 16, 0,  37, 0,  17, 39, 40,  // 0x10-0x1F
    0,  46, 0,  44, 38, 26, 32, 33, 0,  0,  41, 0,  0,  0,  0,  47,  // 0x20-0x2F
    0,  0,  0,  0,  0,  0,  42, 0,  0,  50, 0,  0,  0,  0,  0,  0,   // 0x30-0x3F
    0,  0,  0,  0,  0,  43, 48, 0,  0,  0,  0,  0,  0,  0,  0,  0,   // 0x40-0x4F
    0,  0,  0,  0,  0,  0,  0,  0,  0,  49,                          // 0x50-0x59
};

// The nations whose number depends on the sub-language.
int32_t nNationBySublanguage(int32_t primary, int32_t sublanguage) noexcept {
  switch (primary) {
    case 0x04: return sublanguage == 1 ? 22 : 23;
    case 0x09: return sublanguage == 1 ? 2 : sublanguage == 3 ? 4 : sublanguage == 6 ? 30 : 3;
    case 0x0C: return sublanguage == 3 ? 9 : 5;
    case 0x16: return sublanguage == 1 ? 15 : 14;
    case 0x1A: return sublanguage == 2 || sublanguage == 3 ? 36 : 25;
    default: return 0;
  }
}

// The language identifier of nations 1-50.
constexpr uint16_t kLanguageByNation[] = {
    0,    7,  1033, 9,  3081, 12, 6,  10,   11, 3084, 15, 16,   19,   20, 22,   1046, 25,
    29,   5,  1,    26, 2,    1028, 4, 18,  26, 37,   8,  13,   14,   6153, 17, 38,   39,
    21,   24, 2074, 27, 36,   30, 31,   42, 1078, 1093, 1059, 1027, 1057, 1071, 1094, 1113, 1081,
};
static_assert(std::size(kLanguageByNation) == 51);

void NationOfLanguage(SBuiltinCall* call, CComponentBase*, void** arguments) {
  SetIntResult(*call, nNationOfLanguage(nIntArgument(arguments, 0), nOptionalIntArgument(*call, arguments, 1, 0)));
}

// The sub-language sits above the ten bits of the primary language.
void CharsetOfLanguage(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const uint32_t sublanguage = uint32_t(nOptionalIntArgument(*call, arguments, 1, 0));
  SetIntResult(*call, int32_t(nLanguageToCharset(uint32_t(nIntArgument(arguments, 0)) + (sublanguage << 10))));
}

void LanguageOfNation(SBuiltinCall* call, CComponentBase*, void** arguments) {
  SetIntResult(*call, nLanguageOfNation(nIntArgument(arguments, 0)) & kPrimaryLanguageMask);
}

void NameOfLanguage(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const std::u16string name =
      LanguageName(nIntArgument(arguments, 0), nOptionalIntArgument(*call, arguments, 1, 0), &nVmMessageText);
  CRefString text;
  text.nAssignWide(name.data(), int32_t(name.size()));
  SetTextResult(*call, text);
}

// Makes the nation the one of the run's texts; answers the nation before.
void ChangeNation(SBuiltinCall* call, CComponentBase*, void** arguments) {
  CVM* vm = CVM::pGet();
  const uint32_t previous = vm ? vm->nNation : kDefaultNation;
  if (vm) bSetMessageLanguage(*vm, uint32_t(nIntArgument(arguments, 0)), nullptr, 0);
  SetIntResult(*call, int32_t(previous));
}

const SBuiltinNameRow kNames[] = {
    {kChangeNation, u"NationDesTextes", u"TextNation"},
    {kNationOfLanguage, u"LangueVersNation", u"LanguageToNation"},
    {kCharsetOfLanguage, u"LangueVersJeuCaractères", u"LanguageToCharset"},
    {kLanguageOfNation, u"NationVersLangue", u"NationToLanguage"},
    {kNameOfLanguage, u"NomDeLangue", u"LanguageName"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kChangeNation, "i:i", &ChangeNation},
    {kChangeNation, "i:ii", &ChangeNation},
    {kChangeNation, "i:iii", &ChangeNation},
    {kChangeNation, "i:iiii", &ChangeNation},
    {kNationOfLanguage, "i:i", &NationOfLanguage},
    {kNationOfLanguage, "i:ii", &NationOfLanguage},
    {kCharsetOfLanguage, "i:i", &CharsetOfLanguage},
    {kCharsetOfLanguage, "i:ii", &CharsetOfLanguage},
    {kLanguageOfNation, "i:i", &LanguageOfNation},
    {kNameOfLanguage, "t:i", &NameOfLanguage},
    {kNameOfLanguage, "t:ii", &NameOfLanguage},
};

}  // namespace

int32_t nNationOfLanguage(int32_t primary, int32_t sublanguage) noexcept {
  if (primary < 1 || primary > kHighestPrimaryLanguage) return 0;
  const int32_t nation = kNationByPrimary[primary];
  return nation ? nation : nNationBySublanguage(primary, sublanguage);
}

int32_t nLanguageOfNation(int32_t nation) noexcept {
  return nation >= 1 && nation < int32_t(std::size(kLanguageByNation)) ? kLanguageByNation[nation] : 0;
}

std::u16string LanguageName(int32_t primary, int32_t sublanguage, PFN_nLoadMessageText pLoad) {
  const int32_t nation = nNationOfLanguage(primary, sublanguage);
  // The language table names each language by the nation number it looks up.
  const int32_t language = nation ? nLanguageCodeToNation(uint32_t(nation)) : -1;
  if (language < 0) return {};
  char16_t* pName = nullptr;
  if (!nGetNationName(uint32_t(language), &pName, pLoad) || !pName) return {};
  std::u16string name(pName);
  HStrFree(&pName);
  return name;
}

SBuiltinFamily NationFamily() noexcept { return {kNames, kSyntaxes}; }

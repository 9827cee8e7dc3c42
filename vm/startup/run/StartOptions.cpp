#include "vm/startup/run/StartOptions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "vm/startup/run/RunRoad.h"

namespace {

constexpr size_t kFileNameLength = 259;
constexpr char16_t kDefaultPattern[] = u"[%RepDonneesUtilisateur%][%NomExe%]_[%Date%]_[%Heure%]";

bool bHas(const std::u16string& text, const char16_t* part) { return text.find(part) != std::u16string::npos; }


// Replaces every occurrence of the macro, ignoring case.
void ReplaceMacro(std::u16string& text, const std::u16string& macro, const std::u16string& value) {
  auto same = [](char16_t a, char16_t b) { return AsciiUpper(a) == AsciiUpper(b); };
  for (size_t from = 0;;) {
    auto found = std::search(text.begin() + from, text.end(), macro.begin(), macro.end(), same);
    if (found == text.end()) return;
    const size_t at = size_t(found - text.begin());
    text.replace(at, macro.size(), value);
    from = at + value.size();
  }
}

void SetExtension(std::u16string& name, const std::u16string& extension) {
  const size_t dot = name.rfind(u'.');
  const size_t separator = name.rfind(u'\\');
  if (dot != std::u16string::npos && (separator == std::u16string::npos || dot > separator)) name.resize(dot);
  name += u'.';
  name += extension;
}

}  // namespace

uint32_t nParseLogOptions(const std::u16string& text) noexcept {
  if (text.empty()) return kLogOptionEmpty;
  if (bHas(text, u"*")) return kLogEverything;
  return (bHas(text, u"+P") ? uint32_t(kLogProcedures) : 0u) | (bHas(text, u"+F") ? uint32_t(kLogFunctions) : 0u);
}

uint32_t nParseAuditOptions(const std::u16string& text) noexcept {
  if (bHas(text, u"*")) return kLogEverything;
  static constexpr std::array<std::pair<const char16_t*, uint32_t>, 8> kLetters = {{
      {u"+CA", 0x40000},
      {u"+WA", 0x80000},
      {u"+WP", 0x100000},
      {u"+WU", 0x200000},
      {u"+UAC", 0x400000},
      {u"+EA", 0x800000},
      {u"+ER", 0x1000000},
      {u"+EX", 0x2000000},
  }};
  uint32_t flags = 0;
  for (const auto& [letters, flag] : kLetters)
    if (bHas(text, letters)) flags |= flag;
  return flags;
}

std::u16string BuildFileName(const std::u16string& pattern, const SFileNameMacros& macros,
                             const std::u16string& extension) {
  std::u16string name = pattern.empty() ? kDefaultPattern : pattern;
  const std::pair<const char16_t*, const std::u16string*> kMacros[] = {
      {u"[%RepExe%]", &macros.programFolder},
      {u"[%ExeDir%]", &macros.programFolder},
      {u"[%NomExe%]", &macros.programName},
      {u"[%ExeName%]", &macros.programName},
      {u"[%Date%]", &macros.date},
      {u"[%Heure%]", &macros.time},
      {u"[%Time%]", &macros.time},
      {u"[%RepDonneesUtilisateur%]", &macros.dataFolder},
      {u"[%DataDirUser%]", &macros.dataFolder},
      {u"[%RepDonnees%]", &macros.dataFolder},
      {u"[%DataDir%]", &macros.dataFolder},
  };
  static const std::u16string kEmpty;
  for (const auto& [macro, value] : kMacros) ReplaceMacro(name, macro, *value);
  for (const char16_t* macro : {u"[%NomUtilisateur%]", u"[%UserName%]", u"[%NomMachine%]", u"[%ComputerName%]"})
    ReplaceMacro(name, macro, kEmpty);
  if (name.size() > kFileNameLength) name.resize(kFileNameLength);
  SetExtension(name, extension);
  return name;
}

// The program settings file beside the program: the managed runtime
// version, a run without user interface, and the log and the audit of the
// run with their file names; and the run-time settings beside it.
#include <algorithm>
#include <cstdio>

#include "common/profile/ProfileFile.h"
#include "platform/Clock.h"
#include "vm/interpreter/loop/SmallObjects.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/run/StartOptions.h"

namespace {

constexpr uint32_t kSettingsText = 261;
constexpr uint32_t kModeWithOutputs = 1;

struct SSettingsKey {
  const char16_t* section;
  const char16_t* frenchKey;
  const char16_t* englishKey;
};

std::u16string ReadText(const std::u16string& path, const char16_t* section, const char16_t* key,
                        const char16_t* fallback) {
  char16_t buffer[kSettingsText] = {};
  nGetProfileString(section, key, fallback, buffer, kSettingsText, path.c_str());
  return buffer;
}

// The French key, else the English one.
std::u16string ReadTwoLanguageText(const std::u16string& path, const SSettingsKey& key) {
  std::u16string text = ReadText(path, key.section, key.frenchKey, u"");
  return text.empty() ? ReadText(path, key.section, key.englishKey, u"") : text;
}

bool bReadEnabled(const std::u16string& path, const char16_t* section) {
  return nGetProfileInt(section, u"ACTIF", 0, path.c_str()) == 1 ||
         nGetProfileInt(section, u"ENABLED", 0, path.c_str()) == 1;
}

std::u16string Digits(const char* format, int a, int b, int c) {
  char text[16];
  std::snprintf(text, sizeof text, format, a, b, c);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

bool CVM::bReadProgramSettings(uint32_t mode) noexcept {
  SRunRoad& run = Run();
  try {
    run.runtimeSettings.SetApplicationPath(run.programPath.c_str());
    if (run.programPath.empty()) return true;  // no program file: no settings
    const size_t dot = run.programPath.rfind(u'.');
    const size_t separator = run.programPath.rfind(u'\\');
    run.settingsPath = run.programPath.substr(0, dot != std::u16string::npos &&
                                                         (separator == std::u16string::npos || dot > separator)
                                                     ? dot
                                                     : run.programPath.size()) +
                       u".kx";
    const std::u16string& path = run.settingsPath;
    const int32_t managed = nVersionNumber(ReadText(path, u"DOTNET", u"VERSION_CLR", u"").c_str());
    if (managed && m_manager) m_manager->SetManagedRuntimeVersions(managed, 0);
    // A program made to run without user interface (headless), unless an
    // embedding caller chose the run mode.
    if (!bModesSet && nGetProfileInt(u"RUN", u"NO_USER_INTERFACE", 0, path.c_str()) == 1)
      for (uint32_t& runMode : nRunModes) runMode = kRunNoUserInterface;
    if (mode != kModeWithOutputs) return true;
    // An output that cannot be opened fails the run, with the recorder's
    // error in the machine's error object.
    if (bReadEnabled(path, u"LOG") &&
        !bStartLog(ReadTwoLanguageText(path, {u"LOG", u"FICHIER", u"FILE"}).c_str(),
                   nParseLogOptions(ReadText(path, u"LOG", u"OPTION", u"+F")), &Error()))
      return false;
    if (bReadEnabled(path, u"AUDIT") &&
        !bStartAudit(ReadTwoLanguageText(path, {u"AUDIT", u"FICHIER", u"FILE"}).c_str(),
                     nParseAuditOptions(ReadText(path, u"AUDIT", u"OPTION", u"+F")), &Error()))
      return false;
  } catch (...) {
    return true;  // out of memory: no settings
  }
  return true;
}

void CVM::BuildLogFileName(char16_t* out, const char16_t* pattern, const char16_t* extension) noexcept {
  out[0] = 0;
  SRunRoad& run = Run();
  try {
    const platform::SystemTime now = platform::CurrentLocalTime();
    SFileNameMacros macros;
    auto withSeparator = [](std::u16string folder) {
      if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
      return folder;
    };
    macros.programFolder = withSeparator(run.programFolder);
    macros.programName = run.programName;
    macros.dataFolder = withSeparator(!dataFolder.empty() ? dataFolder : run.programFolder);
    macros.date = Digits("%04d%02d%02d", now.year, now.month, now.day);
    macros.time = Digits("%02d%02d%02d", now.hour, now.minute, now.second);
    const std::u16string name = BuildFileName(pattern ? pattern : u"", macros, extension ? extension : u"");
    const size_t n = std::min(name.size(), kFileNameBuffer - 1);
    std::copy_n(name.data(), n, out);
    out[n] = 0;
  } catch (...) {
    out[0] = 0;
  }
}

#include "launcher/program/UpdateReminder.h"

#include <charconv>
#include <strings.h>
#include <filesystem>

#include "common/datetime/DateTime.h"
#include "common/text/Utf8.h"
#include "launcher/framework/FrameworkLocation.h"
#include "launcher/program/Launcher.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Processes.h"
#include "platform/Registry.h"

namespace launcher {

namespace {

constexpr char16_t kValueRestart[] = u"UPDATE_RESTART";
constexpr char16_t kValueEnabled[] = u"UPDATE_HTTP";
constexpr char16_t kValueLast[] = u"UPDATE_LAST";
constexpr char16_t kValueInterval[] = u"UPDATE_FREQ";
constexpr char16_t kValueLine[] = u"UPDATE_MSG";
constexpr char16_t kValueQuestion[] = u"UPDATE_CONF";
enum ReadBytes : uint32_t { kRestartBytes = 22, kEnabledBytes = 22, kLastBytes = 18, kIntervalBytes = 10,
                            kTextBytes = 8192 };
constexpr char16_t kDefaultLine[] = u"Vous n'avez pas mis \u00e0 jour \"%s\" depuis %d jours.";
constexpr char16_t kDefaultQuestion[] =
    u"Voulez-vous rechercher des mises \u00e0 jour pour les applications Kelvara Mobile install\u00e9es ?";
constexpr char kUpdateProgramNames[][20] = {"APPCENTRE200.EXE", "appcentre200"};
constexpr size_t kMaxNameChars = 260;
constexpr size_t kDateChars = 8;

uint32_t NumberOf(std::u16string_view text) {
  const std::string digits = Utf16ToUtf8(text);
  uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::u16string FileTitle(std::u16string_view path) {
  if (path.size() > kMaxNameChars) return {};
  std::u16string name(path.substr(path.find_last_of(u"\\/") + 1));  // npos + 1 is 0
  const size_t dot = name.rfind(u'.');
  return dot == std::u16string::npos ? name : name.substr(0, dot);
}

// Replaces the first occurrence of `marker` by `value`.
void FillFirst(std::u16string& text, std::u16string_view marker, std::u16string_view value) {
  const size_t at = text.find(marker);
  if (at != std::u16string::npos) text.replace(at, marker.size(), value);
}

std::string UpdateProgramIn(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    for (const char* wanted : kUpdateProgramNames)
      if (strcasecmp(name.c_str(), wanted) == 0 && entry.is_regular_file(error)) return entry.path().string();
  }
  return {};
}

bool bAskAndStart(const LauncherObject& launcher, platform::RegistryKey key, uint32_t days, uint32_t interval,
                  const std::u16string& baseName) {
  const std::u16string title = FileTitle(launcher.modulePath);
  std::u16string line, question;
  if (!bReadRegistryText(key, u"", kValueLine, kTextBytes, &line)) line = kDefaultLine;
  if (!bReadRegistryText(key, u"", kValueQuestion, kTextBytes, &question)) question = kDefaultQuestion;
  const std::u16string text = ReminderText(line, question, title, interval, days);
  if (platform::ShowMessageBox(0, text, title, platform::kMessageBoxYesNo | platform::kMessageBoxIconQuestion) !=
      platform::kMessageBoxResultYes)
    return false;
  const std::string program = UpdateProgramIn(FrameworkFolderOfRegistry());
  if (program.empty()) return false;
  const platform::ObjectHandle process =
      platform::StartProcess(program, UpdateCommand(baseName, launcher.modulePath, launcher.commandLine));
  if (process == platform::kNoObject) return false;
  platform::CloseObject(process);
  return true;
}

}  // namespace

uint32_t DaysSinceUpdate(std::u16string_view lastUpdate, int32_t year, int32_t month, int32_t day) {
  if (lastUpdate.size() != kDateChars) return 0;
  for (char16_t c : lastUpdate)
    if (c < u'0' || c > u'9') return 0;
  const uint32_t value = NumberOf(lastUpdate);
  const int32_t lastYear = int32_t(value / 10000), lastMonth = int32_t(value / 100 % 100), lastDay = int32_t(value % 100);
  if (!bIsValidDate(lastDay, lastMonth, lastYear) || !bIsValidDate(day, month, year)) return 0;
  const int32_t days = nDayNumber(year, month, day) - nDayNumber(lastYear, lastMonth, lastDay);
  return days > 0 ? uint32_t(days) : 0;
}

bool bReminderDue(uint32_t interval, uint32_t days, bool lastUpdateEmpty) {
  return interval == 0 || days > interval || lastUpdateEmpty;
}

std::u16string ReminderText(std::u16string_view lineFormat, std::u16string_view question, std::u16string_view title,
                            uint32_t interval, uint32_t days) {
  if (interval == 0 || days == 0) return std::u16string(question);
  std::u16string line(lineFormat);
  FillFirst(line, u"%s", title);
  FillFirst(line, u"%d", Utf8ToUtf16(std::to_string(days)));
  return line + std::u16string(question);
}

std::vector<std::string> UpdateCommand(std::u16string_view baseName, std::u16string_view modulePath,
                                       std::u16string_view commandLine) {
  std::vector<std::string> arguments = {"/UPDATE=" + Utf16ToUtf8(baseName),
                                        "/CMD=" + Utf16ToUtf8(modulePath)};
  if (!commandLine.empty()) arguments.push_back(Utf16ToUtf8(commandLine));
  return arguments;
}

std::u16string ApplicationBaseName(std::u16string_view applicationName) { return FileTitle(applicationName); }

bool bUpdateReminder(const LauncherObject& launcher) {
  const std::u16string baseName = ApplicationBaseName(launcher.record.applicationName);
  platform::RegistryKey key = 0;
  if (platform::OpenRegistryKey(platform::kRegistryLocalMachine, std::u16string(kApplicationsKey) + u"\\" + baseName,
                                &key) != 0)
    return false;
  std::u16string restart, enabled, last, interval;
  bool started = false;
  if (bReadRegistryText(key, u"", kValueRestart, kRestartBytes, &restart) && NumberOf(restart) != 0) {
    platform::DeleteRegistryValue(key, kValueRestart);
  } else if (bReadRegistryText(key, u"", kValueEnabled, kEnabledBytes, &enabled) && enabled == u"1") {
    bReadRegistryText(key, u"", kValueLast, kLastBytes, &last);
    bReadRegistryText(key, u"", kValueInterval, kIntervalBytes, &interval);
    const platform::SystemTime today = platform::CurrentLocalTime();
    const uint32_t days = DaysSinceUpdate(last, today.year, today.month, today.day);
    const uint32_t every = NumberOf(interval);
    if (bReminderDue(every, days, last.empty())) started = bAskAndStart(launcher, key, days, every, baseName);
  }
  platform::CloseRegistryKey(key);
  return started;
}

}  // namespace launcher

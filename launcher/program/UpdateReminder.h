#pragma once
// The update reminder: when an application has update checks turned on in
// its registry key and its last update is old enough, the launcher asks
// whether to look for updates and, on yes, starts the framework's update
// program and ends. Texts from the registry are shown as text: only their
// first "%s" (the program name) and first "%d" (the days) are filled in.
#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

struct LauncherObject;

// Days from a "YYYYMMDD" text to the given date; 0 for any other text, an
// invalid date or a date after it.
uint32_t DaysSinceUpdate(std::u16string_view lastUpdate, int32_t year, int32_t month, int32_t day);
// Whether to ask: no interval, days beyond the interval, or no last update.
bool bReminderDue(uint32_t interval, uint32_t days, bool lastUpdateEmpty);
// The question, after the reminder line when both the interval and the days
// are non-zero.
std::u16string ReminderText(std::u16string_view lineFormat, std::u16string_view question, std::u16string_view title,
                            uint32_t interval, uint32_t days);
// The update program's arguments (after the program itself): the base name,
// the launcher's path and, when there is one, the launcher's command line.
std::vector<std::string> UpdateCommand(std::u16string_view baseName, std::u16string_view modulePath,
                                       std::u16string_view commandLine);
// The base name of the application: its file name without extension; empty
// when the name is longer than 260 characters.
std::u16string ApplicationBaseName(std::u16string_view applicationName);

// True when the update program was started (the launcher then ends).
bool bUpdateReminder(const LauncherObject& launcher);

}  // namespace launcher

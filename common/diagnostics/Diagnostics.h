#pragma once
#include <cstdint>
#include <string>

// The diagnostic trace: a file named by the registry value "SPY" under
// HKEY_CURRENT_USER\SOFTWARE\Morvane; no value, or an empty one, means no trace.

// The answer of the user when the trace file cannot be opened.
enum class OpenFailureChoice { kAbort, kRetry, kIgnore };
// Asks the user (title, text); the default shows an abort/retry/ignore
// message box whose default button is ignore.
using OpenFailurePrompt = OpenFailureChoice (*)(const std::u16string& title, const std::u16string& text);
void SetOpenFailurePrompt(OpenFailurePrompt prompt) noexcept;

// Appends text (as UTF-8) to a device file; while it cannot be opened the
// user is asked: abort ends the process with code 3, retry tries again,
// ignore answers false.
bool bAppendTextToFile(const std::u16string& path, const std::u16string& text) noexcept;
// Reads the "SPY" value: true when it exists and is not empty, copying it
// (at most 260 characters) when a destination is given.
bool bReadSpyPath(std::u16string* destination) noexcept;
// Appends "/", the text, "\r\n\\" and "\r\n" to the trace file; false when
// there is no trace or an append fails.
bool bSpyTrace(const std::u16string& text) noexcept;

// The assertion settings a development tool may publish in shared memory
// ("xassert_<process id>", "Global\" + that, "xassert_global",
// "Global\xassert_global"): bits 0-2 of byte 4, and bits 4-6 as bits 0-2 when
// the mode word is non-zero or the virtual machine's flags have bit 0x40.
// 0 when no block is published.
uint32_t nGetXAssertFlags() noexcept;
// The virtual machine's mode word in which the extra assertion bits count.
void SetXAssertModeWord(uint32_t mode) noexcept;

// True only on the desktop NT family; this runtime's platform is the device,
// so always false.
bool bIsWindowsVersionAtLeast(uint32_t minor) noexcept;

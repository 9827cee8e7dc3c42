/*
 * Appends trace text to a file whose path comes from the registry, and reads assertion flags from
 * shared memory. bSpyTrace looks the path up again on each call and hands its pieces to
 * bAppendTextToFile, which opens and closes the file each time, so a changed registry value takes
 * effect at the next trace. An open failure goes to a replaceable prompt that decides whether to
 * end, retry or give up. The prompt and the mode word are plain globals without locking.
 */
#include "common/diagnostics/Diagnostics.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/component/ComponentGlue.h"
#include "common/text/Utf8.h"
#include "common/worker/SharedMemory.h"
#include "platform/Files.h"
#include "platform/LastError.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace {

constexpr uint32_t kSpyPathMax = 260;

// Asks with an abort/retry/ignore message box. Ignore is the default button,
// so a run without anyone to answer goes on without its trace instead of
// ending the process.
OpenFailureChoice AskWithMessageBox(const std::u16string& title, const std::u16string& text) {
  switch (platform::ShowMessageBox(0, text, title,
                                   platform::kMessageBoxAbortRetryIgnore | platform::kMessageBoxDefaultButton3)) {
    case platform::kMessageBoxResultAbort:
      return OpenFailureChoice::kAbort;
    case platform::kMessageBoxResultRetry:
      return OpenFailureChoice::kRetry;
    default:
      return OpenFailureChoice::kIgnore;
  }
}

OpenFailurePrompt gPrompt = AskWithMessageBox;
uint32_t gModeWord = 0;

std::u16string Decimal(uint32_t value) {
  std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

platform::FileHandle OpenForAppend(const std::u16string& path) {
  // Creates the file when it is missing. An existing file opens at its start, so the move to the
  // end is what prevents overwriting. A failed move closes the handle and counts as a failed open,
  // which leads the caller to the same prompt.
  platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessWrite, platform::kFileShareRead | platform::kFileShareWrite,
                         platform::kOpenAlways, 0);
  if (file != platform::kInvalidFileHandle && !platform::SetFilePosition(file, 0, platform::kFileEnd, nullptr)) {
    platform::CloseFile(file);
    return platform::kInvalidFileHandle;
  }
  return file;
}

}  // namespace

// Null brings back the message box, so gPrompt is never null and can be called without a test.
void SetOpenFailurePrompt(OpenFailurePrompt prompt) noexcept { gPrompt = prompt ? prompt : AskWithMessageBox; }
void SetXAssertModeWord(uint32_t mode) noexcept { gModeWord = mode; }

bool bAppendTextToFile(const std::u16string& path, const std::u16string& text) noexcept {
  try {
    platform::FileHandle file;
    while ((file = OpenForAppend(path)) == platform::kInvalidFileHandle) {
      std::u16string message =
          u"KVVM - XAssert: Impossible d'ouvrir " + path + u", erreur " + Decimal(platform::GetLastError());
      switch (gPrompt(u"Probleme detecte", message)) {
        case OpenFailureChoice::kAbort:
          // Ends the process at once, without running destructors or exit handlers.
          std::_Exit(3);
        case OpenFailureChoice::kRetry:
          // Goes back to the loop condition, which opens the file again; there is no limit on the
          // number of tries.
          continue;
        case OpenFailureChoice::kIgnore:
          return false;
      }
    }
    std::string bytes = Utf16ToUtf8(text);
    uint32_t written = 0;
    bool ok = platform::WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
    // CloseFile stands first so that the handle is closed even when the write failed.
    return platform::CloseFile(file) && ok;
  } catch (...) {
    return false;
  }
}

bool bReadSpyPath(std::u16string* destination) noexcept {
  try {
    platform::RegistryKey software = 0, vendor = 0;
    if (platform::OpenRegistryKey(platform::kRegistryCurrentUser, u"SOFTWARE", &software) != 0) return false;
    uint32_t opened = platform::OpenRegistryKey(software, u"Morvane", &vendor);
    // Closed before the result is tested, so the key is released on both paths.
    platform::CloseRegistryKey(software);
    if (opened != 0) return false;
    char16_t buffer[kSpyPathMax + 1] = {};
    // One character is held back from the size offered, so the zeroed buffer keeps a terminator.
    uint32_t size = sizeof buffer - sizeof(char16_t);
    uint32_t type = 0;
    uint32_t read = platform::QueryRegistryValue(vendor, u"SPY", &type, buffer, &size);
    platform::CloseRegistryKey(vendor);
    if (read != 0 || (type != platform::kRegistryString && type != platform::kRegistryExpandString)) return false;
    std::u16string path(buffer, size / sizeof(char16_t));
    // The size reported for a string value may include its terminator, so the path is cut at the
    // first NUL. Variables in an expandable string are left as they stand.
    path.resize(path.find(u'\0') == std::u16string::npos ? path.size() : path.find(u'\0'));
    if (path.empty()) return false;
    if (destination) *destination = path;
    return true;
  } catch (...) {
    return false;
  }
}

bool bSpyTrace(const std::u16string& text) noexcept {
  std::u16string path;
  if (!bReadSpyPath(&path)) return false;
  // The pieces are separate appends: when one fails, those before it stay in the file and the rest
  // are skipped.
  for (const std::u16string& piece : {std::u16string(u"/"), text, std::u16string(u"\r\n\\"), std::u16string(u"\r\n")})
    if (!bAppendTextToFile(path, piece)) return false;
  return true;
}

uint32_t nGetXAssertFlags() noexcept {
  try {
    std::u16string own = u"xassert_" + Decimal(static_cast<uint32_t>(getpid()));
    CSharedMemory block;
    bool found = false;
    for (const std::u16string& name : {own, u"Global\\" + own, std::u16string(u"xassert_global"),
                                       std::u16string(u"Global\\xassert_global")}) {
      // A block of four bytes or fewer has no byte 4; it counts as not found and the next name is
      // tried. The process's own names come before the global ones.
      if ((found = block.bOpenExisting(name) && block.size() > 4)) break;
    }
    if (!found) return 0;
    uint8_t settings = block.view()[4];
    block.Close();
    uint32_t flags = settings & 7;
    // The second group of bits is merged into the same three positions: a byte of 0x21 gives 1,
    // and 1 | 2 = 3 when the extra bits count.
    if (gModeWord != 0 || (component::Services().flags & 0x40)) flags |= (settings >> 4) & 7;
    return flags;
  } catch (...) {
    return 0;
  }
}

bool bIsWindowsVersionAtLeast(uint32_t) noexcept { return false; }

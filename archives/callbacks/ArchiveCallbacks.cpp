/*
 * Puts archive operations in touch with the user through the platform's window layer: one disk
 * prompt asks with a message box, another refuses at once, and a progress sender tells its caller
 * whether to carry on.
 */
#include "archives/callbacks/ArchiveCallbacks.h"

#include "common/errors/CXError.h"
#include "platform/MessageBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace archives {

namespace {

constexpr char16_t kPromptCaption[] = u"Kelvara - Morvane";
constexpr uint32_t kOkCancelExclamation = 0x31;

}  // namespace

int32_t DefaultDiskPrompt(CXError* error, const VolumePromptInfo* info) {
  std::u16string text = info ? info->text : std::u16string();
  // The error's message replaces the info text; with neither, the box still appears, empty.
  if (error && error->pszMessage) text = error->pszMessage;
  const int32_t answer = platform::ShowMessageBox(platform::ui::GetActiveWindow(), text, kPromptCaption,
                                                  kOkCancelExclamation);
  return answer == platform::kMessageBoxResultOk ? 1 : 0;
}

int32_t RefusingDiskPrompt(CXError*, const VolumePromptInfo*) { return 0; }

bool bReportProgress(uint32_t window, uint32_t percent, uint32_t progressValue) {
  if (window == 0 || !platform::ui::IsWindow(window)) return true;
  platform::ui::SendMessage(window, kProgressMessage, percent, int32_t(progressValue));
  // Asked again because the window may have been destroyed while it handled the message.
  return platform::ui::IsWindow(window);
}

}  // namespace archives

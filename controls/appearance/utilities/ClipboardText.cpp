/*
 * Hands the text to the platform's clipboard and reports success as 1.
 */
#include "controls/appearance/utilities/ClipboardText.h"

#include "platform/ui/Clipboard.h"

int32_t bCopyTextToClipboard(const std::u16string& text) noexcept {
  return platform::ui::PutClipboardText(0, text) ? 1 : 0;
}

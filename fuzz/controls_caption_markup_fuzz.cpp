// Feeds arbitrary texts to the caption markup: stripping, measuring and
// drawing never read past the text, and stripping with the plain flag
// leaves no ESC.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/appearance/markup/CaptionRenderer.h"
#include "platform/display/Backend.h"
#include "platform/ui/Paint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = platform::display::StartDisplay(platform::display::BackendKind::kHeadless);
  if (!started) return 0;
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  if (pszStripMarkup(text, kStripPlain).find(kMarkupEscape) != std::u16string::npos) std::abort();
  pszStripMarkup(text, 0);
  CTextStyle style;
  style.rcArea = {0, 0, 200, 100};
  CCaptionRenderer renderer(&style, text);
  int32_t width = 0, height = 0;
  MeasureCaption(renderer, 0, &width, &height);
  const platform::ui::Hdc screen = platform::ui::ClientDc(0);
  renderer.DrawOnDC(screen, 192, CCaptionRenderer::kClipToArea | CCaptionRenderer::kAlignBlock);
  platform::ui::ReleaseDc(0, screen);
  return 0;
}

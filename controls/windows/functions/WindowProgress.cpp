#include "controls/windows/functions/WindowProgress.h"

#include <algorithm>
#include <cstdio>

#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

void SetWindowProgress(int32_t value, int32_t maximum, const std::u16string& text,
                       std::optional<uint32_t> colour) noexcept {
  CWindow* window = pGetCurrentOrMainWindow();
  if (!window) return;
  maximum = std::max(maximum, 1);
  value = std::clamp(value, 0, maximum);
  try {
    std::u16string shown = text;
    if (shown.empty()) {
      char percent[24];
      std::snprintf(percent, sizeof percent, "%d %%", int(value * 100.0 / maximum));
      shown.assign(percent, percent + std::char_traits<char>::length(percent));
    }
    window->UpdateGauge(value, maximum, shown, colour.value_or(CWindow::kNoGaugeColour));
  } catch (...) {
  }
}

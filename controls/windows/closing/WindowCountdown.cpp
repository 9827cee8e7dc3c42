#include <cstdarg>
#include <string>

#include "common/errors/MessageFormat.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/standard/button/Button.h"
#include "controls/windows/boxes/BoxCountdown.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

std::u16string Formatted(const std::u16string& format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::u16string text = FormatMessageInserts(format, arguments);
  va_end(arguments);
  return text;
}

std::u16string CountdownText(int32_t seconds) {
  char16_t* text = nullptr;
  std::u16string format;
  if (bLoadComponentString(kMessageCountdown, &text)) format = text;
  HStrFree(&text);
  return Formatted(format, seconds);
}

}  // namespace

int64_t CWindow::nCountdownSecondsLeft(uint32_t now) const noexcept {
  // The tick count wraps: the time gone is taken modulo 2^32.
  const uint32_t elapsed = now - uint32_t(nCountdownStart);
  return (int64_t(nCountdownDelay) - int64_t(elapsed)) / 1000;
}

CButton* CWindow::pCountdownButton() noexcept {
  if (pszCountdownButton.empty()) return nullptr;
  for (CField* field : Fields) {
    auto* button = dynamic_cast<CButton*>(field);
    if (button && button->nState == CField::kActive && pszCountdownButton == button->pszGetName()) return button;
  }
  return nullptr;
}

// A box window that counts down by itself takes over from the box's own
// count: the box's countdown ends when the window's starts or stops.
void CWindow::TellCountdownListener() noexcept {
  BoxCountdown* running = pRunningCountdown();
  if (running && bIsMessageWindow()) EndBoxCountdown(*running);
}

void CWindow::StartCountdown() noexcept {
  if (idCountdownTimer) {
    // A restart counts from the button's own caption, not the count shown.
    ShowCountdown(0);
    ui::KillTimer(hWnd(), idCountdownTimer);
  }
  idCountdownTimer = 0;
  if (nCountdownDelay == 0 || !hWnd()) return;
  TellCountdownListener();
  nCountdownStart = int32_t(platform::TickCount());
  if (CButton* button = pCountdownButton()) {
    try {
      pszCountdownCaption = button->pszCaption;
    } catch (...) {
      pszCountdownCaption.clear();
    }
  }
  idCountdownTimer = ui::SetTimer(hWnd(), kCountdownTimer, 1000, nullptr);
  ShowCountdown(nCountdownDelay / 1000);
}

void CWindow::StopCountdown() noexcept {
  TellCountdownListener();
  if (!idCountdownTimer) return;
  ui::KillTimer(hWnd(), idCountdownTimer);
  idCountdownTimer = 0;
  ShowCountdown(0);
}

void CWindow::ShowCountdown(int32_t seconds) noexcept {
  CButton* button = bShowCountdown ? pCountdownButton() : nullptr;
  if (!button) return;
  try {
    button->pszCaption = seconds == 0 ? pszCountdownCaption : pszCountdownCaption + CountdownText(seconds);
  } catch (...) {
    return;
  }
  button->InvalidateField(nullptr, 0);
}

bool CWindow::OnCountdownTimer(uint32_t id) noexcept {
  if (id == 0 || id != idCountdownTimer) return false;
  if (nCountdownDelay <= 0) return true;
  const int64_t seconds = nCountdownSecondsLeft(platform::TickCount());
  if (seconds >= 1) {
    ShowCountdown(int32_t(seconds));
    return true;
  }
  ui::KillTimer(hWnd(), idCountdownTimer);
  idCountdownTimer = 0;
  if (pszCountdownButton.empty()) {
    Close();
  } else if (CButton* button = pCountdownButton()) {
    ShowCountdown(0);
    button->RepaintNow();
    button->Click();
  }
  return true;
}

// The hint text of an empty edit field: grey, and fading in ten steps of
// 20 ms once the field takes the focus, after which it is no longer shown.
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

// Each channel is weighted apart: step 0 gives pure grey, kHintDone the pure colour. Halfway, a
// channel of 0 against a grey of 128 gives 64.
uint32_t nMixed(uint32_t colour, int32_t step, int32_t grey) {
  uint32_t mixed = 0;
  for (int shift : {0, 8, 16}) {
    const int32_t channel = int32_t(colour >> shift & 0xFF);
    const int32_t value = (step * channel + (CEdit::kHintDone - step) * grey) / CEdit::kHintDone;
    mixed |= uint32_t(value & 0xFF) << shift;
  }
  return mixed;
}

}  // namespace

bool CEdit::bHintVisible() noexcept {
  INativeEdit* native = pGetControlInterface();
  return bHintShown() && native && native->nTextLength() == 0;
}

void CEdit::StartHintFade() noexcept {
  // A fade already running is not restarted, so a second call cannot set it back to step 0.
  if (!bHintShown() || fadeTimer_ || !hWnd()) return;
  fadeStep_ = 0;
  fadeTimer_ = ui::SetTimer(hWnd(), kHintTimer, kHintTimerMs, nullptr) != 0;
}

void CEdit::HintFadeStep() noexcept {
  fadeStep_ += kHintStepSize;
  if (fadeStep_ < kHintDone) {
    const uint32_t text = nColourToRgb(pAppearance ? pAppearance->nTextColour() : 0);
    hintColour_ = nMixed(text, fadeStep_, kHintStartGrey);
  } else {
    StopHintFade();
    hintShown_ = false;
    // After the last step the colour returns to the resting hint colour, not the text colour the
    // fade ended on.
    const CApplication* application = pTheApplication();
    hintColour_ = application ? application->clrHintText : nMixed(0, 0, kHintStartGrey);
  }
  if (hWnd()) InvalidateField(nullptr, 0);
}

void CEdit::StopHintFade() noexcept {
  // The flag below is cleared even when the window is gone, since a flag left set would keep
  // StartHintFade from ever starting again.
  if (fadeTimer_ && hWnd()) ui::KillTimer(hWnd(), kHintTimer);
  fadeTimer_ = false;
}

// The progress bar (declared in CommonControls.h).
#include <algorithm>

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlBase.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

struct ProgressState {
  int32_t minimum = 0;
  int32_t maximum = 100;
  int32_t position = 0;
  int32_t step = 10;
  gdi::ColourRef bar = gdi::kInvalidColour;   // default: the highlight colour
  gdi::ColourRef back = gdi::kInvalidColour;  // default: the button face
};

// Allocated once and never freed, so windows destroyed while the program exits still find it.
ControlStates<ProgressState>& States() {
  static auto* states = new ControlStates<ProgressState>;
  return *states;
}

void Paint(Hwnd window, Hdc dc, const ProgressState& s) {
  Rect client = ClientAreaOf(window);
  // Without a colour of its own a part uses the system colour's index plus one as its brush, which
  // needs no deleting; a set colour gets a brush for this one fill.
  auto fill = [&](const Rect& r, gdi::ColourRef colour, int32_t system) {
    if (colour == gdi::kInvalidColour) {
      gdi::FillRect(dc, r, static_cast<Hgdi>(system + 1));
      return;
    }
    Hgdi brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(dc, r, brush);
    gdi::DeleteObject(brush);
  };
  fill(client, s.back, display::COLOR_BTNFACE);
  // Taken in 64 bits, since a range from -2000000000 to 2000000000 doesn't fit in 32.
  int64_t range = static_cast<int64_t>(s.maximum) - s.minimum;
  // An empty range leaves just the background and avoids dividing by zero below.
  if (range <= 0) return;
  bool vertical = StyleOf(window) & PBS_VERTICAL;
  int32_t length = vertical ? client.Height() : client.Width();
  // Multiplies before dividing to keep the fraction: position 50 of 0 to 200 on a bar 120 long
  // fills 50 * 120 / 200 = 30.
  int32_t filled = static_cast<int32_t>((static_cast<int64_t>(s.position) - s.minimum) * length / range);
  // A vertical bar grows upwards from the bottom edge.
  Rect done = vertical ? Rect{client.left, client.bottom - filled, client.right, client.bottom}
                       : Rect{client.left, client.top, client.left + filled, client.bottom};
  fill(done, s.bar, display::COLOR_HIGHLIGHT);
}

// Takes 64 bits so that callers can add a step without overflow before the clamp. Returns the old
// position, as the messages that use it must, and repaints only on a change.
int32_t SetPosition(Hwnd window, ProgressState& s, int64_t position) {
  int32_t previous = s.position;
  s.position = static_cast<int32_t>(std::clamp<int64_t>(position, s.minimum, s.maximum));
  if (s.position != previous) InvalidateRect(window, nullptr, false);
  return previous;
}

int32_t ProgressProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  // The shared pointer keeps the state alive until this message is handled, even if the window is
  // destroyed meanwhile.
  std::shared_ptr<ProgressState> state = States().Find(window);
  if (!state && message != WM_NCCREATE) return DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: States().Make(window); return DefaultWindowProc(window, message, wParam, lParam);
    case WM_NCDESTROY: States().Remove(window); return 0;
    case WM_PAINT: {
      PaintStruct paint;
      // A caller may pass its own device context in wParam; BeginPaint is skipped then, so the
      // window has to be validated by hand.
      Hdc dc = wParam ? wParam : BeginPaint(window, &paint);
      Paint(window, dc, *state);
      if (wParam) {
        ValidateRect(window, nullptr);
      } else {
        EndPaint(window, &paint);
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      int32_t previous = MakeLParam(state->minimum, state->maximum);
      // PBM_SETRANGE packs both limits into lParam as unsigned words, so 50000 stays 50000 and
      // doesn't turn negative; PBM_SETRANGE32 gives each a full signed parameter.
      state->minimum = message == PBM_SETRANGE ? static_cast<uint16_t>(LowWord(lParam)) : static_cast<int32_t>(wParam);
      state->maximum = message == PBM_SETRANGE ? static_cast<uint16_t>(HighWord(lParam)) : lParam;
      // Pulls the position into the new range. The repaint after it is needed even if the position
      // stays, as the filled share changes.
      SetPosition(window, *state, state->position);
      InvalidateRect(window, nullptr, false);
      return previous;
    }
    case PBM_GETRANGE: return wParam ? state->minimum : state->maximum;
    case PBM_SETPOS: return SetPosition(window, *state, static_cast<int32_t>(wParam));
    case PBM_DELTAPOS: return SetPosition(window, *state, static_cast<int64_t>(state->position) + static_cast<int32_t>(wParam));
    case PBM_SETSTEP: {
      int32_t previous = state->step;
      state->step = static_cast<int32_t>(wParam);
      return previous;
    }
    case PBM_STEPIT: {
      int64_t next = static_cast<int64_t>(state->position) + state->step;
      // From 95 with step 10 in 0 to 100, next is 105 and becomes 5. Landing exactly on the
      // maximum doesn't wrap, and a negative step just stops at the minimum.
      if (next > state->maximum) next = state->minimum + (next - state->maximum);  // wraps
      return SetPosition(window, *state, next);
    }
    case PBM_GETPOS: return state->position;
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      gdi::ColourRef& slot = message == PBM_SETBARCOLOR ? state->bar : state->back;
      gdi::ColourRef previous = slot;
      // This value asks for the default colour again, stored as kInvalidColour for Paint to
      // recognise.
      slot = static_cast<gdi::ColourRef>(lParam) == 0xFF000000u ? gdi::kInvalidColour : static_cast<gdi::ColourRef>(lParam);
      InvalidateRect(window, nullptr, false);
      return static_cast<int32_t>(previous);
    }
    default: return DefaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterProgressClass() { RegisterSystemClass(PROGRESS_CLASS, kRedrawOnResize, ProgressProcedure, 0, 0); }

}  // namespace platform::ui

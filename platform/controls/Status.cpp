// The status window (declared in CommonControls.h).
#include <algorithm>
#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlBase.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// The index byte of SB_SETTEXTW reaches 0 to 255, so 256 parts are as many as that message can
// address. SB_SETPARTS cuts larger counts to this.
constexpr int32_t kMostParts = 256;

struct Part {
  int32_t right = -1;  // -1: to the edge
  std::u16string text;
  uint32_t kind = 0;   // SBT_ flags
  uint32_t data = 0;   // an owner-drawn part's value
};

// There is at least one part at any time: the list starts with one that runs to the edge, and
// SB_SETPARTS clamps its count to 1 or more. WM_NCCREATE relies on this when it writes parts[0]
// unchecked.
struct StatusState {
  std::vector<Part> parts{Part{}};
  bool simple = false;
};

// Allocated once and not deleted, so no destructor at process exit can pull the states away from a
// window still in use.
ControlStates<StatusState>& States() {
  static auto* states = new ControlStates<StatusState>;
  return *states;
}

// Only right edges are stored; a part begins where the one before it ends. With edges 50, 120 and
// -1 in a client area 240 wide, part 1 spans 50 to 120 and part 2 spans 120 to 240. The index must
// be below parts.size().
Rect PartRect(Hwnd window, const StatusState& s, size_t index) {
  Rect client = ClientAreaOf(window);
  int32_t left = index == 0 ? 0 : s.parts[index - 1].right;
  int32_t right = s.parts[index].right < 0 ? client.right : s.parts[index].right;
  return {left, client.top, right, client.bottom};
}

void PaintStatus(Hwnd window, Hdc dc, StatusState& s) {
  Rect client = ClientAreaOf(window);
  // The whole area is filled here because WM_ERASEBKGND draws nothing. A system colour used as a
  // brush is its index plus one.
  gdi::FillRect(dc, client, display::COLOR_BTNFACE + 1);
  Hgdi font = SelectControlFont(window, dc);
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  for (size_t i = 0; i < s.parts.size(); ++i) {
    Rect r = PartRect(window, s, i);
    const Part& part = s.parts[i];
    if (part.kind & SBT_OWNERDRAW) {
      DrawItemStruct item{0, WindowWord(window, GWL_ID), static_cast<uint32_t>(i), ODA_DRAWENTIRE, 0,
                          window, dc, r, part.data};
      // Sent, not posted: the parent draws before the call returns, so the item can live on this
      // stack frame.
      SendMessage(ParentOf(window), WM_DRAWITEM, item.controlId, ToParam(&item));
      continue;
    }
    Rect text = r.Inflate(-2, 0);
    gdi::DrawText(dc, part.text.c_str(), static_cast<int32_t>(part.text.size()), &text,
                  gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
  }
  gdi::SelectObject(dc, font);
}

int32_t StatusProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  // This reference keeps the state alive until the message is done, even if the parent destroys
  // the window while handling WM_DRAWITEM.
  std::shared_ptr<StatusState> state = States().Find(window);
  if (!state && message != WM_NCCREATE) return DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      auto s = States().Make(window);
      const auto* create = FromParam<CreateStruct>(lParam);
      // The name may be an atom instead of a pointer, so it is tested before it is read as text.
      if (create && create->name && !IsAtom(create->name)) s->parts[0].text = create->name;
      return DefaultWindowProc(window, message, wParam, lParam);
    }
    case WM_NCDESTROY: States().Remove(window); return 0;
    case WM_PAINT: {
      PaintStruct paint;
      // A nonzero wParam is the caller's own device context. BeginPaint is then skipped, so the
      // update region has to be validated by hand or WM_PAINT would keep coming.
      Hdc dc = wParam ? wParam : BeginPaint(window, &paint);
      PaintStatus(window, dc, *state);
      if (wParam) {
        ValidateRect(window, nullptr);
      } else {
        EndPaint(window, &paint);
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case SB_SETPARTS: {
      int32_t count = std::clamp(static_cast<int32_t>(wParam), 1, kMostParts);
      const int32_t* rights = FromParam<const int32_t>(lParam);
      if (!rights) return 0;
      // Resizing keeps the text and kind of the parts that remain; new parts start empty.
      state->parts.resize(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) state->parts[static_cast<size_t>(i)].right = rights[i];
      InvalidateRect(window, nullptr, true);
      return 1;
    }
    case SB_GETPARTS: {
      auto* rights = FromParam<int32_t>(lParam);
      // Copies at most wParam edges but returns the full count, so a null lParam simply asks how
      // many parts there are.
      for (size_t i = 0; rights && i < state->parts.size() && i < wParam; ++i) rights[i] = state->parts[i].right;
      return static_cast<int32_t>(state->parts.size());
    }
    case SB_SETTEXTW: {
      // wParam packs two values: the low byte is the part, the next byte its SBT_ flags. 0x0102
      // means part 2 with flag 0x0100.
      size_t index = wParam & 0xFF;
      if (index >= state->parts.size()) return 0;
      Part& part = state->parts[index];
      part.kind = wParam & 0xFF00;
      if (part.kind & SBT_OWNERDRAW) {
        part.data = static_cast<uint32_t>(lParam);
      } else {
        const char16_t* text = FromParam<const char16_t>(lParam);
        part.text = text ? text : u"";
      }
      Rect r = PartRect(window, *state, index);
      InvalidateRect(window, &r, true);
      return 1;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
      if (wParam >= state->parts.size()) return 0;
      const Part& part = state->parts[wParam];
      if (part.kind & SBT_OWNERDRAW) return static_cast<int32_t>(part.data);
      if (message == SB_GETTEXTW) CopyOut(part.text, FromParam<char16_t>(lParam), static_cast<uint32_t>(part.text.size() + 1));
      // Length in the low word, flags in the high word: five characters with kind 0x0100 give
      // 0x01000005.
      return MakeLParam(static_cast<int32_t>(part.text.size()), static_cast<int32_t>(part.kind));
    }
    case SB_GETRECT:
      if (wParam >= state->parts.size() || !lParam) return 0;
      *FromParam<Rect>(lParam) = PartRect(window, *state, wParam);
      return 1;
    case SB_SIMPLE: state->simple = wParam != 0; return 0;
    case WM_SIZE: InvalidateRect(window, nullptr, true); return 0;
    default: return DefaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

Hwnd CreateStatusWindow(uint32_t style, const char16_t* text, Hwnd parent, uint32_t id) noexcept {
  Rect client;
  if (!ClientRect(parent, &client)) return 0;
  gdi::TextMetric m{};
  // The bar does not exist yet, so the default font is measured on the parent's device context. A
  // font 13 high gives a bar 17 high, placed 17 above the client area's bottom.
  Hdc dc = ClientDc(parent);
  Hgdi old = gdi::SelectObject(dc, DefaultControlFont());
  gdi::TextMetrics(dc, &m);
  gdi::SelectObject(dc, old);
  ReleaseDc(parent, dc);
  int32_t height = m.height + 4;
  return CreateWindow(0, STATUSCLASSNAME, text, style | WS_CHILD, 0, client.bottom - height, client.Width(), height,
                      parent, id, nullptr, nullptr);
}

void RegisterStatusClass() { RegisterSystemClass(STATUSCLASSNAME, 0, StatusProcedure, 0, 0); }

}  // namespace platform::ui

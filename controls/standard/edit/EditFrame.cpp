// The edit field's frame: the content frame of its description (sunken
// for a new field) drawn round the native control's text, which keeps
// inside it, a line of text centred in a one-line field; the button area
// stands beside it, on the control's right edge.
#include <algorithm>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/descriptions/FontFrameStyleDesc.h"
#include "controls/standard/edit/Edit.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

CFrameStyle* CEdit::pContentFrame() noexcept {
  auto* appearance = dynamic_cast<CDescAppearance*>(pAppearance);
  auto* description = appearance ? dynamic_cast<CFontFrameStyleDesc*>(appearance->Description) : nullptr;
  return description ? &description->ContentFrame : nullptr;
}

// The client area left of the button area, which stands beside the frame.
ui::Rect CEdit::FrameArea() noexcept {
  ui::Rect client{};
  if (!hWnd() || !ui::ClientRect(hWnd(), &client)) return {};
  const ui::Rect button = ButtonArea();
  if (!button.IsEmpty()) client.right = std::max(client.left, button.left);
  return client;
}

ui::Rect CEdit::TextArea() noexcept {
  const ui::Rect area = FrameArea();
  const CFrameStyle* frame = pContentFrame();
  const int32_t border = frame ? frame->nBorderWidth() : 0;
  const int32_t side = std::min(border, area.Width() / 2), edge = std::min(border, area.Height() / 2);
  return {area.left + side, area.top + edge, area.right - side, area.bottom - edge};
}

// The frame only: the control's own painting filled the inside.
void CEdit::PaintContentFrame(ui::Hdc dc) noexcept {
  CFrameStyle* frame = pContentFrame();
  const ui::Rect area = FrameArea();
  if (!frame || area.IsEmpty()) return;
  const ui::Rect kept = frame->rect;
  const uint32_t noBackground = frame->bNoBackground;
  frame->rect = area;
  frame->bNoBackground = 1;
  SPaintTarget target;
  target.dc = dc;
  frame->Draw(target);
  frame->bNoBackground = noBackground;
  frame->rect = kept;
}

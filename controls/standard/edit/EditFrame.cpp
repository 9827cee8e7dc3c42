// The edit field's frame: the content frame of its description (sunken
// for a new field) drawn round the native control's text, which keeps
// inside it, a line of text centred in a one-line field.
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

ui::Rect CEdit::TextArea() noexcept {
  ui::Rect client{};
  if (!hWnd() || !ui::ClientRect(hWnd(), &client)) return {};
  const CFrameStyle* frame = pContentFrame();
  const int32_t border = frame ? std::min(frame->nBorderWidth(), std::min(client.Width(), client.Height()) / 2) : 0;
  return {client.left + border, client.top + border, client.right - border, client.bottom - border};
}

// The frame only: the control's own painting filled the inside.
void CEdit::PaintContentFrame(ui::Hdc dc) noexcept {
  CFrameStyle* frame = pContentFrame();
  ui::Rect client{};
  if (!frame || !hWnd() || !ui::ClientRect(hWnd(), &client)) return;
  const ui::Rect kept = frame->rect;
  const uint32_t noBackground = frame->bNoBackground;
  frame->rect = client;
  frame->bNoBackground = 1;
  SPaintTarget target;
  target.dc = dc;
  frame->Draw(target);
  frame->bNoBackground = noBackground;
  frame->rect = kept;
}

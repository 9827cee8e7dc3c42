#include "controls/lists/tabs/PaneWindow.h"

#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/PaneContainer.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kContextMenuMessage = 0x007B;

CPaneWindow& PaneWindowOf(CWindowObject* object) { return *static_cast<CPaneWindow*>(object); }

// The container paints itself under the page, moved to the page's place:
// only its body lies under the pane window. Given a device context (the
// window drawn off screen), the page paints there with its fields.
int32_t OnPaint(CWindowObject* object, uint32_t wParam, int32_t) {
  CPaneWindow& self = PaneWindowOf(object);
  if (wParam) {
    self.PaintInto(ui::Hdc(wParam));
    return 0;
  }
  ui::PaintStruct paint{};
  const ui::Hdc dc = ui::BeginPaint(self.hWnd(), &paint);
  if (!dc) return 0;
  if (self.pOwner && self.pPane) self.PaintContainerUnder(dc);
  ui::EndPaint(self.hWnd(), &paint);
  return 0;
}

int32_t OnEraseBackground(CWindowObject*, uint32_t, int32_t) { return 1; }

}  // namespace

void CPaneWindow::PaintContainerUnder(ui::Hdc dc) noexcept {
  const ui::Rect& page = pPane->rcPane;
  if (pOwner->bIsTransparent()) {
    ui::Point previous{};
    gdi::SetViewportOrigin(dc, 0, 0, &previous);
    gdi::SetViewportOrigin(dc, previous.x - page.left, previous.y - page.top);
    pOwner->PaintParentBackground(dc, page);
    gdi::SetViewportOrigin(dc, previous.x, previous.y);
  }
  pOwner->PaintBodyAt(dc, -page.left, -page.top);
}

void CPaneWindow::PaintInto(ui::Hdc dc) noexcept {
  if (!pOwner || !pPane) return;
  PaintContainerUnder(dc);
  for (uint32_t i = 0; i < pPane->nCount(); ++i) {
    CField* field = pPane->pFieldAt(i);
    if (!field || !field->hWnd() || ui::ParentOf(field->hWnd()) != hWnd()) continue;
    const ui::Point origin{field->nX, field->nY};
    field->PaintInto(dc, CField::kPaintSelf | CField::kPaintChildren | CField::kPaintOnlyWhenShown, &origin);
  }
}

namespace {

int32_t OnContextMenu(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  return ui::SendMessage(ui::ParentOf(object->hWnd()), kContextMenuMessage, wParam, lParam);
}

// A control's command goes back to the control; a menu command to the
// window that holds the container.
int32_t OnCommand(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  if (wParam >= CPaneWindow::kFirstReflectedCommand)
    return lParam ? ui::SendMessage(ui::Hwnd(uint32_t(lParam)), CPaneWindow::kMsgReflectedCommand, wParam, lParam) : 0;
  return ui::SendMessage(ui::ParentOf(object->hWnd()), ui::WM_COMMAND, wParam, lParam);
}

template <uint32_t kReflected>
int32_t OnColourRequest(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  const ui::Hwnd control = ui::Hwnd(uint32_t(lParam));
  if (!control || control == object->hWnd()) return 0;
  return ui::SendMessage(control, kReflected, wParam, lParam);
}

int32_t OnButtonDown(CWindowObject*, uint32_t, int32_t) { return 0; }

template <int32_t kBar>
int32_t OnScrollMessage(CWindowObject* object, uint32_t wParam, int32_t) {
  return PaneWindowOf(object).OnScroll(kBar, wParam);
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_PAINT, OnPaint},
    {ui::WM_ERASEBKGND, OnEraseBackground},
    {kContextMenuMessage, OnContextMenu},
    {ui::WM_COMMAND, OnCommand},
    {ui::WM_CTLCOLOREDIT, OnColourRequest<ui::WM_CTLCOLOREDIT>},
    {ui::WM_CTLCOLORBTN, OnColourRequest<ui::WM_CTLCOLORSTATIC>},
    {ui::WM_CTLCOLORSTATIC, OnColourRequest<ui::WM_CTLCOLORSTATIC>},
    {ui::WM_LBUTTONDOWN, OnButtonDown},
    {ui::WM_HSCROLL, OnScrollMessage<ui::SB_HORZ>},
    {ui::WM_VSCROLL, OnScrollMessage<ui::SB_VERT>},
};

}  // namespace

CPaneWindow::CPaneWindow(CPaneContainer* owner, CPane* pane) noexcept : pOwner(owner), pPane(pane) {}

WindowHandler CPaneWindow::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return nullptr;
}

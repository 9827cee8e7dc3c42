/*
 * Stacks the headers of the shown pages, with the open page's body between the headers up to its
 * own and those after it. LayoutHeaders works out the rectangles from the client size, the current
 * index and the number of shown pages; placing the pane window and finding a tapped header both
 * read them. A change of the shown flags therefore needs a recount and then a new layout. The
 * base's SelectPane drives a change of page and calls back into BeforeShowingPane for the slide.
 */
#include "controls/lists/tabs/PaneContainer29.h"

#include <algorithm>
#include <new>

#include "controls/appearance/tabs/StackedHeaderAppearance.h"
#include "controls/lists/companions/FieldEvent.h"
#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/tabs/ContainerPane63.h"
#include "controls/lists/tabs/handler/PaneContainer29InputHandler.h"
#include "controls/lists/tabs/painter/ContainerPainter29.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

int32_t CPaneContainer29::CreateContainer(IFieldWindowPart** out) noexcept {
  return nCreateFieldOfKind<CPaneContainer29>(out);
}

// Ties the control type number to CreateContainer, so that the factory can make this container
// from the number alone.
void InstallPaneContainer29Kind() noexcept {
  SetKindCreator(CPaneContainer29::kControlType, CPaneContainer29::CreateContainer);
}

CPaneContainer29::CPaneContainer29() noexcept = default;

// Without its look the container is not made.
MadeAppearance CPaneContainer29::CreateAppearance() noexcept {
  pLook = new (std::nothrow) CStackedHeaderAppearance;
  return pLook;
}

uint32_t CPaneContainer29::nGetFieldColour() noexcept { return Look().BodyFrame.nBackground; }

// The open page is a window of its own, so redrawing the container does not reach it and it is
// repainted separately.
ILanguageObject* CPaneContainer29::SetProperty21(CTypedValue* value) noexcept {
  CPaneContainer::SetProperty21(value);
  if (!hWnd()) return this;
  ui::InvalidateRect(hWnd(), nullptr, true);
  if (CPane* pane = pCurrentPane()) pane->RepaintAll();
  return this;
}

// PaintBodyAt casts pPainter() to this class without a check, so another painter class here needs
// a change there too.
CFieldPainter* CPaneContainer29::pMakeOwnPainter() noexcept { return new (std::nothrow) CContainerPainter29(this); }
CFieldHandler* CPaneContainer29::pMakeOwnHandler() noexcept {
  return new (std::nothrow) CPaneContainer29InputHandler(this);
}

// The size of Panes before the new pane is appended is its index. pContainerPaneAt relies on every
// pane being a CContainerPane63.
CPane* CPaneContainer29::pCreatePane() noexcept {
  return new (std::nothrow) CContainerPane63(this, int32_t(Panes.size()));
}

CContainerPane63* CPaneContainer29::pContainerPaneAt(int32_t index) const noexcept {
  return static_cast<CContainerPane63*>(pPaneAt(index));
}

void CPaneContainer29::OnHoverEnd() noexcept {
  nHotHeader = nLastHoveredHeader = -1;
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, true);
}

void CPaneContainer29::PaintBodyAt(ui::Hdc dc, int32_t dx, int32_t dy) noexcept {
  auto* painter = static_cast<CContainerPainter29*>(pPainter());
  if (!painter) return;
  CPaintContext context;
  context.dc = dc;
  context.xOffset = dx, context.yOffset = dy;
  painter->PaintBody(context);
}

// The window is made: every page makes its pane window at its content
// rectangle, and the first selectable page opens when none is current.
void CPaneContainer29::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  CPaneContainer::AfterCreate(flags, wParam, lParam);
  LoadHeaderImage(nImageStates);
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i)) {
      pane->LoadImage();
      pane->bShown = pane->bInitialVisibility;
    }
  // The order matters: the layout needs the number of shown pages, which needs the flags set just
  // before, and the pane windows are then made at the content rectangles.
  CountShownPanes();
  UpdateLayout();
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CContainerPane63* pane = pContainerPaneAt(i); pane && !pane->hGetPaneWindow())
      pane->bCreatePaneWindow(hWnd(), pane->rcContent);
  RegisterChildFields(pFieldList(pWindow));
  if (nPaneCount <= 0) return;
  if (!pCurrentPane()) {
    // An index without a pane is reset to none, so SelectPane has no previous page to slide from.
    // If no page is selectable, the call asks for -1 again and does nothing. An index chosen
    // before the window existed takes the other branch and is shown directly.
    nCurrentPane = -1;
    SelectPane(nFirstSelectablePane(), kReasonCreation);
  } else {
    ShowCurrentPane(true);
  }
}

void CPaneContainer29::OnClientSize(int32_t, int32_t) noexcept {
  LayoutHeaders();
  PlaceCurrentPane();
}

// Every shown page keeps room for its header.
void CPaneContainer29::LimitRect(ui::Rect& rect) noexcept {
  CPaneContainer::LimitRect(rect);
  // With headers 24 high and 3 shown pages, a rectangle from 10 to 50 is extended to 82. The sum
  // is made in 64 bits and limited to the coordinate range afterwards.
  const int64_t headers = int64_t(nHeaderHeight) * std::max(0, nShownPanes);
  if (int64_t(rect.bottom) - rect.top < headers) rect.bottom = Saturated(rect.top + headers);
}

void CPaneContainer29::CountShownPanes() noexcept {
  nShownPanes = 0;
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i); pane && pane->bShown) ++nShownPanes;
}

// The k-th shown page's header: stacked at the top up to the current page,
// at the bottom after it; the open page's body lies between them.
void CPaneContainer29::LayoutHeaders() noexcept {
  // With a height of 400, headers of 30, four shown pages and index 1 open, the headers start at
  // 0, 30, 340 and 370, and the open body runs from 60 to 340. `k` counts shown pages only, while
  // the comparison with the current page uses the index `i`.
  const ui::Rect client = ClientArea();
  const int64_t h = nHeaderHeight, n = nShownPanes, w = client.Width(), t = client.Height();
  int64_t k = 0;
  for (int32_t i = 0; i < nPaneCount; ++i) {
    CContainerPane63* pane = pContainerPaneAt(i);
    if (!pane || !pane->bShown) continue;
    int64_t top, bottom, bodyBottom;
    if (nCurrentPane < 0 || i <= nCurrentPane) {
      top = h * k, bottom = h * (k + 1), bodyBottom = t - h * (n - k - 1);
    } else {
      // A page after the open one gets a body of the open height, 280 in that example, below its
      // own header and so reaching past the client area. Its pane window can thus have its full
      // size before the page slides up.
      top = t - h * (n - k), bottom = t - h * (n - k - 1), bodyBottom = bottom + (t - h * n);
    }
    pane->rcHeader = {0, Saturated(top), Saturated(w), Saturated(bottom)};
    // When the headers need more than the height there is, the body becomes empty instead of
    // upside down; the content rectangle is limited likewise.
    pane->rcBody = {0, Saturated(bottom), Saturated(w), Saturated(std::max(bottom, bodyBottom))};
    const ui::Rect& body = pane->rcBody;
    ui::Rect content{};
    Look().BodyFrame.GetInnerRect(body, &content);
    pane->rcContent = {content.left, content.top, std::max(content.left, content.right),
                       std::max(content.top, content.bottom)};
    ++k;
  }
}

ui::Rect CPaneContainer29::GetPaneArea() noexcept {
  if (CContainerPane63* pane = pContainerPaneAt(nCurrentPane)) return pane->rcContent;
  return ClientArea();
}

void CPaneContainer29::PlaceCurrentPane() noexcept {
  CContainerPane63* pane = pContainerPaneAt(nCurrentPane);
  if (!pane || !pane->hGetPaneWindow()) return;
  // An unchanged rectangle is left alone, which spares the pane window a needless move.
  const ui::Rect& content = pane->rcContent;
  if (content.left != pane->rcPane.left || content.top != pane->rcPane.top || content.right != pane->rcPane.right ||
      content.bottom != pane->rcPane.bottom)
    pane->SetPaneRect(content);
}

void CPaneContainer29::SelectPane(int32_t index, int32_t reason) noexcept {
  // The base makes the same test but cannot report a refusal, so it is repeated here to spare a
  // layout and a repaint when nothing changes.
  if (index == nCurrentPane || (index != -1 && !pPaneAt(index))) return;
  CPaneContainer::SelectPane(index, reason);
  LayoutHeaders();
  PlaceCurrentPane();
  RepaintWithCurrentPane();
}

// The new headers show at once.
void CPaneContainer29::RepaintWithCurrentPane() noexcept {
  if (!hWnd() || !pCurrentPane()) return;
  ui::InvalidateRect(hWnd(), nullptr, true);
  RepaintNow();
}

// The new page slides in unless it is the first opened with the window.
void CPaneContainer29::BeforeShowingPane(int32_t previous, int32_t reason) noexcept {
  // The index is already the new one, but the rectangles still belong to the old layout, so this
  // puts the new page where its slide begins. In the example of LayoutHeaders, going from index 1
  // to 2 starts the body at 370; the layout after the animation puts it at 90.
  PlaceCurrentPane();
  if (reason != kReasonCreation && pPaneAt(previous) && pCurrentPane()) nAnimate(previous, nCurrentPane);
  LayoutHeaders();
  PlaceCurrentPane();
}

// A hidden page keeps the header rectangle of an earlier layout, so the shown flag has to be
// tested along with the point.
int32_t CPaneContainer29::nPaneAtPoint(int32_t x, int32_t y) noexcept {
  if (!pPainter()) return -1;
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CContainerPane63* pane = pContainerPaneAt(i); pane && pane->bShown && pane->rcHeader.Contains({x, y}))
      return i;
  return -1;
}

// A tap on the open page's header only takes the focus; no selection is made and no change event
// runs.
void CPaneContainer29::OnPaneTapped(int32_t index) noexcept {
  if (index == nCurrentPane) {
    bTakeFocus(kReasonTap, nullptr);
    return;
  }
  CPane* pane = pPaneAt(index);
  if (!pane || pane->nState != 0) return;
  CField* focused = pFieldFromHwnd(ui::GetFocus());
  const bool holdsFocus = focused && pane->bContains(focused);
  // Unless a field of the tapped page already has the focus, the container must get it first; if
  // that is refused, the page does not change.
  if (!(pCurrentPane() && holdsFocus) && !bTakeFocus(kReasonTap, nullptr)) return;
  SelectPane(index, kReasonTap);
  // The event may have destroyed the window, so the page and its fields are not touched after a
  // false result.
  if (!bAfterUserSelection()) return;
  if (!holdsFocus)
    if (CField* first = pane->pFirstInTabOrder()) first->bTakeFocus(kReasonTap, nullptr);
}


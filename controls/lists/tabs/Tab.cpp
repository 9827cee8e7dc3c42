#include "controls/lists/tabs/Tab.h"

#include <algorithm>
#include <new>

#include "controls/lists/companions/FieldEvent.h"
#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/tabs/TabPane.h"
#include "controls/lists/tabs/handler/TabInputHandler.h"
#include "controls/lists/tabs/painter/TabPainter.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

int32_t CTab::CreateTab(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CTab>(out); }

void InstallTabKind() noexcept { SetKindCreator(CTab::kControlType, CTab::CreateTab); }

CTab::CTab() noexcept = default;

CTab::~CTab() {
  if (fontDescription_) ReleaseDescriptionFont(*fontDescription_);
}


CFieldPainter* CTab::pMakeOwnPainter() noexcept { return new (std::nothrow) CTabPainter(this); }
CFieldHandler* CTab::pMakeOwnHandler() noexcept { return new (std::nothrow) CTabInputHandler(this); }

// The window of the tab is made: every page makes its pane window at the
// pane area with the windows of its fields, and the current page (the
// first selectable one when none is) is shown.
void CTab::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  CPaneContainer::AfterCreate(flags, wParam, lParam);
  clrDefaultBack = nGetFieldColour();
  CreatePaneWindows();
}

void CTab::CreatePaneWindows() noexcept {
  LoadTabImage();
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i)) {
      pane->LoadImage();
      pane->bShown = pane->bInitialVisibility;
      pane->nState = pane->nInitialState;
    }
  LayoutPaneStrip();
  const ui::Rect area = GetPaneArea();
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i); pane && !pane->hGetPaneWindow()) pane->bCreatePaneWindow(hWnd(), area);
  RegisterChildFields(pFieldList(pWindow));
  if (nPaneCount <= 0) return;
  if (nCurrentPane < 0 || !pCurrentPane()) {
    nCurrentPane = -1;
    SelectPane(nFirstSelectablePane(), kReasonCreation);
  } else {
    ShowCurrentPane(true);
  }
}

void CTab::OnClientSize(int32_t, int32_t) noexcept {
  LayoutPaneStrip();
  const ui::Rect area = GetPaneArea();
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (auto* pane = static_cast<CTabPane*>(pPaneAt(i))) pane->SetPaneRect(area);
}

void CTab::SelectPane(int32_t index, int32_t reason) noexcept {
  if (index == nCurrentPane || (index != -1 && !pPaneAt(index))) return;
  CPaneContainer::SelectPane(index, reason);
  PlaceCurrentPane();
  if (bBringCurrentRowToFront()) PlaceCurrentPane();
  if (nTabStyle() == kScrollingStrip) {
    nFirstVisibleTab = std::max(0, index - 1);
    if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, true);
  }
  InvalidateStrip();
  if (CPane* pane = pCurrentPane(); pane && pane->hGetPaneWindow())
    ui::InvalidateRect(pane->hGetPaneWindow(), nullptr, true);
}

CPane* CTab::pCreatePane() noexcept { return new (std::nothrow) CTabPane(this, int32_t(Panes.size())); }

void CTab::PaintBodyAt(ui::Hdc dc, int32_t dx, int32_t dy) noexcept {
  auto* painter = static_cast<CTabPainter*>(pPainter());
  if (!painter) return;
  CPaintContext context;
  context.dc = dc;
  context.xOffset = dx, context.yOffset = dy;
  painter->PaintBody(context);
  painter->PaintStrip(context);
}

void CTab::InvalidateStrip() noexcept {
  if (!hWnd()) return;
  const ui::Rect strip = GetStripRect();
  ui::InvalidateRect(hWnd(), &strip, true);
}

int32_t CTab::nPaneAtPoint(int32_t x, int32_t y) noexcept {
  auto* painter = static_cast<CTabPainter*>(pPainter());
  return painter ? painter->nWalkTabs(nullptr, x, y, CTabPainter::kFindAt) : -1;
}

void CTab::OnPaneTapped(int32_t index) noexcept {
  if (!bIsEnabled()) return;
  if (index == nCurrentPane) {
    bTakeFocus(kReasonTap, nullptr);
    return;
  }
  CPane* pane = pPaneAt(index);
  if (!pane || pane->nState != 0) return;
  CField* focused = pFieldFromHwnd(ui::GetFocus());
  if (!(pCurrentPane() && focused && pCurrentPane()->bContains(focused)) && !bTakeFocus(kReasonTap, nullptr)) return;
  SelectPane(index, kReasonTap);
  if (!bAfterUserSelection()) return;
  focused = pFieldFromHwnd(ui::GetFocus());
  if (CPane* current = pCurrentPane(); current && !(focused && current->bContains(focused)))
    if (CField* first = current->pFirstInTabOrder()) first->bTakeFocus(kReasonTap, nullptr);
}

// Ctrl+Tab in a field of a page changes the page and keeps the focus in it.
bool CTab::bTakesPaneKey(bool backwards) noexcept {
  if (backwards) SelectPreviousPane();
  else SelectNextPane();
  bAfterUserSelection();
  return true;
}


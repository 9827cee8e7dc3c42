// The field's window operations: making its window, painting it and its
// child windows into a device context, applying a state, showing and hiding.
#include <algorithm>
#include <string>
#include <vector>

#include "common/charsets/NumberText.h"
#include "common/errors/SystemMessages.h"
#include "controls/appearance/colours/Shades.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldAppearance.h"
#include "controls/objectmodel/fields/FieldNesting.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {


// A child window to paint, with its field when it has one.
struct ChildToPaint {
  ui::Hwnd window;
  CField* field;
  uint32_t index;
};

bool bRectVisible(ui::Hdc dc, const ui::Rect& rect) { return gdi::RectVisible(dc, rect); }

// The fields take the places fields hold, by their order numbers; windows
// without a field keep theirs. (Comparing a field with a window as equal
// to every field would not be an ordering the sort can rely on.)
void SortFieldsInPlace(std::vector<ChildToPaint>& children) {
  std::vector<ChildToPaint> fields;
  for (const ChildToPaint& child : children)
    if (child.field) fields.push_back(child);
  std::stable_sort(fields.begin(), fields.end(),
                   [](const ChildToPaint& a, const ChildToPaint& b) { return a.field->nOrder < b.field->nOrder; });
  auto next = fields.begin();
  for (ChildToPaint& child : children)
    if (child.field) child = *next++;
}

bool gRecreatingWindow = false;

// A child window's field paints itself and its children, when it is
// shown, without a buffer of its own: it lands on what its parent painted.
constexpr uint32_t kChildPaintFlags =
    CField::kPaintSelf | CField::kPaintChildren | CField::kPaintOnlyWhenShown | CField::kPaintNoBufferFlag;

}  // namespace

bool bRecreatingFieldWindow() noexcept { return gRecreatingWindow; }

// The new window takes the old one's place: its rectangle, its visibility
// (the style counts while the holding window is hidden) and its place in
// the z order, after the sibling that preceded it.
void CField::RecreateWindow() noexcept {
  const ui::Hwnd old = hWnd();
  if (!old || !ui::IsWindow(old)) return;
  const ui::Hwnd parent = ui::ParentOf(old);
  const ui::Hwnd holder = pWindow ? pWindow->hWnd() : 0;
  const bool visible = holder && !ui::IsWindowVisible(holder)
                           ? (ui::WindowWord(old, ui::GWL_STYLE) & ui::WS_VISIBLE) != 0
                           : ui::IsWindowVisible(old);
  const ui::Hwnd previous = ui::RelatedWindow(old, ui::GW_HWNDPREV);
  const ui::Rect rect = WindowRectOfLogical();
  nAddReference();
  gRecreatingWindow = true;
  Detach();
  ui::DestroyWindow(old);
  nCreateWindow(pszCaption.c_str(), ui::WS_CHILD | (visible ? ui::WS_VISIBLE : 0), rect.left, rect.top, rect.right,
                rect.bottom, parent, 0, ControlsModuleHandle());
  if (hWnd())
    ui::SetWindowPosition(hWnd(), previous ? previous : ui::Hwnd(ui::HWND_TOP), 0, 0, 0, 0,
                          ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
  gRecreatingWindow = false;
  nReleaseReference();
}

void CField::RecordPosition() noexcept {
  ui::Rect rect{};
  if (!hWnd() || !ui::WindowRect(hWnd(), &rect)) return;
  if (!(ui::WindowWord(hWnd(), ui::GWL_STYLE) & ui::WS_POPUP))
    ui::MapPoints(0, ui::ParentOf(hWnd()), reinterpret_cast<ui::Point*>(&rect), 2);
  nX = rect.left;
  nY = rect.top;
}

bool CField::bCreateFieldWindow(ui::Hwnd parent, bool shown, std::u16string* errorText,
                                const ui::Rect* rect) noexcept {
  if (parent && !ui::IsWindow(parent)) return false;
  const ui::Rect outer = rect ? *rect : DescribedRect();
  nWidth = nDescWidth;
  nHeight = nDescHeight;
  const ui::Rect client = ClientRectOf(outer);
  nFrameDX = Saturated(int64_t(client.left) - outer.left);
  nFrameDY = Saturated(int64_t(client.top) - outer.top);
  const ui::Rect made = nGetControlType() == control_types::kWindow ? outer : client;
  nState = nBaseInt1;
  bVisible = nDescWord;
  if (nState == kHidden) bVisible = 0;
  // A field of another plane than the one its holder shows starts hidden.
  const bool inShownPlane = nPlane == 0 || bExistsInPlane(nShownPlaneOfHolder(), 0);
  const uint32_t style = ui::WS_CHILD | (bVisible && shown && inShownPlane ? ui::WS_VISIBLE : 0);
  const uint32_t error = nCreateWindow(pszCaption.c_str(), style, made.left, made.top, made.right, made.bottom,
                                       parent, 0, ControlsModuleHandle());
  if (hWnd()) {
    // Its window takes the place of its order number among its siblings'.
    if (pContainer) pContainer->PlaceInZOrder(this);
    UpdateLayoutFromParent();
    return true;
  }
  if (errorText) *errorText = SystemErrorText(error);
  return false;
}

void CField::PaintInto(ui::Hdc dc, uint32_t flags, const ui::Point* origin) noexcept {
  const ui::Point at = origin ? *origin : ui::Point{0, 0};
  const ui::Rect area{at.x, at.y, Saturated(int64_t(at.x) + nWidth), Saturated(int64_t(at.y) + nHeight)};
  if (!(flags & kPaintSkipVisibleTest) && !bRectVisible(dc, area)) return;
  if (!hWnd()) return;
  if ((flags & kPaintOnlyWhenShown) && (!bVisible || (!(flags & kPaintNoWindowVisibleTest) &&
                                                      !ui::IsWindowVisible(hWnd()))))
    return;
  if ((flags & kPaintNotWhenInvisible) && !bVisible) return;
  byPaintState = uint8_t((byPaintState & ~kPaintNoBuffer) | ((flags & kPaintNoBufferFlag) ? kPaintNoBuffer : 0));
  ui::Point previous{};
  const ui::Point frame = (flags & kPaintNoFrameOffset) ? ui::Point{0, 0} : ui::Point{nFrameDX, nFrameDY};
  gdi::ViewportOrigin(dc, &previous);
  gdi::SetViewportOrigin(dc, Saturated(int64_t(previous.x) + at.x + frame.x),
                         Saturated(int64_t(previous.y) + at.y + frame.y));
  if ((flags & kPaintBackground) && !bIsTransparent()) FillClientBackground(dc);
  const int32_t clipped = nClipToHolder(dc, flags);
  bool childrenPainted = false;
  if (flags & kPaintSelf) {
    const int32_t saved = (flags & kPaintNoSaveDc) ? 0 : gdi::SaveDc(dc);
    PaintAppearance(dc);
    PaintContent(dc);
    if (saved) gdi::RestoreDc(dc, saved);
    childrenPainted = bAlwaysPaintsChildren(flags);
    if (childrenPainted) PaintChildWindows(dc);
  }
  if (!childrenPainted && (flags & kPaintChildren) && !(flags & kPaintNeverChildren)) PaintChildWindows(dc);
  if (clipped) gdi::RestoreDc(dc, clipped);
  byPaintState &= uint8_t(~kPaintNoBuffer);
  gdi::SetViewportOrigin(dc, previous.x, previous.y);
}

// A combo box (or a table combo) always paints the windows of its parts
// with itself; an internal window and a field group unless told never to.
bool CField::bAlwaysPaintsChildren(uint32_t flags) noexcept {
  constexpr uint32_t kCombo = 14, kTableCombo = 70, kInternalWindow = 31, kFieldGroup = 40;
  const uint32_t kind = nGetControlType();
  if (kind == kCombo || kind == kTableCombo) return true;
  return !(flags & kPaintNeverChildren) && (kind == kInternalWindow || kind == kFieldGroup);
}

// A field of a window is painted no further than the window's client
// area; the saved state, 0 when no clip was set.
int32_t CField::nClipToHolder(ui::Hdc dc, uint32_t flags) noexcept {
  if (flags & (kPaintNoHolderClip | kPaintSkipVisibleTest)) return 0;
  if (!pWindow || pWindow == this || !pWindow->hWnd() || bHiddenByContainer(0)) return 0;
  ui::Rect client{};
  if (!ui::ClientRect(pWindow->hWnd(), &client)) return 0;
  ui::MapPoints(pWindow->hWnd(), hWnd(), reinterpret_cast<ui::Point*>(&client), 2);
  const int32_t saved = gdi::SaveDc(dc);
  gdi::IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  return saved;
}

// The client area in the background colour; nothing without one.
void CField::FillClientBackground(ui::Hdc dc) noexcept {
  const uint32_t colour = nBackgroundColour();
  if (colour == kNoColour || colour == kNothingToPaint) return;
  const uint32_t rgb = nColourToRgb(colour);
  const ui::Rect client{0, 0, nClientWidth, nClientHeight};
  if (rgb == kNothingToPaint || client.left >= client.right || client.top >= client.bottom ||
      !bRectVisible(dc, client))
    return;
  const ui::Hgdi brush = gdi::CreateSolidBrush(rgb);
  gdi::FillRect(dc, client, brush);
  gdi::DeleteObject(brush);
}

void CField::ListChildWindows(std::vector<ui::Hwnd>& children) noexcept {
  for (ui::Hwnd child = ui::RelatedWindow(ui::RelatedWindow(hWnd(), ui::GW_CHILD), ui::GW_HWNDLAST); child;
       child = ui::RelatedWindow(child, ui::GW_HWNDPREV))
    children.push_back(child);
}

// The child windows lowest order first: fields by their order numbers,
// windows without a field in their listed order.
void CField::PaintChildWindows(ui::Hdc dc) noexcept {
  std::vector<ui::Hwnd> windows;
  ListChildWindows(windows);
  std::vector<ChildToPaint> children;
  uint32_t index = 0;
  for (ui::Hwnd child : windows) {
    CField* field = pFieldFromHwnd(child);
    const bool shown = field ? field->bIsVisibleInPlane() : (ui::WindowWord(child, ui::GWL_STYLE) & ui::WS_VISIBLE) != 0;
    if (shown) children.push_back({child, field, index++});
  }
  if (children.empty()) return;
  SortFieldsInPlace(children);
  const int32_t saved = gdi::SaveDc(dc);
  gdi::IntersectClipRect(dc, 0, 0, nClientWidth, nClientHeight);
  for (const ChildToPaint& child : children) {
    ui::Rect rect{};
    if (child.field) {
      rect = child.field->CurrentRect();
    } else {
      ui::WindowRect(child.window, &rect);
      ui::MapPoints(0, hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
    }
    if (rect.left >= rect.right || rect.top >= rect.bottom || !bRectVisible(dc, rect)) continue;
    const int32_t inner = gdi::SaveDc(dc);
    gdi::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    if (child.field) {
      const ui::Point origin{rect.left, rect.top};
      child.field->PaintInto(dc, kChildPaintFlags, &origin);
    } else {
      ui::Point previous{};
      gdi::ViewportOrigin(dc, &previous);
      gdi::SetViewportOrigin(dc, previous.x + rect.left, previous.y + rect.top);
      ui::SendMessage(child.window, ui::WM_PAINT, uint32_t(dc), 0);
      gdi::SetViewportOrigin(dc, previous.x, previous.y);
    }
    gdi::RestoreDc(dc, inner);
  }
  gdi::RestoreDc(dc, saved);
}

void CField::ApplyState(int32_t state) noexcept {
  int32_t old = nState;
  nState = state;
  if (!hWnd()) return;
  if (state == kHidden && bVisible) {
    if (old == kHidden) old = kActive;
  } else if (state == old) {
    return;
  }
  if (state == kActive || state == kReadOnly) ui::EnableWindow(hWnd(), true);
  else if (state == kHidden) ShowField(false);
  Invalidate(nullptr, 1);
}

void CField::ShowField(bool visible) noexcept { ShowField(visible, nullptr, 0); }

// A frozen field, or one whose painting is suspended, only has its window
// shown or hidden. Otherwise fields drawn over the field (or over one of
// its containers) show it through themselves: they are repainted before
// and after the change.
void CField::ShowField(bool visible, ui::DeferredPositions* batch, ui::Hwnd parent) noexcept {
  constexpr uint32_t kShowOnly = ui::SWP_NOSIZE | ui::SWP_NOMOVE | ui::SWP_NOZORDER;
  const uint32_t showFlag = visible ? ui::SWP_SHOWWINDOW : ui::SWP_HIDEWINDOW;
  const bool quiet = (byFlags & kFlagFrozen) || (byPaintState & kPaintSuspended);
  const bool overlapped = !quiet && bHasOverlapsInChain();
  if (overlapped && !visible) Invalidate(nullptr, 0);
  bVisible = visible;
  if (!hWnd() || !ui::IsWindow(hWnd())) return;
  if (visible && (nState == kHidden || bShowNeedsNoAction())) return;
  if (quiet) {
    ui::SetWindowPosition(hWnd(), 0, 0, 0, 0, 0, kShowOnly | ui::SWP_NOACTIVATE | showFlag);
    return;
  }
  if (batch && *batch && ui::ParentOf(hWnd()) == parent) {
    *batch = ui::DeferPosition(*batch, hWnd(), 0, 0, 0, 0, 0, kShowOnly | showFlag);
  } else {
    ShowFieldWindow(visible ? ui::SW_SHOW : ui::SW_HIDE);
    if (overlapped && visible) Invalidate(nullptr, 0);
  }
  if (visible) OnWindowShown();
  else MoveFocusOnFrom();
}

bool CField::bHasOverlapsInChain() noexcept {
  CField* field = this;
  for (int depth = 0; field && depth < kDeepestNesting; ++depth, field = field->pContainerField)
    if (!field->FieldsAbove().empty()) return true;
  return false;
}

void CField::ShowFieldWindow(int32_t command) noexcept {
  if (hWnd()) ui::ShowWindow(hWnd(), command);
}

bool CField::bShowNeedsNoAction() noexcept { return !bIsVisibleInPlane(); }

void CField::ShowIfVisible(bool flag) noexcept {
  if (flag && hWnd() && !ui::IsWindowVisible(hWnd()) && bIsVisibleInPlane()) ShowFieldWindow(ui::SW_SHOW);
}

void CField::ShowForPlane(int32_t plane) noexcept {
  if (nPlane == 0 || !hWnd()) return;
  ui::ShowWindow(hWnd(), bVisible && bExistsInPlane(plane, 0) ? ui::SW_SHOW : ui::SW_HIDE);
}

int32_t CField::nGetWindowDpi() noexcept {
  constexpr int32_t kDefaultDpi = 96;
  const ui::Hwnd window = pWindow ? pWindow->hWnd() : 0;
  if (!window) return kDefaultDpi;
  const ui::Hdc dc = ui::ClientDc(window);
  const int32_t dpi = gdi::DeviceCaps(dc, gdi::LOGPIXELSX);
  ui::ReleaseDc(window, dc);
  return dpi > 0 ? dpi : kDefaultDpi;
}

bool CField::bIsHighResolution() noexcept {
  constexpr int32_t kHighResolutionDpi = 192;
  return nGetWindowDpi() >= kHighResolutionDpi;
}

int32_t CField::nScaleForDisplay(int32_t length) noexcept {
  return bIsHighResolution() ? Saturated(2 * int64_t(length)) : length;
}

int32_t CField::nScaleMetric(int32_t metric) noexcept {
  constexpr int32_t kScreenDpi = 96;
  return nMulDiv(metric, nGetWindowDpi(), kScreenDpi);
}

// The minimum is applied last, so it wins over a smaller maximum.
void CField::ClampToLimits(ui::Rect& rect) const noexcept {
  const int64_t width = std::max<int64_t>(std::min<int64_t>(int64_t(rect.right) - rect.left, nMaxWidth), nMinWidth);
  const int64_t height = std::max<int64_t>(std::min<int64_t>(int64_t(rect.bottom) - rect.top, nMaxHeight), nMinHeight);
  rect.right = Saturated(rect.left + width);
  rect.bottom = Saturated(rect.top + height);
}

bool CField::bHitTest(int32_t x, int32_t y) const noexcept {
  const int64_t left = -int64_t(nFrameDX), top = -int64_t(nFrameDY);
  return x >= left && x < left + nClientWidth && y >= top && y < top + nClientHeight;
}

void SetCursorById(CField*, uint32_t id) noexcept {
  constexpr uint32_t kFirstSystemCursor = 32512;
  ui::SetCursor(id >= kFirstSystemCursor ? ui::LoadCursor(nullptr, id) : 0);
}

ui::Point CField::FieldPointToWindow(ui::Point point) noexcept {
  const ui::Hwnd holder = pWindow ? pWindow->hWnd() : 0;
  if (!holder || !hWnd()) return point;
  ui::ClientToScreen(hWnd(), &point);
  ui::ScreenToClient(holder, &point);
  return point;
}

namespace {
ui::Point ScreenOrigin(ui::Hwnd window) {
  ui::Point origin{0, 0};
  if (window) ui::ClientToScreen(window, &origin);
  return origin;
}
}  // namespace

ui::Rect CField::FieldRectToScreen(ui::Rect rect) noexcept {
  const ui::Point origin = ScreenOrigin(hWnd());
  return {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
}

ui::Rect CField::ScreenRectToField(ui::Rect rect) noexcept {
  const ui::Point origin = ScreenOrigin(hWnd());
  return {rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y};
}

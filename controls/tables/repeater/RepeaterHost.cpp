// The live template: the template fields' windows are children of the
// repeater's window. While a row is in edit they lie over that row's item
// with its values; otherwise they are parked off screen, and the items
// are painted from them.
#include <algorithm>
#include <new>

#include "controls/lists/listbox/ListBox.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/repeater/RepeaterPainter.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// One set of field windows serves all the rows, so showing, measuring or painting a row means
// moving, resizing and loading that set. hostOrigin tells where the item under the windows begins,
// placedLength and placedBreadth tell which item size the fields were last anchored for, and
// shownRow names the row they lie over, or -1. MoveHost, PlaceInItem and AnchorTemplateBy work
// from hostOrigin, and PlaceTemplateForRow skips its work when the size is unchanged.
// SaveTemplateState and RestoreTemplateState bracket any borrowing of the template for another
// row.
constexpr uint32_t kEditType = 2;
constexpr uint32_t kPlaceFlags = ui::SWP_NOZORDER | ui::SWP_NOACTIVATE;

// Gives null for a null field and for other control types, so callers can test the result alone.
CListBox* pListOf(CField* field) noexcept {
  return field && field->nGetControlType() == CListBox::kControlType ? dynamic_cast<CListBox*>(field) : nullptr;
}

// Either mask matches when a field has at least one anchor that moves, grows or shrinks it along
// that axis.
constexpr uint16_t kAnchorsX = CField::kAnchorMoveX | CField::kAnchorGrowWidth | CField::kAnchorShrinkWidth;
constexpr uint16_t kAnchorsY = CField::kAnchorMoveY | CField::kAnchorGrowHeight | CField::kAnchorShrinkHeight;

}  // namespace

CFieldPainter* CRepeater::pMakeOwnPainter() noexcept { return new (std::nothrow) CRepeaterPainter(this); }

// Each window starts at its described place in an item at the origin.
void CRepeater::CreateTemplateWindows() noexcept {
  for (uint32_t i = 0; i < template_.nCount(); ++i) {
    CField* field = template_.pFieldAt(i);
    if (!field) continue;
    // Fields that already have a window keep it, and a field whose window could not be made is
    // passed over.
    if (!field->hWnd()) field->bCreateFieldWindow(hWnd(), true, nullptr, nullptr);
    if (!field->hWnd()) continue;
    const ui::Rect window = field->ClientRectOf(field->DescribedRect());
    ui::SetWindowPosition(field->hWnd(), 0, window.left, window.top, 0, 0, kPlaceFlags | ui::SWP_NOSIZE);
    field->RecordPosition();
  }
  // The windows have just been put into an item at the origin. hostOrigin must say so before
  // HideHost runs, because PlaceInItem subtracts it to find each field's place.
  hostOrigin = {0, 0};
  placedBreadth = breadthInUse = laidOutBreadth = nComputedBreadth();
  laidOutHorizontal = horizontal;
  placedLength = itemLength;
  HideHost();
}

// The template fields' windows over the item whose top-left is origin.
void CRepeater::MoveHost(ui::Point origin) noexcept {
  for (uint32_t i = 0; i < template_.nCount(); ++i) {
    CField* field = template_.pFieldAt(i);
    if (!field || !field->hWnd()) continue;
    const ui::Rect place = field->ClientRectOf(PlaceInItem(field));
    ui::SetWindowPosition(field->hWnd(), 0, origin.x + place.left, origin.y + place.top, 0, 0,
                          kPlaceFlags | ui::SWP_NOSIZE);
  }
  // Set after the loop, since PlaceInItem still needs the old origin for each field. A field at
  // top 50 with the old origin at 40 has place 10, and goes to 110 when the new origin is 100.
  hostOrigin = origin;
}

ui::Rect CRepeater::PlaceInItem(CField* field) noexcept {
  // A field inside another container is not placed relative to the item directly, so its described
  // rectangle is used without taking hostOrigin off.
  if (field->pContainer != &template_) return field->DescribedRect();
  const ui::Rect rect = field->CurrentRect();
  return {rect.left - hostOrigin.x, rect.top - hostOrigin.y, rect.right - hostOrigin.x, rect.bottom - hostOrigin.y};
}

void CRepeater::HideHost() noexcept {
  MoveHost({kParkedPosition, kParkedPosition});
  shownRow = -1;
}

void CRepeater::ShowHostAtRow(int32_t row) noexcept {
  if (!bHoldsItem(row)) return HideHost();
  const ui::Rect item = GetItemRect(row);
  MoveHost({item.left, item.top});
  shownRow = row;
  // Each live window shows as its field's visible flag says.
  for (CField* field : CollectedTemplateFields()) {
    if (!field->hWnd()) continue;
    const bool shown = (ui::WindowWord(field->hWnd(), ui::GWL_STYLE) & ui::WS_VISIBLE) != 0;
    if (shown != (field->bVisible != 0))
      ui::ShowWindow(field->hWnd(), field->bVisible ? ui::SW_SHOW : ui::SW_HIDE);
  }
}

void CRepeater::SwitchOrientation(bool vertical) noexcept {
  // Anchoring by zero takes the size change of the last item off the fields while the old
  // orientation still holds.
  if (hWnd()) AnchorTemplateBy(0, 0);
  CTable::SwitchOrientation(vertical);
  // breadthInUse is the breadth from which anchors measure growth. In the orientation of the first
  // layout that is the breadth recorded then; in the other one the old item length lies across the
  // flow.
  breadthInUse = horizontal == laidOutHorizontal ? laidOutBreadth : itemLength;
  // These values make the next PlaceTemplateForRow see a changed size instead of returning early.
  placedBreadth = placedLength = -1;
  PlaceEditors(false);
}

bool CRepeater::bTemplateAnchored(bool across) noexcept {
  // Across the flow is x for a vertical repeater and y for a horizontal one; along the flow it is
  // the reverse.
  const uint16_t mask = across != (horizontal != 0) ? kAnchorsX : kAnchorsY;
  for (CField* field : CollectedTemplateFields())
    if (field->nAnchorFlags() & mask) return true;
  return false;
}

void CRepeater::PlaceTemplateForRow(int32_t row, bool placeWindows) noexcept {
  if (!hWnd()) return;
  // The line the painter draws along the item's end stays visible.
  const int32_t length = nItemLengthOf(row) - (Appearance().rowLines ? 1 : 0), breadth = nItemBreadth(row);
  if (length == placedLength && breadth == placedBreadth) return;
  // Without anchors that could react to the change the fields stay as they are. Anchors along the
  // flow count just when item sizes may vary.
  if (!bTemplateAnchored(true) && !(variableItemSizes && bTemplateAnchored(false))) return;
  if (placeWindows) SyncTemplatePositions();
  placedLength = length;
  placedBreadth = breadth;
  // The differences are taken from the laid-out size, not from the last placed one, so repeated
  // calls do not add up. In a vertical repeater with breadthInUse 240, itemLength 60 and row
  // lines, an item 300 broad gives dx 60 and dy -1.
  const int32_t across = breadth - breadthInUse, along = length - itemLength;
  AnchorTemplateBy(horizontal ? along : across, horizontal ? across : along);
}

void CRepeater::AnchorTemplateBy(int32_t dx, int32_t dy) noexcept {
  for (uint32_t i = 0; i < template_.nCount(); ++i) {
    CField* field = template_.pFieldAt(i);
    if (!field || !field->hWnd() || !field->nAnchorFlags()) continue;
    const ui::Rect place = field->AnchoredRect(dx, dy);
    field->nX = hostOrigin.x + place.left + field->nFrameDX;
    field->nY = hostOrigin.y + place.top + field->nFrameDY;
    // An item smaller than the anchors allow for could give a negative size, which is held at
    // zero.
    field->nWidth = std::max(place.Width(), 0);
    field->nHeight = std::max(place.Height(), 0);
    const ui::Rect window = field->WindowRectOfLogical();
    ui::SetWindowPosition(field->hWnd(), 0, window.left, window.top, window.Width(), window.Height(), kPlaceFlags);
  }
}

void CRepeater::SyncTemplatePositions() noexcept {
  for (CField* field : CollectedTemplateFields()) {
    ui::Rect window{};
    if (!field->nAnchorFlags() || !field->hWnd() || !ui::WindowRect(field->hWnd(), &window)) continue;
    // The window is the field's rectangle without its frame.
    const ui::Rect logical = field->CurrentRect(), inner = field->WindowRectOfLogical();
    field->RecordPosition();
    // The frame's share is the logical size less the inner size, both read before the field's
    // numbers change. With logical width 104, inner width 100 and a window 120 wide, the field
    // becomes 124 wide.
    field->nWidth = window.Width() + logical.Width() - inner.Width();
    field->nHeight = window.Height() + logical.Height() - inner.Height();
  }
}

// The frozen state is one bit and not a count, so a single call with false thaws the fields
// however often they were frozen.
void CRepeater::FreezeTemplateFields(bool frozen) noexcept {
  for (CField* field : CollectedTemplateFields())
    field->byFlags = uint8_t(frozen ? field->byFlags | kFlagFrozen : field->byFlags & ~kFlagFrozen);
}

// Must be paired with RestoreTemplateState, because the fields are left frozen on return. The edit
// selection or the list position is kept for the focused template field alone, as loading another
// row would lose it.
CRepeater::STemplateState CRepeater::SaveTemplateState() noexcept {
  STemplateState state;
  state.focus = ui::GetFocus();
  state.current = focusedTemplateField;
  if (state.current && state.current->hWnd() && state.current->nGetControlType() == kEditType)
    state.selection = uint32_t(ui::SendMessage(state.current->hWnd(), ui::EM_GETSEL, 0, 0));
  if (const CListBox* list = pListOf(state.current)) {
    state.listFirstRow = list->nFirstVisibleRow();
    state.listOffset = list->nHorizontalOffset();
    state.listCaret = list->nCaretRow();
  }
  // Pending repaints of the template fields are done before they freeze.
  for (CField* field : CollectedTemplateFields()) field->RepaintNow();
  FreezeTemplateFields(true);
  return state;
}

// The order matters: the caret row's values come back first, then the size of the shown item, and
// then the list position that loading the values disturbed. The edit selection and the focus
// follow once the fields are thawed.
void CRepeater::RestoreTemplateState(const STemplateState& state) noexcept {
  const int32_t row = nCaretRow();
  if (bHoldsItem(row)) LoadRowIntoTemplate(row, -1);
  // The live fields take back the shown item's size.
  if (shownRow >= 0) PlaceTemplateForRow(shownRow, true);
  // Taking its value back scrolled a list box to its selection.
  if (CListBox* list = pListOf(state.current)) {
    list->nSetFirstVisibleRow(state.listFirstRow);
    list->SetHorizontalScrollOffset(state.listOffset);
    list->SetCurrentRow(state.listCaret);
  }
  FreezeTemplateFields(false);
  // The packed selection has its start in the low 16 bits and its end in the high ones: 0x00050002
  // selects from 2 to 5.
  if (state.current && state.current->hWnd() && state.current->nGetControlType() == kEditType)
    ui::SendMessage(state.current->hWnd(), ui::EM_SETSEL, state.selection & 0xFFFF, int32_t(state.selection >> 16));
  // The focus is set just when it has moved, and the window is checked because it may have gone
  // since the save.
  if (state.focus && ui::GetFocus() != state.focus && ui::IsWindow(state.focus)) ui::SetFocus(state.focus);
}

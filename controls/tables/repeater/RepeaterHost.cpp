// The live template: the template fields' windows are children of the
// repeater's window. While a row is in edit they lie over that row's item
// with its values; otherwise they are parked off screen, and the items
// are painted from them.
#include <new>

#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/repeater/RepeaterPainter.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kEditType = 2;

void MoveFieldWindow(CField* field, int32_t x, int32_t y) noexcept {
  if (field->hWnd())
    ui::SetWindowPosition(field->hWnd(), 0, x + field->nDescX, y + field->nDescY, 0, 0,
                          ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

}  // namespace

CFieldPainter* CRepeater::pMakeOwnPainter() noexcept { return new (std::nothrow) CRepeaterPainter(this); }

void CRepeater::CreateTemplateWindows() noexcept {
  for (uint32_t i = 0; i < template_.nCount(); ++i)
    if (CField* field = template_.pFieldAt(i); field && !field->hWnd())
      field->bCreateFieldWindow(hWnd(), true, nullptr, nullptr);
  EnsureValueAttributes();
  HideHost();
}

void CRepeater::HideHost() noexcept {
  for (uint32_t i = 0; i < template_.nCount(); ++i)
    if (CField* field = template_.pFieldAt(i)) MoveFieldWindow(field, kOffScreen, kOffScreen);
  shownRow = -1;
}

void CRepeater::ShowHostAtRow(int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return HideHost();
  const ui::Rect item = GetItemRect(row);
  for (uint32_t i = 0; i < template_.nCount(); ++i)
    if (CField* field = template_.pFieldAt(i)) MoveFieldWindow(field, item.left, item.top);
  shownRow = row;
}

void CRepeater::FreezeTemplateFields(bool frozen) noexcept {
  for (CField* field : CollectedTemplateFields())
    field->byFlags = uint8_t(frozen ? field->byFlags | kFlagFrozen : field->byFlags & ~kFlagFrozen);
}

CRepeater::STemplateState CRepeater::SaveTemplateState() noexcept {
  STemplateState state;
  state.focus = ui::GetFocus();
  state.current = focusedTemplateField;
  if (state.current && state.current->hWnd() && state.current->nGetControlType() == kEditType)
    state.selection = uint32_t(ui::SendMessage(state.current->hWnd(), ui::EM_GETSEL, 0, 0));
  // Pending repaints of the template fields are done before they freeze.
  for (CField* field : CollectedTemplateFields()) field->RepaintNow();
  FreezeTemplateFields(true);
  return state;
}

void CRepeater::RestoreTemplateState(const STemplateState& state) noexcept {
  const int32_t row = nGetCurrentRow();
  if (row >= 0 && row < nGetRowCount()) LoadRowIntoTemplate(row, -1);
  FreezeTemplateFields(false);
  if (state.current && state.current->hWnd() && state.current->nGetControlType() == kEditType)
    ui::SendMessage(state.current->hWnd(), ui::EM_SETSEL, state.selection & 0xFFFF, int32_t(state.selection >> 16));
  if (state.focus && ui::GetFocus() != state.focus && ui::IsWindow(state.focus)) ui::SetFocus(state.focus);
}

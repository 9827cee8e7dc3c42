#include "controls/lists/listbox/ListBoxCompanions.h"

#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/listbox/ListBox.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kTextIndent = 2;
constexpr char16_t kFirstTypedCharacter = 0x20;

int32_t Character(CWindowObject* object, uint32_t character, int32_t) {
  auto* list = static_cast<CListBox*>(object->pOwningField());
  return static_cast<CListBoxHandler*>(list->pHandler())->OnCharacter(char16_t(character));
}

}  // namespace

CListBoxPainter::CListBoxPainter(CListBox* list) noexcept : CFieldPainter(list), list_(list) {}

void CListBoxPainter::Paint(CPaintContext& context) noexcept {
  const int32_t width = list_->nClientWidth ? list_->nClientWidth : list_->nWidth;
  const int32_t height = list_->nClientHeight ? list_->nClientHeight : list_->nHeight;
  context.FillColour(kBackColour, {0, 0, width, height});
  const int32_t first = list_->nFirstVisibleRow();
  std::u16string text;
  for (int32_t row = first; row < first + list_->nVisibleRows(); ++row) {
    const ui::Rect rect = list_->GetRowRect(row);
    if (!context.bRectVisible(&rect)) continue;
    const bool selected = list_->bIsRowShownSelected(row);
    if (selected) context.FillColour(kSelectedBack, rect);
    if (!context.dc) continue;
    list_->GetRowDisplayText(row, text);
    const ui::Rect moved = context.Moved(rect);
    gdi::SetBackMode(context.dc, 1);
    gdi::SetTextColour(context.dc, selected ? kSelectedText : kTextColour);
    gdi::TextOut(context.dc, moved.left + kTextIndent - list_->nHorizontalOffset(), moved.top, text.c_str(), int32_t(text.size()));
  }
}

CListBoxHandler::CListBoxHandler(CListBox* list) noexcept : CFieldHandler(list), list_(list) {}

int32_t CListBoxHandler::OnKeyDown(CFieldEvent& event) noexcept {
  return list_->bNavigateByKey(event.wParam, event.modifiers | event.modifier) ? 0 : 1;
}

int32_t CListBoxHandler::OnButtonDown(CFieldEvent& event) noexcept {
  if (list_->hWnd()) ui::SetFocus(list_->hWnd());
  const int32_t row = list_->nRowFromPoint(event.x, event.y);
  if (row < 0) return 0;
  list_->OnRowPressed(row);
  list_->RunSelectionAction(row, event.modifiers | event.modifier);
  return 0;
}

int32_t CListBoxHandler::OnButtonUp(CFieldEvent&) noexcept {
  list_->OnRowReleased(0);
  return 0;
}

int32_t CListBoxHandler::OnCharacter(char16_t character) noexcept {
  if (character < kFirstTypedCharacter) return 0;
  list_->TypedSearch(character);
  return 0;
}

WindowHandler CListBoxHandler::pRoutineFor(uint32_t message) noexcept {
  if (message == ui::WM_CHAR) return Character;
  return CFieldHandler::pRoutineFor(message);
}

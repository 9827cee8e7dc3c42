#include "controls/windows/functions/FieldReferences.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace {

// The window's search for any of its elements by name.
constexpr uint32_t kFindElement = 4;

CWindow* pWindowOf(CField& field) noexcept { return dynamic_cast<CWindow*>(field.pWindow); }

std::u16string Decimal(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The part of the name before its last "[", when it has one.
bool bBracketBase(const std::u16string& name, std::u16string* base) {
  const size_t bracket = name.rfind(u'[');
  if (bracket == std::u16string::npos) return false;
  *base = name.substr(0, bracket);
  return true;
}

CField* pNamedIn(CWindow* window, const std::u16string& name) noexcept {
  return window ? window->pFindField(name.c_str()) : nullptr;
}

}  // namespace

CField* pArrayElement(CField& field, int32_t index) noexcept {
  try {
    CWindow* window = pWindowOf(field);
    const std::u16string name = field.pszGetName() ? field.pszGetName() : u"";
    std::u16string base;
    if (bBracketBase(name, &base))
      if (CField* element = pNamedIn(window, base + u"[" + Decimal(index) + u"]")) return element;
    return pNamedIn(window, name + u"_" + Decimal(index));
  } catch (...) {
    return nullptr;
  }
}

int32_t nCountArrayElements(CField& field) noexcept {
  if (CListBox* list = pListContentOf(&field)) return list->nGetRowCount();
  try {
    const std::u16string name = field.pszGetName() ? field.pszGetName() : u"";
    std::u16string base;
    if (!bBracketBase(name, &base)) return 1;
    int32_t count = 0;
    while (pNamedIn(pWindowOf(field), base + u"[" + Decimal(count + 1) + u"]")) ++count;
    return count;
  } catch (...) {
    return 0;
  }
}

bool bFieldExists(const char16_t* name) noexcept {
  if (!name || !*name) return false;
  if (pFindFieldInCurrentWindow(name)) return true;
  // The window's other elements: a table's column, a group, a menu option.
  CWindow* current = pGetCurrentWindow();
  return current && current->pFindByName(name, kFindElement);
}

// A field without a tab index comes after every field with one; fields of
// the same index keep the window's order. The window need not be shown.
const char16_t* pszFirstFieldName(CWindow& window) noexcept {
  const auto rank = [](const CField* field) {
    return field->nTabIndex == CField::kNoTabIndex ? INT32_MAX : field->nTabIndex;
  };
  CField* first = nullptr;
  for (CField* field : window.Fields)
    if (field->bTabStop && field->bVisible && (!first || rank(field) < rank(first))) first = field;
  const char16_t* name = first ? first->pszGetName() : nullptr;
  return name ? name : u"";
}

CField* pGetCurrentFieldOfWindow(CWindow& window) noexcept {
  CField* current = window.pGetCurrentField();
  // A table editing a cell: the cell of its column.
  auto* table = dynamic_cast<CTable*>(current);
  CTableColumn* column = table && table->editing ? table->pGetColumn(table->editColumn) : nullptr;
  return column && column->pCell() ? column->pCell() : current;
}

platform::ui::Hwnd pGetFieldHwnd(CField& field) noexcept { return field.hWnd(); }

namespace {

// The number after the last "[" (else after the last "_") of a name, and
// where that mark is; 0 and npos for a name with neither.
int32_t nIndexAfterLastMark(std::u16string_view text, size_t* mark) noexcept {
  *mark = text.rfind(u'[');
  if (*mark == std::u16string_view::npos) *mark = text.rfind(u'_');
  if (*mark == std::u16string_view::npos) return 0;
  int32_t index = 0;
  for (size_t at = *mark + 1; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && index < 100000000; ++at)
    index = index * 10 + (text[at] - u'0');
  return index;
}

}  // namespace

int32_t nGetFocusedArrayIndex() noexcept {
  const platform::ui::Hwnd focus = platform::ui::GetFocus();
  CField* field = pFieldFromHwnd(focus);
  if (!field) {
    CWindow* main = pGetMainWindow();
    field = main ? pGetCurrentFieldOfWindow(*main) : nullptr;
  }
  // A table, or the cell editor it hosts, gives its selected row.
  if (field && field->bIsTableColumn()) field = field->pContainerField;
  auto* table = dynamic_cast<CTable*>(field);
  if (!table && focus) table = dynamic_cast<CTable*>(pFieldFromHwnd(platform::ui::ParentOf(focus)));
  if (table) return table->nSelectedRow() + 1;
  // A box of options gives the option that has the focus.
  if (auto* options = dynamic_cast<CCheckBox*>(field)) return std::max(options->focusIndex, -1) + 1;
  const char16_t* name = field ? field->pszGetName() : nullptr;
  size_t mark = 0;
  return name ? nIndexAfterLastMark(name, &mark) : 0;
}

int32_t nGetCurrentArrayIndex() noexcept {
  CWindow* window = pGetCurrentOrMainWindow();
  if (!window) return 0;
  const std::u16string_view opener(window->pszOpenerField);
  size_t mark = 0;
  const int32_t index = nIndexAfterLastMark(opener, &mark);
  if (mark == std::u16string_view::npos) return 0;
  constexpr uint32_t kEditType = 2, kLoopingContainerType = 21;
  try {
    CField* base = window->pFindField(std::u16string(opener.substr(0, mark)).c_str());
    const uint32_t type = base ? base->nGetControlType() : 0;
    return type == kEditType || type == kLoopingContainerType ? index : 0;
  } catch (...) {
    return 0;
  }
}

namespace {

// A table's cell is named by its column.
std::u16string OwnName(CField& field) {
  auto* table = field.bIsTableColumn() ? dynamic_cast<CTable*>(field.pContainerField) : nullptr;
  if (CTableColumn* column = table ? table->pGetColumn(table->nColumnOfEditorField(&field)) : nullptr)
    return column->Name();
  return field.pszGetName() ? field.pszGetName() : u"";
}

}  // namespace

std::u16string FullFieldName(CField& field) {
  CWindow* current = pGetCurrentOrMainWindow();
  if (!current) return {};
  std::u16string name = OwnName(field);
  CWindow* window = pWindowOf(field);
  if (window != current && !dynamic_cast<CWindow*>(&field)) {
    const char16_t* windowName = window ? window->pszGetName() : nullptr;
    name = std::u16string(windowName ? windowName : u"(_NULL)") + u"." + name;
  }
  return name;
}

CField* pGetFocusedField() noexcept {
  const platform::ui::Hwnd focus = platform::ui::GetFocus();
  CWindow* current = pGetCurrentWindow();
  if (!focus) {
    CWindow* main = pGetMainWindow();
    return main ? pGetCurrentFieldOfWindow(*main) : nullptr;
  }
  CField* field = current && focus == current->hWnd() ? nullptr : pFieldFromHwnd(focus);
  if (field) return field;
  return current ? pGetCurrentFieldOfWindow(*current) : nullptr;
}

CField* pGetContainer(CField& field) noexcept {
  if (auto* window = dynamic_cast<CWindow*>(&field)) return window->pParentWindow;
  return pWindowOf(field);
}

CTableColumn* pColumnOfCurrentWindow(const char16_t* name) noexcept {
  CWindow* current = pGetCurrentWindow();
  if (!current || !name || !*name) return nullptr;
  return dynamic_cast<CTableColumn*>(current->pFindByName(name, kFindElement));
}

void GiveFocusByRequest(CField& field, int32_t kind) noexcept {
  RequestFocus(&field, kind);
  if (field.nGetControlType() == CWindow::kControlType) return;
  if (kind != kFocusRequestLater) return GiveRequestedFocus(field);
  // The window gives it once the running code has ended; a field without
  // a system window (a table's static cell) cannot be named to it and
  // gets the focus at once.
  if (CField* window = field.pWindow; window && window->hWnd() && field.hWnd()) {
    platform::ui::PostMessage(window->hWnd(), CWindow::kMsgFocusLater, field.hWnd(), 0);
    return;
  }
  FocusRequest taken;
  TakePendingFocusRequest(&taken);
  GiveRequestedFocus(field);
}

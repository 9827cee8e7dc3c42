// A window's fields found by name across the library boundary: the gate's
// search under a parent, and the machine's through the window's companion,
// ask the window for its child of that name.
#include "controls/windows/window/Window.h"

#include "common/text/TextCompare.h"
#include "controls/lists/combo/table/TableCombo.h"
#include "controls/objectmodel/fields/FieldGroup.h"
#include "controls/standard/menus/Menu.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

// The kinds of search the window answers with its fields: 1 after its own
// name, 0 and 4 (the machine's) without it.
constexpr uint32_t kFindAny = 0, kFindChild = 1, kFindOther = 4;
// The control type of a field that holds its children inline.
constexpr uint32_t kInlineGroupType = 32;
// The name the code gives the help option of a main menu: the window.
constexpr char16_t kHelpMenuName[] = u"FI_MenuHKelvaraHelp";
constexpr uint32_t kNameComparison = 3;

// The table a field shows its columns in: its own, or a table combo's
// drop-down.
CTable* pTableOf(CField* field) noexcept {
  if (auto* combo = dynamic_cast<CComboVariant70*>(field)) return combo->pTable();
  return dynamic_cast<CTable*>(field);
}

// A column of one of the window's tables: the code names a column alone.
CTableColumn* pColumnOfTables(CWindow& window, const char16_t* name) noexcept {
  if (!name) return nullptr;
  for (uint32_t i = 0; i < window.nCount(); ++i)
    if (CTable* table = pTableOf(window.pFieldAt(i)))
      if (CTableColumn* column = table->pFindColumnByName(name)) return column;
  return nullptr;
}

}  // namespace

ILanguageObject* CWindow::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  if (ILanguageObject* self = CField::pFindByName(name, kind)) return self;
  if (kind != kFindChild && kind != kFindAny && kind != kFindOther) return nullptr;
  if (CField* field = kind == kFindChild ? pFindField(name) : pFindElement(name, kind)) return field;
  if (CTableColumn* column = pColumnOfTables(*this, name)) return column;
  if (CFieldGroup* group = pGroupObject(name)) return group;
  return pFindMenuElement(name);
}

ILanguageObject* CWindow::pFindMenuElement(const char16_t* name) noexcept {
  if (!name || !*name) return nullptr;
  if (CMenu* popup = pFindPopupMenu(name)) return popup;
  try {
    const std::u16string wanted(name);
    for (CMenu* menu : Menus())
      if (CMenuItem* item = menu->pFindByName(wanted)) return item;
  } catch (...) {
    return nullptr;
  }
  return nCompareText(name, kHelpMenuName, kNameComparison) == 0 ? this : nullptr;
}

bool CWindow::bSingleGroupChild(CField** part) noexcept {
  CField* only = nCount() == 1 ? pFieldAt(0) : nullptr;
  if (!only || only->nGetControlType() != kInlineGroupType) return false;
  *part = only;
  return true;
}

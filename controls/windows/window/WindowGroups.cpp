// The named groups of a window's fields: the list of names, the members of
// a group, the operations applied to a whole group, and the reset of the
// window's fields or of a group's.
#include <new>
#include <string_view>

#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/combo/table/TableCombo.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/FieldGroup.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/properties/PropertyTable.h"
#include "controls/standard/menus/Menu.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Paint.h"

namespace {

constexpr std::u16string_view kGroupEnd = u"\r\n";
constexpr uint32_t kNameComparison = 3;
constexpr uint32_t kPropertyVisible = 73, kPropertyChanged = 24;

bool bSameName(std::u16string_view a, const char16_t* b) {
  return nCompareText(std::u16string(a).c_str(), b, kNameComparison) == 0;
}

// The names of a group list, in order (an empty name included).
std::vector<std::u16string_view> GroupNames(std::u16string_view groups) {
  std::vector<std::u16string_view> names;
  for (size_t start = 0; start < groups.size();) {
    size_t end = groups.find(kGroupEnd, start);
    if (end == std::u16string_view::npos) end = groups.size();
    names.push_back(groups.substr(start, end - start));
    start = end + kGroupEnd.size();
  }
  return names;
}

bool bEmptyName(const char16_t* name) { return !name || !*name; }

// A member that is a field with a window of its own; null for the others.
CField* pFieldMember(ILanguageObject* member) noexcept {
  auto* field = dynamic_cast<CField*>(member);
  return field && field->hWnd() ? field : nullptr;
}

}  // namespace

bool CWindow::bHasGroup(const char16_t* name) noexcept {
  if (pszGroups.empty() || !name) return false;
  try {
    for (std::u16string_view group : GroupNames(pszGroups))
      if (bSameName(group, name)) return true;
  } catch (...) {
  }
  return false;
}

void CWindow::AddGroup(const char16_t* name) noexcept {
  if (bEmptyName(name) || bHasGroup(name)) return;
  try {
    pszGroups.append(name).append(kGroupEnd);
  } catch (...) {
  }
}

void CWindow::RemoveGroup(const char16_t* name) noexcept {
  if (!bHasGroup(name)) return;
  try {
    std::u16string kept;
    for (std::u16string_view group : GroupNames(pszGroups))
      if (!bSameName(group, name)) kept.append(group).append(kGroupEnd);
    pszGroups = std::move(kept);
  } catch (...) {
  }
}

void CWindow::RenameGroup(const char16_t* oldName, const char16_t* newName) noexcept {
  if (bEmptyName(newName) || !bHasGroup(oldName) || bHasGroup(newName)) return;
  try {
    std::u16string renamed;
    for (std::u16string_view group : GroupNames(pszGroups))
      renamed.append(bSameName(group, oldName) ? std::u16string_view(newName) : group).append(kGroupEnd);
    pszGroups = std::move(renamed);
  } catch (...) {
  }
}

const char16_t* CWindow::pszGroupAt(uint32_t position) noexcept {
  // A list that starts with an empty name is first rid of it.
  if (position == 0)
    while (pszGroups.starts_with(kGroupEnd)) pszGroups.erase(0, kGroupEnd.size());
  size_t start = 0;
  for (uint32_t i = 0; i < position; ++i) {
    const size_t end = pszGroups.find(kGroupEnd, start);
    if (end == std::u16string::npos) return nullptr;
    start = end + kGroupEnd.size();
  }
  if (start >= pszGroups.size()) return nullptr;
  // The name is read up to its CR LF: the caller gets a copy in a slot of
  // the window's that lives until the next call.
  try {
    const size_t end = pszGroups.find(kGroupEnd, start);
    pszGroupSlot_ = pszGroups.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
  } catch (...) {
    return nullptr;
  }
  return pszGroupSlot_.c_str();
}

namespace {

// The table whose columns may be members of a group: a table's own (types
// 9 and 35), a table combo's list (type 70); null for any other field.
CTable* pColumnsHolder(CField* field) noexcept {
  switch (field->nGetControlType()) {
    case control_types::kTable:
    case control_types::kHierarchicalTable: return dynamic_cast<CTable*>(field);
    case control_types::kTableCombo: {
      auto* combo = dynamic_cast<CComboVariant70*>(field);
      return combo ? combo->pTable() : nullptr;
    }
    default: return nullptr;
  }
}

// A column belongs to the groups its cell field names.
void CollectGroupColumns(CField* field, const char16_t* name, std::vector<ILanguageObject*>& members) {
  CTable* table = pColumnsHolder(field);
  if (!table) return;
  for (int32_t i = 0; i < table->nColumnCount(); ++i)
    if (CTableColumn* column = table->pGetColumn(i); column && column->pCell() && column->pCell()->bInNoteList(name))
      members.push_back(column);
}

}  // namespace

std::vector<ILanguageObject*> CWindow::CollectGroup(const char16_t* name) noexcept {
  std::vector<ILanguageObject*> members;
  if (bEmptyName(name)) return members;
  try {
    for (CField* field : Fields) {
      if (field->bInNoteList(name)) members.push_back(field);
      CollectGroupColumns(field, name, members);
    }
    std::vector<CMenuItem*> items;
    for (CMenu* menu : Menus()) menu->CollectByGroup(name, items);
    members.insert(members.end(), items.begin(), items.end());
  } catch (...) {
  }
  return members;
}

namespace {

// The members hold a reference while the walk calls into them: their code
// may close the window or remove them.
template <class Member>
class HeldMembers {
 public:
  explicit HeldMembers(std::vector<Member*> members) noexcept : members_(std::move(members)) {
    for (Member* member : members_) member->nAddReference();
  }
  ~HeldMembers() {
    for (Member* member : members_) member->nReleaseReference();
  }
  HeldMembers(const HeldMembers&) = delete;
  HeldMembers& operator=(const HeldMembers&) = delete;
  const std::vector<Member*>& Members() const noexcept { return members_; }

 private:
  std::vector<Member*> members_;
};

}  // namespace

void CWindow::SetGroupProperty(const char16_t* name, uint32_t property, CTypedValue* value) noexcept {
  if (!value || property >= kPropertyCount) return;
  try {
    const HeldMembers held(CollectGroup(name));
    const PropertyOperation set = PropertyAccessorTable()[property].set;
    for (ILanguageObject* member : held.Members()) {
      // Each member gets the value as it was given: a setter may consume it.
      CTypedValue copy(*value);
      (member->*set)(&copy);
      ClearNotAvailable();
    }
  } catch (...) {
  }
}

bool CWindow::bGetGroupProperty(const char16_t* name, uint32_t property, CTypedValue* out) noexcept {
  if (!out) return false;
  try {
    const HeldMembers held(CollectGroup(name));
    for (ILanguageObject* member : held.Members())
      if (bGetPropertyThroughTable(member, property, out)) return true;
  } catch (...) {
  }
  return false;
}

// The members' windows are shown or hidden in one batch of positions,
// given the parent they share (the window's own when one lies in it);
// members without a window of their own (columns, menu options) get the
// visibility property.
void CWindow::SetGroupVisible(const char16_t* name, bool visible) noexcept {
  namespace ui = platform::ui;
  try {
    const HeldMembers held(CollectGroup(name));
    ui::Hwnd parent = 0;
    for (ILanguageObject* member : held.Members()) {
      CField* field = pFieldMember(member);
      if (!field) continue;
      const ui::Hwnd own = ui::ParentOf(field->hWnd());
      if (!parent || own == hWnd()) parent = own;
    }
    ui::DeferredPositions batch = ui::BeginDeferredPositions(int32_t(held.Members().size()));
    for (ILanguageObject* member : held.Members()) {
      if (CField* field = pFieldMember(member)) {
        field->ShowField(visible, &batch, parent);
        continue;
      }
      CTypedValue shown;
      shown.SetBoolean(visible ? 1 : 0);
      (member->*PropertyAccessorTable()[kPropertyVisible].set)(&shown);
      ClearNotAvailable();
    }
    if (batch) ui::EndDeferredPositions(batch);
  } catch (...) {
  }
  if (hWnd()) platform::ui::InvalidateRect(hWnd(), nullptr, true);
}

// The first member's own visibility, unless its container hides it; a
// column answers its visibility property.
bool CWindow::bGroupVisible(const char16_t* name) noexcept {
  const std::vector<ILanguageObject*> members = CollectGroup(name);
  if (members.empty()) return false;
  ILanguageObject* first = members.front();
  if (auto* field = dynamic_cast<CField*>(first)) return field->bVisible != 0 && !field->bHiddenByContainer(1);
  CTypedValue shown;
  return bGetPropertyThroughTable(first, kPropertyVisible, &shown) && BoolOf(&shown);
}

bool CWindow::bGroupHasProperty24(const char16_t* name) noexcept {
  try {
    const HeldMembers held(CollectGroup(name));
    for (ILanguageObject* member : held.Members()) {
      CTypedValue changed;
      if (bGetPropertyThroughTable(member, kPropertyChanged, &changed) && IntOf(&changed) != 0) return true;
    }
  } catch (...) {
  }
  return false;
}

int32_t CWindow::nGroupState(const char16_t* name) noexcept {
  if (bEmptyName(name)) return 0;
  for (CField* field : Fields)
    if (field->bInNoteList(name)) return field->nGetDisplayState();
  return 0;
}

void CWindow::ResetFields(int32_t mode) noexcept {
  try {
    const HeldMembers held(Fields);
    for (CField* field : held.Members()) field->ResetValue(mode);
  } catch (...) {
  }
}

void CWindow::ResetGroup(const char16_t* name, int32_t mode) noexcept {
  if (!bHasGroup(name)) return;
  try {
    const HeldMembers held(CollectGroup(name));
    for (ILanguageObject* member : held.Members())
      if (auto* field = dynamic_cast<CField*>(member)) field->ResetValue(mode);
  } catch (...) {
  }
}

CFieldGroup* CWindow::pGroupObject(const char16_t* name) noexcept {
  if (!bHasGroup(name)) return nullptr;
  try {
    for (const auto& group : GroupObjects)
      if (bSameName(group->pszGetName(), name)) return group.get();
    auto* group = new (std::nothrow) CFieldGroup(this, name);
    if (group) GroupObjects.emplace_back(group);
    return group;
  } catch (...) {
    return nullptr;
  }
}

void CWindow::GroupObjectRelease::operator()(CFieldGroup* group) const noexcept {
  group->ForgetWindow();
  group->nReleaseReference();
}

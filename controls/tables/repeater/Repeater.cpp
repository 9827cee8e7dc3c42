/*
 * Creates the repeater field and keeps its template fields tied to the repeater, its window and
 * that window's names. A field added to the template takes the repeater as container; once the
 * window is created, the fields get the window, enter its name list and have their own windows
 * made. Detaching takes the names out again, and destruction releases windows, fields and bindings
 * in that order. Name lookups are shared between the table's part and the template, in an order
 * set by the kind asked for.
 */
#include "controls/tables/repeater/Repeater.h"

#include "controls/appearance/descriptions/CompositeStyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"

namespace {

// The table's events and the template's change (17).
constexpr int32_t kEvents[] = {14, 35, 33, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 222, 223, 224, 230, -1};

}  // namespace

int32_t CRepeater::nCreate(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CRepeater>(out); }

MadeAppearance CRepeater::CreateAppearance() noexcept { return pMakeTableAppearance<CCompositeStyleDesc>(); }

void InstallRepeaterKind() noexcept { SetKindCreator(CRepeater::kControlType, CRepeater::nCreate); }

CField* CRepeaterTemplate::pOwnerField() noexcept { return owner_; }

void CRepeaterTemplate::AddField(CField* field, uint32_t flags) noexcept {
  CWindowFieldList::AddField(field, flags);
  // An unnamed field still joins the list but gets no name entry.
  if (*field->pszGetName()) bRegisterField(field);
}

void CRepeaterTemplate::OwnerLearns(CField* field) noexcept {
  field->pContainerField = owner_;
  // This copies the repeater's window as it is now; AfterCreate sets it again for fields added
  // earlier.
  field->pWindow = owner_->pWindow;
}

void CRepeaterTemplate::OwnerForgets(CField* field) noexcept {
  // A field that already has another container keeps it.
  if (field->pContainerField == owner_) field->pContainerField = nullptr;
}

CRepeater::CRepeater() noexcept {
  storedSelectionMode = 3;
  selectionMode = 3;
  // The table's row height starts equal to the item length, 64 by default.
  SetRowHeight(itemLength);
}

CRepeater::~CRepeater() {
  ReleaseFieldsInRows();
  // The fields are collected before ClearFields empties the template, since their windows must be
  // destroyed while the list still reaches them.
  std::vector<CField*> fields = CollectedTemplateFields();
  for (CField* field : fields)
    if (field->hWnd()) field->DestroyOwnWindow();
  template_.ClearFields();
  ReleaseBindings();
}

// The pointer carries no length: -1 ends the list, so new events go before it.
const int32_t* CRepeater::pElementList0() noexcept { return kEvents; }

std::vector<CField*> CRepeater::CollectedTemplateFields() noexcept {
  std::vector<CField*> fields;
  template_.CollectFields(fields);
  return fields;
}

CField* CRepeater::pFindTemplateField(const std::u16string& name) noexcept {
  if (name.empty()) return nullptr;
  const std::vector<CField*> fields = CollectedTemplateFields();
  if (name.find(u'[') != std::u16string::npos) {
    // An indexed name such as "A[2]" is matched by the fields alone; without a match the name map
    // is not tried.
    for (CField* field : fields)
      if (field->bIsNamed(name.c_str())) return field;
    return nullptr;
  }
  if (CField* field = template_.pFindField(name.c_str())) return field;
  for (CField* field : fields)
    if (field->bIsNamed(name.c_str())) return field;
  return nullptr;
}

// Kind 2 asks the template first, kinds 0 and 4 the columns first; any
// other kind matches the repeater itself first.
ILanguageObject* CRepeater::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kAnyKind = 0, kTemplateFirst = 2, kColumnKind = 4;
  if (!name || !*name) return nullptr;
  if (kind == kTemplateFirst) {
    if (CField* field = template_.pFindElement(name, kind)) return field;
    return CTable::pFindByName(name, kind);
  }
  // With kind 1, say, the repeater's own name wins over a column or template field of the same
  // name; kinds 0 and 4 skip this test.
  if (kind != kAnyKind && kind != kColumnKind && bIsNamed(name)) return this;
  if (ILanguageObject* found = CTable::pFindByName(name, kind)) return found;
  return template_.pFindElement(name, kind);
}

// The value attributes come first: a repeater reading a file reads its
// rows as the window opens, one item per attribute.
void CRepeater::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  EnsureValueAttributes();
  CTable::AfterCreate(flags, wParam, lParam);
  CWindowFieldList* names = pFieldList(pWindow);
  for (CField* field : CollectedTemplateFields()) {
    field->pWindow = pWindow;
    // Without a name list the fields still get their window, only no names.
    if (names) names->bRegisterField(field);
  }
  CreateTemplateWindows();
}

void CRepeater::Detach() noexcept {
  if (CWindowFieldList* names = pFieldList(pWindow))
    for (CField* field : CollectedTemplateFields()) names->UnregisterField(field);
  CTable::Detach();
}

ILanguageObject* CRepeater::SetProperty104(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CRepeater::GetProperty104(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }

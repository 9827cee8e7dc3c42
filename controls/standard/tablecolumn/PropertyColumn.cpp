/*
 * Implements a column that shows a property of another field, found by name among the fields its
 * table can link to. LinkField takes a counted reference to that field, and until it has succeeded
 * the column answers empty texts and leaves values as they are. linkedProperty then steers
 * everything: the value type, where GetValue reads, and how NormaliseValue fits an incoming value
 * to the linked field. Display goes through bFormatForDisplay, which may trim the value before the
 * base class turns it into text. The description stores the field's name and the property, not the
 * link itself.
 */
#include "controls/standard/tablecolumn/PropertyColumn.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr uint32_t kEditKind = 2, kCheckBoxKind = 5, kComboKind = 14;
// Properties a column always reads as -3.
constexpr int32_t kFixedProperties[] = {20, 21};
constexpr int32_t kFixedAnswer = -3;

// The text types a conversion takes as plain text (16).
uint16_t ConversionTarget(uint16_t type) noexcept {
  // The listed types all become plain text for the conversion; every other type is its own target.
  switch (type) {
    case kTypeText1252: case kTypeText1252Wide: case kTypeTextDefault: case kTypeTextDefaultWide:
    case 130: case 131:
      return kTypeString;
    default:
      return type;
  }
}

// A check box of several options held by a container that keeps it in
// rows has one text value: its options' values joined by ";".
CCheckBox* pJoinedCheckBox(CField* field) noexcept {
  auto* box = dynamic_cast<CCheckBox*>(field);
  // All three conditions are needed. A check box that fails one gives null, and nValueType then
  // treats its value as a boolean.
  return box && box->nOptionCount() > 1 && box->pGetHoldingContainer() ? box : nullptr;
}

// The joined value of such a check box with no option checked.
std::u16string NoOptionChecked(const CCheckBox& box) {
  // Three options give "0;0;0": the first has no separator before it.
  std::u16string text = u"0";
  for (int32_t i = 1; i < box.nOptionCount(); ++i) text += u";0";
  return text;
}

}  // namespace

void InstallPropertyColumnKind() noexcept { SetKindCreator(CPropertyColumn::kControlType, CPropertyColumn::pCreate); }

int32_t CPropertyColumn::pCreate(IFieldWindowPart** out) noexcept {
  *out = pMake(nullptr, {});
  return *out ? 0 : int32_t(0x8007000E);
}

CPropertyColumn* CPropertyColumn::pMake(CTable* table, const std::u16string& name) noexcept {
  return new (std::nothrow) CPropertyColumn(table, name);
}

CPropertyColumn::CPropertyColumn(CTable* table, const std::u16string& name) noexcept
    : CTableColumn(table, name, kStaticCell) {}

CPropertyColumn::~CPropertyColumn() {
  // Gives back the one reference LinkField took.
  if (linked_) linked_->nReleaseReference();
}

void CPropertyColumn::LinkField() noexcept {
  // May be called repeatedly: an existing link is kept, so only one reference is ever held, and a
  // name not found leaves linked_ null for a later call to try again.
  if (linkedName.empty() || !pTable() || linked_) return;
  CWindowFieldList* fields = pTable()->pLinkableFields();
  if (!fields) return;
  CField* found = fields->pFindField(linkedName.c_str());
  if (!found || found == linked_) return;
  found->nAddReference();
  linked_ = found;
}

uint16_t CPropertyColumn::nValueType() noexcept {
  // Text is the fallback throughout, for a missing link as well as for field kinds without a type
  // of their own. Only a property number out of range answers 0, which NormaliseValue takes as "do
  // not convert".
  if (!linked_) return kTextValue;
  if (linkedProperty == kValueProperty) {
    switch (linked_->nGetControlType()) {
      case kEditKind:
        if (auto* edit = dynamic_cast<CEdit*>(linked_)) return edit->nValueType;
        return kTextValue;
      case kCheckBoxKind:
        return pJoinedCheckBox(linked_) ? kTextValue : kBooleanValue;
      case kComboKind:
        if (auto* combo = dynamic_cast<CComboBox*>(linked_)) return combo->nValueType();
        return kTextValue;
      default:
        return kTextValue;
    }
  }
  if (linkedProperty == kDirectValueProperty || linkedProperty == kNoProperty) return kTextValue;
  if (linkedProperty < 0 || linkedProperty > kLastPropertyId) return 0;
  return nPropertyType(uint32_t(linkedProperty));
}

void CPropertyColumn::GetValue(CTypedValue* out) noexcept {
  if (linked_ && linkedProperty != kNoProperty) {
    if (linkedProperty == kValueProperty) {
      // A linked value is read here only from a field of kDirectValueKind, through its property 1;
      // other kinds, and a failed read, end at the empty text below.
      if (linked_->nGetControlType() == kDirectValueKind && bGetPropertyThroughTable(linked_, 1, out)) return;
    } else {
      for (int32_t fixed : kFixedProperties) {
        if (linkedProperty != fixed) continue;
        out->SetInt32(kFixedAnswer);
        return;
      }
      // Once a read has given a value that is not empty, it is answered from cached_ without
      // asking the linked field. An empty result does not count as cached and is read again at the
      // next call.
      if (!cached_.bIsEmpty()) {
        *out = cached_;
        return;
      }
      if (bGetPropertyThroughTable(linked_, uint32_t(linkedProperty), out)) {
        cached_ = *out;
        return;
      }
    }
  }
  // The own value of its static text cell: an empty text.
  out->AssignUnicode(u"");
}

// Copies the value first and then fits the copy to the linked field, so each early return hands
// the value on as it came. The order matters: containers, edits and joined check boxes have rules
// of their own and must be dealt with before the general conversion.
void CPropertyColumn::NormaliseValue(CTypedValue* out, const CTypedValue& in) noexcept {
  uint16_t target = nValueType();
  *out = in;
  if (!linked_ || linkedProperty == 52 || linkedProperty == kDirectValueProperty) return;
  // A container's value is its children's business: it is passed on as it is.
  if (linkedProperty == kValueProperty && dynamic_cast<CFieldGroupField*>(linked_)) return;
  if (linkedProperty == kValueProperty && linked_->nGetControlType() == kEditKind) {
    // The edit reads the value with its own input rules.
    auto* edit = dynamic_cast<CEdit*>(linked_);
    // An empty value in a numeric column stays empty and does not go through the edit's
    // conversion.
    if (edit && !(bIsNumericColumn() && in.bIsEmpty())) *out = edit->ConvertForAssign(in);
    return;
  }
  // An empty value for a joined check box becomes the full list with nothing checked, so that each
  // option keeps its place: "0;0;0" for three.
  if (linkedProperty == kValueProperty && in.bIsEmpty())
    if (CCheckBox* box = pJoinedCheckBox(linked_)) return out->AssignUnicode(NoOptionChecked(*box).c_str());
  auto* combo = linkedProperty == kValueProperty ? dynamic_cast<CComboBox*>(linked_) : nullptr;
  // Such a combo box takes text whatever nValueType answered for it.
  if (combo && combo->bReturnsValuesAsText()) target = kTypeString;
  // Nothing to convert when the value already has the wanted type or no type is wanted.
  if (target == kDrawnValue || target == out->nLowType() || target == 0) return;
  const int result = out->nConvert(ConversionTarget(target), 0, nullptr);
  // Without the machine's conversions the value is kept as given.
  if (IsFailure(result) && result != kResultNotSupported) GetValue(out);
}

CTypedValue CPropertyColumn::ConvertForAssign(const CTypedValue& value) noexcept {
  CTypedValue fitted;
  NormaliseValue(&fitted, value);
  return fitted;
}

std::u16string CPropertyColumn::DisplayText(const CTypedValue& value) noexcept {
  // Works on a copy, because the formatting may trim the value it is given.
  CTypedValue shown(value);
  std::u16string text;
  bFormatForDisplay(&shown, &text);
  return text;
}

// The value of a field the user types in loses its trailing blanks when
// the application asks for it.
bool CPropertyColumn::bFormatForDisplay(CTypedValue* value, std::u16string* text) noexcept {
  CApplication* application = pTheApplication();
  // An edit counts as typed in, and so does a field that answers with an editable combo.
  const bool typed = linked_ && (linked_->nGetControlType() == kEditKind || linked_->pEditableCombo());
  if (linkedProperty == kValueProperty && typed && application && application->bTrimTrailingBlanks) {
    std::u16string shown = TextOf(*value);
    if (!shown.empty() && shown.back() == u' ') {
      // "ab  " becomes "ab". For a text of blanks only, the search finds nothing and answers npos,
      // which plus 1 wraps to 0, so the whole text is erased.
      shown.erase(shown.find_last_not_of(u' ') + 1);
      // The trimmed text goes back into the caller's value too; a value without trailing blanks
      // keeps its type.
      value->AssignUnicode(shown.c_str());
    }
  }
  // The base class is named explicitly: this class's own DisplayText calls bFormatForDisplay, and
  // the two would call each other without end.
  if (text) *text = CTableColumn::DisplayText(*value);
  return true;
}

bool CPropertyColumn::bWriteDescription(CBinaryStream& stream) noexcept {
  const char16_t* name = pszGetName();
  bool ok = stream.WriteInt32(kWrittenVersion) && bWriteDescText(stream, name ? name : u"");
  ok = stream.WriteInt32(nUniqueId()) && stream.WriteInt32(nSecondIdentity()) && ok;
  // The version, name and identity stand before the sized record, which starts here at its length
  // word, so the length does not cover them.
  const uint32_t start = stream.nPosition();
  // The 0 holds the place of the length until bEndSizedRecord; the second word tells whether a
  // binding is present.
  ok = bWriteInts(stream, {0, boundItem.empty() ? 0 : 1}) && ok;
  ok = bWriteDescText(stream, boundItem) && bWriteDescText(stream, linkedName) && ok;
  ok = stream.WriteInt32(uint32_t(linkedProperty)) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CPropertyColumn::ReadDescription(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &version)) return;
  std::u16string name;
  bReadDescText(stream, name);
  // An empty name leaves the one the column already has.
  if (!name.empty()) SetName(name.c_str());
  const uint32_t first = stream.ReadInt32();
  const uint32_t second = stream.ReadInt32();
  // The identity is set only when both words were really there, so a description cut short does
  // not replace it with a partial one.
  if (!stream.bReadPastEnd()) SetIdentity(first, second);
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  ReadInt(stream);  // the bound flag, set again by the binding
  std::u16string binding;
  bReadDescText(stream, binding);
  SetBinding(binding);
  bReadDescText(stream, linkedName);
  linkedProperty = ReadInt(stream);
  if (stream.bReadPastEnd()) return SetPendingError(kErrRecordOverrun, stream.nSize(), length);
  EndRecord(stream, start, length);
}

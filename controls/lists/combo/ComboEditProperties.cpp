// The properties a combo gives to its edit part: the context menu (6),
// the mask (16), the largest length (17), the selection's end (23) and
// start (28), the input mode (139), the hint (153), the selected text
// (160); the margin both parts take (149); and the image properties of
// its list part (107, 109). The selection lives in the combo's native
// child edit once the combo has a window: the edit part's selection is
// read and written there.
#include <algorithm>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/edit/Edit.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

using Property = ILanguageObject* (CEdit::*)(CTypedValue*) noexcept;

// The edit part answers when there is one; else the empty value given.
void ReadOnEdit(CEdit* edit, Property read, CTypedValue* out, const CTypedValue& none) {
  if (edit) (edit->*read)(out);
  else *out = none;
}

}  // namespace

CEdit* CComboBox::pEditablePart() noexcept { return bEditable ? pGetEditPart() : nullptr; }

ILanguageObject* CComboBox::SetProperty6(CTypedValue* value) noexcept {
  CCompanionField::SetProperty6(value);
  if (CEdit* edit = pEditablePart()) edit->SetProperty6(value);
  return this;
}

ILanguageObject* CComboBox::SetProperty16(CTypedValue* value) noexcept {
  if (CEdit* edit = pEditablePart()) edit->SetProperty16(value);
  return this;
}

ILanguageObject* CComboBox::GetProperty16(CTypedValue* out) noexcept {
  CTypedValue empty;
  empty.SetString(u"");
  ReadOnEdit(pEditablePart(), &CEdit::GetProperty16, out, empty);
  return this;
}

// A fixed combo takes the length on an edit part made for it only while
// it is in no window.
ILanguageObject* CComboBox::SetProperty17(CTypedValue* value) noexcept {
  if (CEdit* edit = bEditable || !pWindow ? pGetEditPart() : nullptr) edit->SetProperty17(value);
  return this;
}

ILanguageObject* CComboBox::GetProperty17(CTypedValue* out) noexcept {
  CTypedValue zero;
  zero.SetInt32(0);
  ReadOnEdit(pEdit, &CEdit::GetProperty17, out, zero);
  return this;
}

// The selection's end (23) and start (28), counted from 1, and the
// selected text (160): on the native edit once there is one.
int32_t CComboBox::nEditSelectionEdge(bool end) noexcept {
  int32_t start = 0, last = 0;
  GetEditSelection(&start, &last);
  return end ? last : start;
}

ILanguageObject* CComboBox::SetProperty23(CTypedValue* value) noexcept {
  if (!bEditable) return this;
  if (!hNativeEdit()) return pGetEditPart() ? pEdit->SetProperty23(value), this : this;
  SetEditSelection(nEditSelectionEdge(false), std::max(IntOf(value) - 1, 0));
  return this;
}

ILanguageObject* CComboBox::GetProperty23(CTypedValue* out) noexcept {
  if (bEditable && !hNativeEdit() && pGetEditPart()) return pEdit->GetProperty23(out), this;
  out->SetInt32(bEditable ? nEditSelectionEdge(true) + 1 : 0);
  return this;
}

ILanguageObject* CComboBox::SetProperty28(CTypedValue* value) noexcept {
  if (!bEditable) return this;
  if (!hNativeEdit()) return pGetEditPart() ? pEdit->SetProperty28(value), this : this;
  const int32_t caret = std::max(IntOf(value) - 1, 0);
  SetEditSelection(caret, caret);
  return this;
}

ILanguageObject* CComboBox::GetProperty28(CTypedValue* out) noexcept {
  if (bEditable && !hNativeEdit() && pGetEditPart()) return pEdit->GetProperty28(out), this;
  out->SetInt32(bEditable ? nEditSelectionEdge(false) + 1 : 0);
  return this;
}

ILanguageObject* CComboBox::SetProperty160(CTypedValue* value) noexcept {
  const ui::Hwnd native = hNativeEdit();
  if (!native) return pEdit ? pEdit->SetProperty160(value), this : this;
  const std::u16string text = TextOf(value);
  ++settingText_;
  ui::SendMessage(native, ui::EM_REPLACESEL, 1, int32_t(reinterpret_cast<uintptr_t>(text.c_str())));
  --settingText_;
  return this;
}

// Nothing is read when an editable combo has no edit part.
ILanguageObject* CComboBox::GetProperty160(CTypedValue* out) noexcept {
  if (!bEditable) return out->SetString(u""), this;
  if (!hNativeEdit()) return pEdit ? pEdit->GetProperty160(out), this : this;
  int32_t start = 0, end = 0;
  GetEditSelection(&start, &end);
  const std::u16string text = EditText();
  const size_t from = size_t(std::clamp(std::min(start, end), 0, int32_t(text.size())));
  const size_t to = size_t(std::clamp(std::max(start, end), 0, int32_t(text.size())));
  out->SetString(text.substr(from, to - from).c_str());
  return this;
}

// The input mode: -1 without an editable edit part.
ILanguageObject* CComboBox::SetProperty139(CTypedValue* value) noexcept {
  if (bEditable && pEdit) pEdit->SetProperty139(value);
  return this;
}

ILanguageObject* CComboBox::GetProperty139(CTypedValue* out) noexcept {
  CTypedValue none;
  none.SetInt32(-1);
  ReadOnEdit(bEditable ? pEdit : nullptr, &CEdit::GetProperty139, out, none);
  return this;
}

// The hint shown while the edit is empty.
ILanguageObject* CComboBox::SetProperty153(CTypedValue* value) noexcept {
  if (pEdit) pEdit->SetProperty153(value);
  return this;
}

ILanguageObject* CComboBox::GetProperty153(CTypedValue* out) noexcept {
  CTypedValue empty;
  empty.SetString(u"");
  ReadOnEdit(pEdit, &CEdit::GetProperty153, out, empty);
  return this;
}

// The rows' margin: both parts take it. The list part has no read of its
// own, so the read stays the field's.
ILanguageObject* CComboBox::SetProperty149(CTypedValue* value) noexcept {
  if (pList) pList->SetProperty149(value);
  if (pEdit) pEdit->SetProperty149(value);
  Repaint();
  return this;
}

// The image properties of a combo with images; without, nothing.
ILanguageObject* CComboBox::SetProperty107(CTypedValue* value) noexcept {
  if (bImageList && pList) pList->SetProperty107(value);
  return this;
}

ILanguageObject* CComboBox::GetProperty107(CTypedValue* out) noexcept {
  if (bImageList && pList) return pList->GetProperty107(out), this;
  out->SetString(u"");
  return this;
}

ILanguageObject* CComboBox::SetProperty109(CTypedValue* value) noexcept {
  if (bImageList && pList) pList->SetProperty109(value);
  return this;
}

ILanguageObject* CComboBox::GetProperty109(CTypedValue* out) noexcept {
  if (bImageList && pList) return pList->GetProperty109(out), this;
  out->SetBoolean(false);
  return this;
}

// Completion of the typed text from the item a field shows through its
// binding's link: the link's file is searched for the first record whose
// shown item starts with the text typed (a table cell's editor asks the
// table's own search in its column), and the rest of that item is offered
// selected after the caret. The search leaves the file's current record
// where the program had it, and the context's last error as it was.
#include <string>

#include "common/component/DatabaseContextFace.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/lists/content/ListSource.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/objectmodel/binding/FieldBinding.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"

namespace {

// The context's last error, put back as it was when the scope ends.
class CKeptErrorState {
 public:
  explicit CKeptErrorState(IDatabaseContextFace* context) noexcept : context_(context) {
    nCallContext(context_, kOpSaveErrorState, reinterpret_cast<uintptr_t>(&state_));
  }
  ~CKeptErrorState() { nCallContext(context_, kOpRestoreErrorState, reinterpret_cast<uintptr_t>(&state_)); }
  CKeptErrorState(const CKeptErrorState&) = delete;
  CKeptErrorState& operator=(const CKeptErrorState&) = delete;

 private:
  IDatabaseContextFace* context_;
  void* state_ = nullptr;
};

bool bOpenedWithoutError(CContextListSource* source, const std::u16string& file) {
  const CKeptErrorState kept(source->pContext());
  return source->bOpenFile(file.c_str());
}

bool bStartsWithIgnoringCase(const std::u16string& text, const std::u16string& start) {
  return text.size() >= start.size() &&
         nCompareWideFlags(text.c_str(), int32_t(start.size()), start.c_str(), int32_t(start.size()),
                           kCmpIgnoreCase) == 0;
}

}  // namespace

const BindingLink* CEdit::pCompletionLink() const noexcept {
  for (int32_t i = CFieldBinding::kLinkCount - 1; i >= 0; --i) {
    const BindingLink& link = Binding.links[i];
    if (!link.file.empty() && !link.displayItem.empty()) return &link;
  }
  return nullptr;
}

bool CEdit::bFindCompletion(const BindingLink& link, const CTypedValue& typed, CTypedValue* found) noexcept {
  const int32_t cellRow = pContainerField ? pContainerField->nFindCellCompletion(this, typed, found) : kNotACell;
  return cellRow == kNotACell ? bFindInLinkedFile(link, typed, found) : cellRow >= 0;
}

bool CEdit::bFindInLinkedFile(const BindingLink& link, const CTypedValue& typed, CTypedValue* found) noexcept {
  const char16_t* file = link.file.c_str();
  const CKeptErrorState kept(completionSource_->pContext());
  const int32_t position = completionSource_->nSavePosition(file, u"");
  const bool read = completionSource_->bSeekFirst(file, link.displayItem.c_str(), typed, listsource::kSeekGeneric) &&
                    completionSource_->bReadItem(file, link.displayItem.c_str(), found);
  if (position != listsource::kNoPosition) {
    completionSource_->bRestorePosition(position, listsource::kRestoreQuiet);
    completionSource_->FreePosition(position);
  }
  return read;
}

std::u16string CEdit::CompletionLine(CTypedValue& value) noexcept {
  std::u16string text;
  if (bIsTextValueType(value.nLowType())) {
    CRefString reference;
    value.nGetRefString(&reference);
    text = pszStripMarkup(reference.pszGet() ? reference.pszGet() : u"", kStripPlain);
  } else {
    text = FormatValue(&value, true);
  }
  text.erase(0, text.find_first_not_of(u' '));
  return text.substr(0, text.find_first_of(u"\r\n"));
}

void CEdit::AutoComplete() noexcept {
  INativeEdit* native = pGetControlInterface();
  const BindingLink* link = pCompletionLink();
  if (!native || !link || completionOff_ || !bCaretAtEnd()) return;
  const std::u16string typed = native->GetText();
  const bool lengthened = typed.size() > completionTyped_;
  completionTyped_ = typed.size();
  completionText_.clear();
  if (!lengthened) return;
  if (!completionSource_) {
    auto* context = static_cast<IDatabaseContextFace*>(pGetDefaultDataSource());
    completionSource_ = context ? CContextListSource::pNew(context) : nullptr;
    if (!completionSource_ || !bOpenedWithoutError(completionSource_, link->file)) {
      completionOff_ = true;
      return;
    }
  }
  CTypedValue start, value;
  start.SetString(typed.c_str());
  if (!bFindCompletion(*link, start, &value)) return;
  const std::u16string found = CompletionLine(value);
  if (found.size() <= typed.size() || !bStartsWithIgnoringCase(found, typed)) return;
  completionText_ = typed + found.substr(typed.size());
  SetControlText(completionText_, true);
  native->SetSelection(int32_t(typed.size()), -1, false);
}

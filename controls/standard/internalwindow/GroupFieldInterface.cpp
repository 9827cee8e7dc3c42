/*
 * Passes language calls on to an internal window field through one back pointer. Once ForgetField
 * has cleared that pointer, the getters answer 0, an empty name or null and the setters do
 * nothing. Most options are only stored in the field, but a new content size also moves the scroll
 * bars, and a new source window reloads the content of a field that is not inline.
 */
#include "controls/standard/internalwindow/GroupFieldInterface.h"

#include "common/errors/CXError.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/internalwindow/GroupField31.h"

// The field is told before the delete, while field_ can still be read; nothing may use the object
// after this call.
void CGroupFieldInterface::Release() noexcept {
  if (field_) field_->ForgetExternalInterface();
  delete this;
}

int32_t CGroupFieldInterface::nScrollFlag() const noexcept { return field_ ? field_->scrollFlag : 0; }

void CGroupFieldInterface::SetContentSize(int32_t width, int32_t height) noexcept {
  if (!field_) return;
  field_->SetContentSize(width, height);
  field_->Scrolling.OnScrollBarsResize();
}

void CGroupFieldInterface::GetContentSize(int32_t* width, int32_t* height) const noexcept {
  *width = field_ ? field_->nContentWidth() : 0;
  *height = field_ ? field_->nContentHeight() : 0;
}

void CGroupFieldInterface::SetWordI(int32_t value) noexcept {
  if (field_) field_->wordI = value;
}

int32_t CGroupFieldInterface::nWordI() const noexcept { return field_ ? field_->wordI : 0; }

// Any non-zero flag is stored as 1, so -1 becomes 1; SetIndependentContext stores its flag as
// given.
void CGroupFieldInterface::SetInline(int32_t flag) noexcept {
  if (field_) field_->inlineFlag = flag ? 1 : 0;
}

int32_t CGroupFieldInterface::nInline() const noexcept { return field_ ? field_->inlineFlag : 0; }

bool CGroupFieldInterface::bSetSourceWindow(const std::u16string& name) noexcept {
  if (!field_) return false;
  if (field_->inlineFlag) {
    field_->sourceName = name;
    return true;
  }
  // The old content is closed while its name still stands, and the new name must be set before the
  // load. If the load fails, the new name stays and no child windows are created here.
  field_->bCloseContent();
  field_->sourceName = name;
  CXError error;
  if (!field_->bLoadContent(error)) return false;
  field_->CreateChildWindows();
  return true;
}

std::u16string CGroupFieldInterface::SourceWindow() const { return field_ ? field_->sourceName : u""; }

int32_t CGroupFieldInterface::nOptionWordA() const noexcept { return field_ ? field_->optionWordA : 0; }

void CGroupFieldInterface::SetIndependentContext(int32_t flag) noexcept {
  if (field_) field_->independentContext = flag;
}

int32_t CGroupFieldInterface::nIndependentContext() const noexcept {
  return field_ ? field_->independentContext : 0;
}

CField* CGroupFieldInterface::pFindChild(const char16_t* name) noexcept {
  return field_ && name ? field_->pFindField(name) : nullptr;
}

ILanguageObject* CGroupFieldInterface::pChildObjectAt(uint32_t index) noexcept {
  if (!field_) return nullptr;
  // The cast gives null for a null pointer as well as for an element that is not a CField.
  auto* child = dynamic_cast<CField*>(field_->pFieldAtIndex(index));
  return child ? child->pGetLanguageObject() : nullptr;
}

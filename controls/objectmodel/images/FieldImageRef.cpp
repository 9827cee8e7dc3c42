#include "controls/objectmodel/images/FieldImageRef.h"

#include "common/component/ImageInterfaces.h"
#include "common/text/WideText.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

// The name as it is compared: upper case, without trailing white space.
std::u16string ComparedName(const std::u16string& name) {
  std::u16string compared = name;
  while (!compared.empty() &&
         (compared.back() == u' ' || compared.back() == u'\t' || compared.back() == u'\r' || compared.back() == u'\n'))
    compared.pop_back();
  for (char16_t& c : compared) c = nCharUpper(c);
  return compared;
}

}  // namespace

CImageInterface* CFieldImageRef::pGetImage() noexcept {
  if (name_.empty()) return nullptr;
  if (!image_ && !loadFailed_) bLoad(owner_);
  return image_;
}

bool CFieldImageRef::bLoad(CField* owner) noexcept {
  Unload();
  if (!owner) return false;
  owner_ = owner;
  if (name_.empty()) return true;
  owner->LoadImageFile(name_.c_str(), &image_, nullptr, nullptr);
  loadFailed_ = image_ == nullptr;
  return !loadFailed_;
}

void CFieldImageRef::Unload() noexcept {
  if (image_) image_->Release();
  image_ = nullptr;
}

void CFieldImageRef::SetName(const std::u16string& name) noexcept {
  if (name == name_ || ComparedName(name) == ComparedName(name_)) return;
  name_ = name;
  loadFailed_ = false;
  Unload();
}

/*
 * Loads a field's image lazily and runs its animation on the owner's window. Asking for the image
 * leads to a load through the owning field, and a failed load is remembered until the name
 * changes. A running animation ties three things together: the image, a number that identifies its
 * timer, and an entry in the owner's list, through which the field passes timer ticks on.
 */
#include "controls/objectmodel/images/FieldImageRef.h"

#include <algorithm>
#include <new>

#include "common/component/ImageInterfaces.h"
#include "common/text/WideText.h"
#include "controls/objectmodel/animation/AnimationNumbers.h"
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
  // Unloading comes before owner_ changes, so a running animation leaves the former owner's list,
  // not the new one's.
  Unload();
  if (!owner) return false;
  owner_ = owner;
  if (name_.empty()) return true;
  owner->LoadImageFile(name_.c_str(), &image_, nullptr, nullptr);
  loadFailed_ = image_ == nullptr;
  if (!loadFailed_ && animate_) StartAnimation();
  return !loadFailed_;
}

void CFieldImageRef::Unload() noexcept {
  if (image_) {
    // The animation is stopped while the image is still held, because stopping calls into it.
    StopAnimation(false);
    image_->Release();
  }
  image_ = nullptr;
}

int32_t CFieldImageRef::StartAnimation() noexcept {
  // The list entry survives a restart; if nothing starts afterwards, the last lines of this method
  // take it out.
  StopAnimation(true);
  if (image_ && owner_ && owner_->hWnd() && image_->bAnimates()) {
    // The number is shared with the image fields' animations: their
    // timers never meet on one window.
    const uint32_t number = nAllocateAnimationNumber();
    if (number != 0 && image_->nAnimationStart(owner_->hWnd(), number) != 0) {
      animationNumber_ = number;
      if (bJoinOwnersList()) return 0;
      StopAnimation(true);
    } else {
      ReleaseAnimationNumber(number);
    }
  }
  LeaveOwnersList();
  return 0;
}

void CFieldImageRef::StopAnimation(bool keepInList) noexcept {
  if (animationNumber_ != 0) {
    if (image_) image_->AnimationStop();
    ReleaseAnimationNumber(animationNumber_);
  }
  animationNumber_ = 0;
  if (!keepInList) LeaveOwnersList();
}

// False without memory for the entry.
bool CFieldImageRef::bJoinOwnersList() noexcept {
  std::vector<CFieldImageRef*>& running = owner_->lstAnimatedImages;
  if (std::find(running.begin(), running.end(), this) != running.end()) return true;
  try {
    running.push_back(this);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Searched from the end, where the last started reference lies.
void CFieldImageRef::LeaveOwnersList() noexcept {
  if (!owner_) return;
  std::vector<CFieldImageRef*>& running = owner_->lstAnimatedImages;
  const auto found = std::find(running.rbegin(), running.rend(), this);
  // A reverse iterator's base() lies one past its element, so stepping on once first gives the
  // element itself: for the last of three entries, index 2 and not the end.
  if (found != running.rend()) running.erase(std::next(found).base());
}

bool CFieldImageRef::bOnTimer(uint32_t timerId) noexcept {
  return animationNumber_ != 0 && timerId == animationNumber_ && image_ && image_->nAnimationTick(timerId) != 0;
}

bool CField::bTickImageAnimation(uint32_t timerId) noexcept {
  for (CFieldImageRef* picture : lstAnimatedImages)
    if (picture->bOnTimer(timerId)) return true;
  return false;
}

// With "Logo.bmp" held, setting "LOGO.BMP " changes nothing: the image, the failure mark and the
// old spelling stay. Another name only drops the image; the next pGetImage loads it.
void CFieldImageRef::SetName(const std::u16string& name) noexcept {
  if (name == name_ || ComparedName(name) == ComparedName(name_)) return;
  name_ = name;
  loadFailed_ = false;
  Unload();
}

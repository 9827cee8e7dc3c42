#pragma once
// CFieldImageRef: an image a field names by a text, loaded through the field
// on first use. A name that loads nothing is not tried again until another
// name is set; names that differ only in letter case or trailing white
// space name the same image. An animated reference starts the animation
// of its image when it loads: the image's frames play on the owner's
// window timer under a number of the reference's own, and the owner keeps
// the reference in its list while it runs.
#include <cstdint>
#include <string>

class CField;
class CImageInterface;

class CFieldImageRef {
 public:
  explicit CFieldImageRef(CField* owner = nullptr) noexcept : owner_(owner) {}
  ~CFieldImageRef() { Unload(); }
  CFieldImageRef(const CFieldImageRef&) = delete;
  CFieldImageRef& operator=(const CFieldImageRef&) = delete;

  // The image, loaded for the owner when none is held; null for an empty
  // name or after a failed load.
  CImageInterface* pGetImage() noexcept;
  // Loads the name again for `owner`: true when loaded or when the name is
  // empty, false without owner or when nothing was found.
  bool bLoad(CField* owner) noexcept;
  void Unload() noexcept;
  void SetName(const std::u16string& name) noexcept;
  const std::u16string& Name() const noexcept { return name_; }

  // Whether a loaded image starts its animation.
  void SetAnimate(bool animate) noexcept { animate_ = animate; }
  // Starts the image's animation on the owner's window under the next
  // number of the process-wide counter; nothing starts without image,
  // owner, window or frames. Answers 0.
  int32_t StartAnimation() noexcept;
  // Stops a running animation; the owner's list keeps the reference when
  // `keepInList` is set.
  void StopAnimation(bool keepInList) noexcept;
  // The number the animation runs under, 0 when none runs.
  uint32_t nAnimationNumber() const noexcept { return animationNumber_; }
  // A tick of the owner's timer under this reference's number moves the
  // image to its next frame; false for another number.
  bool bOnTimer(uint32_t timerId) noexcept;

 private:
  bool bJoinOwnersList() noexcept;
  void LeaveOwnersList() noexcept;

  std::u16string name_;
  CImageInterface* image_ = nullptr;
  bool loadFailed_ = false;
  CField* owner_;
  bool animate_ = false;
  uint32_t animationNumber_ = 0;
};

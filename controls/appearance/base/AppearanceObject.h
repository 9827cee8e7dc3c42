#pragma once
// CAppearanceObject: the reference-counted base of frame styles, text
// styles, image frames and state sets. The count starts at 1; the holder
// deletes the object when Release answers 0.
#include <cstdint>

class CAppearanceObject {
 public:
  CAppearanceObject() = default;
  CAppearanceObject(const CAppearanceObject&) = delete;
  CAppearanceObject& operator=(const CAppearanceObject&) = delete;
  virtual ~CAppearanceObject() = default;

  CAppearanceObject* AddRef() noexcept {
    ++references_;
    return this;
  }
  int32_t Release() noexcept { return --references_; }
  int32_t nReferences() const noexcept { return references_; }

 private:
  int32_t references_ = 1;
};

#pragma once
// CFieldImageRef: an image a field names by a text, loaded through the field
// on first use. A name that loads nothing is not tried again until another
// name is set; names that differ only in letter case or trailing white
// space name the same image.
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

 private:
  std::u16string name_;
  CImageInterface* image_ = nullptr;
  bool loadFailed_ = false;
  CField* owner_;
};

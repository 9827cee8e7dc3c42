#pragma once
// The property bag the capture engine hands to the camera's capture filter.
#include <atomic>
#include <string>

#include "platform/camera/PropertyBag.h"

class CPropertyBag final : public platform::camera::IPropertyBag {
 public:
  // A new bag holding one reference; null when memory runs out.
  static CPropertyBag* pCreate() noexcept;

  uint32_t AddRef() noexcept override { return ++references_; }
  uint32_t Release() noexcept override;
  int32_t Read(std::u16string_view name, std::u16string* value) noexcept override;
  int32_t Write(std::u16string_view name, std::u16string_view value) noexcept override;

 private:
  struct Entry {
    std::u16string name, value;
    Entry* next;
  };
  CPropertyBag() = default;
  ~CPropertyBag();

  std::atomic<uint32_t> references_ = 1;
  Entry* first_ = nullptr;
};

#include "controls/standard/camera/PropertyBag.h"

#include <new>

namespace camera = platform::camera;

CPropertyBag* CPropertyBag::pCreate() noexcept { return new (std::nothrow) CPropertyBag; }

CPropertyBag::~CPropertyBag() {
  while (Entry* entry = first_) {
    first_ = entry->next;
    delete entry;
  }
}

uint32_t CPropertyBag::Release() noexcept {
  const uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

int32_t CPropertyBag::Read(std::u16string_view name, std::u16string* value) noexcept {
  for (Entry* entry = first_; entry; entry = entry->next) {
    if (entry->name != name) continue;
    if (value) *value = entry->value;
    return 0;
  }
  return camera::kResultInvalidArgument;
}

int32_t CPropertyBag::Write(std::u16string_view name, std::u16string_view value) noexcept {
  Entry* entry = new (std::nothrow) Entry{std::u16string(name), std::u16string(value), first_};
  if (!entry) return camera::kResultOutOfMemory;
  first_ = entry;
  return 0;
}

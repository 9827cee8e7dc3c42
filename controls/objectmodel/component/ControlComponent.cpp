/*
 * Holds a component's settings, hands out their addresses by number and takes down the window
 * objects at the library's end. pCreate makes the component and Destroy frees it; in between,
 * AttachWindowObject registers the window that OnTerm later closes.
 */
#include "controls/objectmodel/component/ControlComponent.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "platform/Threads.h"
#include "platform/ui/Window.h"

CComponentBase* CControlComponent::pCreate() noexcept {
  auto* object = new (std::nothrow) CControlComponent;
  // Without an error object the new component is destroyed again, and the caller gets null just as
  // after a failed allocation.
  if (object && !object->TakeErrorObject()) {
    object->Destroy(1);
    return nullptr;
  }
  return object;
}

CControlComponent::CControlComponent() noexcept : owningProcess_(platform::CurrentProcessId()) {
  settings_.s1 = later_.s8 = later_.s9 = later_.s11 = u"";
}

CControlComponent::~CControlComponent() = default;

void CControlComponent::Destroy(uint32_t flags) noexcept {
  ReleaseErrorObject(flags);
  // Bit 0 asks for the memory to be freed too; nothing may touch the object afterwards.
  if (flags & 1) delete this;
}

CTypedValue* CControlComponent::pTypedSetting() noexcept {
  if (!typed_) typed_.reset(new (std::nothrow) CTypedValue);
  return typed_.get();
}

uintptr_t CControlComponent::Query(uintptr_t n) noexcept {
  // The position is the setting number, so the order must not change. Position 14 only keeps the
  // place of the typed setting, which is made on first request and gives 0 if that fails.
  void* const addresses[kSettingCount] = {
      &settings_.s0, &settings_.s1,  &settings_.s2, &settings_.s3, &settings_.s4,  &settings_.s5, &settings_.s6,
      &later_.s7,    &later_.s8,     &later_.s9,    &later_.s10,   &later_.s11,    &later_.s12,   &later_.s13,
      nullptr,       &text_,         &later_.s16,   &later_.s17,   &later_.s18};
  if (n >= kSettingCount) return 0;
  return reinterpret_cast<uintptr_t>(n == 14 ? static_cast<void*>(pTypedSetting()) : addresses[n]);
}

void CControlComponent::AttachWindowObject(IComponentWindowObject* object, platform::ui::Hwnd window) noexcept {
  windowObject_ = object;
  window_ = window;
}

// The window object hears of the end first; its window goes with it. The
// owned object is deleted once (the machine ends a library object once).
void CControlComponent::OnTerm(uintptr_t a, uintptr_t b) noexcept {
  if (windowObject_) {
    windowObject_->OnLibraryEnd(a, b);
    windowObject_->Close();
    if (window_) platform::ui::DestroyWindow(window_);
    windowObject_ = nullptr;
    window_ = 0;
  }
  // Clearing the pointers leaves a second call nothing to end.
  delete owned_;
  owned_ = nullptr;
}

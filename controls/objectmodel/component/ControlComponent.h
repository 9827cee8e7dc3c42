#pragma once
// CControlComponent: the control library's library object (class 60). Beside
// the common component base it keeps the library's numbered settings, which
// the machine reaches by address in a call's context, and ends the library
// by letting go of the window object other parts of the library attach.
#include <cstdint>
#include <memory>

#include "common/component/ComponentBase.h"
#include "common/strings/CRefString.h"
#include "platform/ui/Types.h"

class CTypedValue;

// A window object attached to the library object: told of the library's end
// with the machine's two words, then closed before its window is destroyed.
class IComponentWindowObject {
 public:
  virtual void OnLibraryEnd(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual void Close() noexcept = 0;

 protected:
  ~IComponentWindowObject() = default;
};

// An object the library object owns until its ending step deletes it.
class IComponentOwnedObject {
 public:
  virtual ~IComponentOwnedObject() = default;
};

class CControlComponent final : public CComponentBase {
 public:
  static constexpr uint32_t kSettingCount = 19;

  static CComponentBase* pCreate() noexcept;
  void Destroy(uint32_t flags) noexcept override;
  // The address of setting n, null for a number without a setting.
  uintptr_t Query(uintptr_t n) noexcept override;
  void OnTerm(uintptr_t a, uintptr_t b) noexcept override;

  void AttachWindowObject(IComponentWindowObject* object, platform::ui::Hwnd window) noexcept;
  void SetOwnedObject(IComponentOwnedObject* object) noexcept { owned_ = object; }
  uint32_t nOwningProcess() const noexcept { return owningProcess_; }

 private:
  CControlComponent() noexcept;
  ~CControlComponent();
  // The words and texts, in the order the library has always kept them.
  struct Settings {
    uint32_t s0 = 0;
    const char16_t* s1;
    uint32_t s6 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
  };
  struct LaterSettings {
    uint32_t s7 = 0;
    const char16_t* s8;
    const char16_t* s9;
    uint32_t s10 = 0;
    const char16_t* s11;
    uint32_t s12 = 0, s13 = 0, s16 = 0, s18 = 0, s17 = 0;
  };
  CTypedValue* pTypedSetting() noexcept;

  Settings settings_;
  uint32_t owningProcess_;
  uint32_t furtherWords_[2] = {};
  LaterSettings later_;
  std::unique_ptr<CTypedValue> typed_;  // setting 14, made at its first request
  CRefString text_;                     // setting 15
  IComponentWindowObject* windowObject_ = nullptr;
  platform::ui::Hwnd window_ = 0;
  IComponentOwnedObject* owned_ = nullptr;
};

#pragma once
// CApplication: the one application object of the control library (control
// type 0). It holds the virtual machine's component manager, the open
// windows, the busy cursor count, the character set and the features the
// application switched off; the virtual machine reaches it through its
// companion. The library start makes it and the library end releases it.
#include <cstdint>
#include <vector>

#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/savedstate/SavedState.h"

class IComponentManager;

class CApplication final : public CLanguageObject {
 public:
  static constexpr uint32_t kControlType = 0;

  CApplication() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nTypeNameMessage() noexcept override;
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;

  // The component manager, stored once.
  void SetComponentManager(IComponentManager* manager) noexcept;
  IComponentManager* pComponentManager() const noexcept { return manager_; }
  void* pGetDefaultDataSource() noexcept override { return defaultDataSource_; }
  void SetDefaultDataSource(void* source) noexcept { defaultDataSource_ = source; }

  // Open windows, in opening order.
  void AddWindow(ILanguageObject* window) noexcept;
  void RemoveWindow(ILanguageObject* window) noexcept;
  const std::vector<ILanguageObject*>& Windows() const noexcept { return windows_; }

  // The busy cursor shows while the count is above 0.
  void BeginBusy() noexcept { ++busyCount_; }
  void EndBusy() noexcept { busyCount_ = busyCount_ > 0 ? busyCount_ - 1 : 0; }
  bool bIsBusy() const noexcept { return busyCount_ > 0; }

  // Character set of the application's texts.
  int32_t nCharSet() const noexcept { return charSet_; }
  void SetCharSet(int32_t charSet) noexcept { charSet_ = charSet; }

  // Automatic features the application switched off, by feature number.
  void SwitchOffFeature(uint32_t feature, bool off) noexcept;
  bool bFeatureSwitchedOff(uint32_t feature) const noexcept;

  // Closes every window and forgets the manager (project end).
  void Close() noexcept;

  // Saved state of fields and windows (SavedState.h).
  CSavedState& SavedState() noexcept { return savedState_; }
  void SaveStateValue(uint32_t flags, const char16_t* key, const char16_t* name, const char16_t* text) noexcept {
    savedState_.SaveStateValue(flags, key, name, text);
  }
  int32_t bLoadStateValue(void* context, const char16_t* key, const char16_t* name, char16_t** out) noexcept {
    return savedState_.bLoadStateValue(context, key, name, out);
  }

 private:
  ~CApplication() override = default;

  IComponentManager* manager_ = nullptr;
  void* defaultDataSource_ = nullptr;
  std::vector<ILanguageObject*> windows_;
  uint32_t busyCount_ = 0;
  int32_t charSet_ = 0;
  std::vector<uint32_t> switchedOff_;
  CSavedState savedState_;
};

// The application object made by the library start; null before and after.
CApplication* pTheApplication() noexcept;
void SetTheApplication(CApplication* application) noexcept;

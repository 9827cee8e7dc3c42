#include "controls/objectmodel/application/Application.h"

#include <algorithm>

#include "controls/objectmodel/component/MessageTexts.h"

namespace {
CApplication* gApplication = nullptr;
constexpr uint32_t kFindWindow = 2;
}  // namespace

CApplication* pTheApplication() noexcept { return gApplication; }
void SetTheApplication(CApplication* application) noexcept { gApplication = application; }

CApplication::CApplication() noexcept = default;

uint32_t CApplication::nTypeNameMessage() noexcept { return kTypeNameApplication; }

ILanguageObject* CApplication::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  if (kind != kFindWindow) return ILanguageObject::pFindByName(name, kind);
  for (ILanguageObject* window : windows_)
    if (window->bIsNamed(name)) return window;
  return nullptr;
}

void CApplication::SetComponentManager(IComponentManager* manager) noexcept {
  if (!manager_) manager_ = manager;
}

void CApplication::AddWindow(ILanguageObject* window) noexcept {
  try {
    if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
  } catch (...) {
  }
}

void CApplication::RemoveWindow(ILanguageObject* window) noexcept {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void CApplication::SwitchOffFeature(uint32_t feature, bool off) noexcept {
  auto at = std::find(switchedOff_.begin(), switchedOff_.end(), feature);
  try {
    if (off && at == switchedOff_.end()) switchedOff_.push_back(feature);
  } catch (...) {
  }
  if (!off && at != switchedOff_.end()) switchedOff_.erase(at);
}

bool CApplication::bFeatureSwitchedOff(uint32_t feature) const noexcept {
  return std::find(switchedOff_.begin(), switchedOff_.end(), feature) != switchedOff_.end();
}

void CApplication::Close() noexcept {
  windows_.clear();
  manager_ = nullptr;
}

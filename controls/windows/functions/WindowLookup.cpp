#include "controls/windows/functions/WindowLookup.h"

#include <string>

#include "common/text/TextCompare.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/window/Window.h"

namespace {

bool bAlive(CWindow* window) noexcept { return window && !window->bDestroyed && !window->bClosing; }

}  // namespace

bool bNamed(CWindow* window, const char16_t* name) noexcept {
  if (nCompareText(window->pAliasOrName(), name, kCompareNames) == 0) return true;
  const char16_t* own = window->pszGetName();
  return own && nCompareText(own, name, kCompareNames) == 0;
}

CWindow* pGetCurrentWindow() noexcept {
  CApplication* application = pTheApplication();
  auto* window = application ? dynamic_cast<CWindow*>(application->pCurrentWindow()) : nullptr;
  return bAlive(window) ? window : nullptr;
}

CWindow* pGetMainWindow() noexcept {
  CApplication* application = pTheApplication();
  if (!application) return nullptr;
  std::vector<ILanguageObject*> windows;
  application->CollectWindows(windows);
  for (ILanguageObject* object : windows)
    if (auto* window = dynamic_cast<CWindow*>(object); bAlive(window)) return window;
  return nullptr;
}

CWindow* pGetCurrentOrMainWindow() noexcept {
  CWindow* current = pGetCurrentWindow();
  return current ? current : pGetMainWindow();
}

CWindow* pFindWindow(const char16_t* name) noexcept {
  if (!name) return nullptr;
  CWindow* current = pGetCurrentWindow();
  if (!*name) return current ? current : pGetMainWindow();
  if (current && bNamed(current, name)) return current;
  CApplication* application = pTheApplication();
  if (!application) return nullptr;
  std::vector<ILanguageObject*> windows;
  application->CollectWindows(windows);
  for (ILanguageObject* object : windows)
    if (auto* window = dynamic_cast<CWindow*>(object); bAlive(window) && bNamed(window, name)) return window;
  return nullptr;
}

CField* pFindFieldInCurrentWindow(const char16_t* name) noexcept {
  if (!name) return nullptr;
  CWindow* current = pGetCurrentWindow();
  if (!*name) return current;
  try {
    const std::u16string text(name);
    const size_t point = text.find(u'.');
    if (point != std::u16string::npos) {
      CWindow* window = pFindWindow(text.substr(0, point).c_str());
      return window ? window->pFindField(text.c_str() + point + 1) : nullptr;
    }
  } catch (...) {
    return nullptr;
  }
  return current ? current->pFindField(name) : nullptr;
}

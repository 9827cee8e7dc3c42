// The window's list of fields that remember their value, kept in its
// section of the saved states, and what the opening restores from it.
#include <string>

#include "common/heapstrings/HeapString.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Window.h"

namespace {

constexpr char16_t kRememberedList[] = u"ListeMemoriserValeur";

// The field's name below its window: its full name without the window's
// display name and the separator after it, when it starts with them.
std::u16string NameInWindow(CField* field, const std::u16string& windowName) noexcept {
  char16_t* full = nullptr;
  field->GetFullName(&full);
  std::u16string name = full ? full : u"";
  HStrFree(&full);
  const bool prefixed = name.size() > windowName.size() && name.compare(0, windowName.size(), windowName) == 0 &&
                        name[windowName.size()] == u'.';
  return prefixed ? name.substr(windowName.size() + 1) : name;
}

}  // namespace

void CWindow::RememberField(CField* field) noexcept {
  const std::u16string name = NameInWindow(field, pszExternalName());
  if (name.empty()) return;
  std::u16string list;
  bLoadState(pszExternalName(), kRememberedList, &list);
  size_t start = 0;
  for (size_t end; start <= list.size(); start = end + 1) {
    end = list.find(u'\n', start);
    if (end == std::u16string::npos) end = list.size();
    if (list.compare(start, end - start, name) == 0) return;
  }
  list = list.empty() ? name : name + u"\n" + list;
  SaveState(pszExternalName(), kRememberedList, list.c_str());
}

void CWindow::RestoreRemembered() noexcept {
  std::u16string list;
  if (!bLoadState(pszExternalName(), kRememberedList, &list)) return;
  size_t start = 0;
  for (size_t end; start < list.size(); start = end + 1) {
    end = list.find(u'\n', start);
    if (end == std::u16string::npos) end = list.size();
    std::u16string name = list.substr(start, end - start);
    std::erase(name, u'\r');
    if (CField* field = pFindField(name.c_str())) field->bRestoreValue();
  }
}

void CWindow::RestoreSavedState() noexcept {
  if (!*pszGetName()) return;
  // The user's remember choice, kept in the store, replaces the description's.
  for (CField* field : Fields) field->LoadRememberMode();
  RestoreRemembered();
  for (CField* field : Fields) field->RestoreState();
}

void CWindow::OnOpenedRestore() noexcept {
  RestoreSavedState();
  bStateRestored = 1;
}

bool CWindow::bRunOpenedEvent() noexcept {
  nAddReference();
  RunEventCode(kEventOpened, this, pCodeContext, 0, nullptr);
  const bool alive = bHasLiveWindow();
  nReleaseReference();
  return alive;
}

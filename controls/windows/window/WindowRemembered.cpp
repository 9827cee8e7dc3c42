// The window's list of fields that remember their value, kept in its
// section of the saved states, and what the opening restores from it.
#include <string>

#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Window.h"

namespace {

constexpr char16_t kRememberedList[] = u"ListeMemoriserValeur";

}  // namespace

void CWindow::RememberField(CField* field) noexcept {
  // The list holds the names the window's field list finds its fields by.
  const std::u16string name = field->pszGetName();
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

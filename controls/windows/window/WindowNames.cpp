// The runtime's own windows, recognised by their names.
#include <string_view>

#include "controls/objectmodel/fields/FieldNameMap.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr std::u16string_view kMessageWindows[] = {u"KelvaraMessageBox", u"KelvaraQuestionDefaut",
                                                   u"KelvaraDialogBox"};
constexpr std::u16string_view kDisplayWindows[] = {u"KV_AfficheAssertion", u"KV_DisplayAssert",
                                                   u"KV_AfficheErreur",    u"KV_DisplayError",
                                                   u"KV_AfficheException", u"KV_DisplayException"};

char16_t Lower(char16_t c) noexcept { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool bEqual(std::u16string_view a, std::u16string_view b, char16_t (*fold)(char16_t)) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

char16_t FoldAccents(char16_t c) noexcept { return char16_t(nFoldedByte(c)); }

}  // namespace

bool CWindow::bIsMessageWindow() noexcept {
  for (std::u16string_view name : kMessageWindows)
    if (bEqual(pszGetName(), name, Lower)) return true;
  return false;
}

bool CWindow::bIsMessageBoxWindow() noexcept { return bEqual(pszGetName(), kMessageWindows[0], Lower); }

bool CWindow::bIsQuestionOrDialogBoxWindow() noexcept {
  return bEqual(pszGetName(), kMessageWindows[1], Lower) || bEqual(pszGetName(), kMessageWindows[2], Lower);
}

bool CWindow::bIsDisplayWindow() noexcept {
  for (std::u16string_view name : kDisplayWindows)
    if (bEqual(pszGetName(), name, FoldAccents)) return true;
  return false;
}

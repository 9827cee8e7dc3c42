// The runtime's own windows, recognised by their names.
#include <cstdint>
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

// The case-blind comparison of the C library over the system's own text:
// ASCII letters fold, every other unit compares by value; null is "".
int32_t _wcsicmp(const char16_t* a, const char16_t* b) noexcept {
  if (!a) a = u"";
  if (!b) b = u"";
  for (;; ++a, ++b) {
    const char16_t ca = Lower(*a), cb = Lower(*b);
    if (ca != cb || !ca) return int32_t(ca) - int32_t(cb);
  }
}

bool bNamed(CWindow& window, std::u16string_view name) noexcept {
  return _wcsicmp(window.pszGetName(), name.data()) == 0;
}

char16_t FoldAccents(char16_t c) noexcept { return char16_t(nFoldedByte(c)); }

// The window's own name test: case and accents ignored.
bool bSameIgnoringAccents(const char16_t* own, std::u16string_view name) noexcept {
  const std::u16string_view text = own ? own : u"";
  if (text.size() != name.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (FoldAccents(text[i]) != FoldAccents(name[i])) return false;
  return true;
}

}  // namespace

bool CWindow::bIsMessageWindow() noexcept {
  for (std::u16string_view name : kMessageWindows)
    if (bNamed(*this, name)) return true;
  return false;
}

bool CWindow::bIsMessageBoxWindow() noexcept { return bNamed(*this, kMessageWindows[0]); }

bool CWindow::bIsQuestionOrDialogBoxWindow() noexcept {
  return bNamed(*this, kMessageWindows[1]) || bNamed(*this, kMessageWindows[2]);
}

bool CWindow::bIsDisplayWindow() noexcept {
  for (std::u16string_view name : kDisplayWindows)
    if (bSameIgnoringAccents(pszGetName(), name)) return true;
  return false;
}

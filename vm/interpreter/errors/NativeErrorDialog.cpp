/*
 * Shows a fatal error in a message box and turns the answer into an end code, keeping the restart
 * choice in the current user's registry. nShow stores its arguments, builds the text, then repeats
 * box and command until nOnCommand returns a non-zero code. Both work on the same fields: the
 * answer sets m_bRestartTicked before the OK command reads it, and the details command rewrites
 * m_text for the next round.
 */
#include "vm/interpreter/errors/NativeErrorDialog.h"

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/ui/Clipboard.h"

namespace {

constexpr char16_t kRestartKey[] = u"SOFTWARE\\Morvane";
constexpr char16_t kRestartValue[] = u"AutoRestart";

std::u16string FullText(const CXError* pError) {
  char16_t* pszText = nullptr;
  pError->BuildFullText(&pszText, kFullTextAll);
  std::u16string text = pszText ? pszText : u"";
  HStrFree(&pszText);
  return text;
}

std::u16string Summary(const CXError* pError) { return pError->pszMessage ? pError->pszMessage : u""; }

}  // namespace

bool bReadRestartDefault() noexcept {
  platform::RegistryKey key = 0;
  if (platform::OpenRegistryKey(platform::kRegistryCurrentUser, kRestartKey, &key) != 0) return false;
  uint32_t nType = 0;
  uint32_t nValue = 0;
  uint32_t nSize = sizeof nValue;
  // nSize goes in as the buffer's capacity and comes back as the stored size, so the test below
  // also turns down a value of another type or length.
  const uint32_t nRead = platform::QueryRegistryValue(key, kRestartValue, &nType, &nValue, &nSize);
  platform::CloseRegistryKey(key);
  return nRead == 0 && nType == platform::kRegistryDword && nSize == sizeof nValue && nValue != 0;
}

bool bWriteRestartDefault(bool bRestart) noexcept {
  platform::RegistryKey key = 0;
  if (platform::CreateRegistryKey(platform::kRegistryCurrentUser, kRestartKey, &key, nullptr) != 0) return false;
  const uint32_t nValue = bRestart ? 1 : 0;
  const uint32_t nWritten =
      platform::SetRegistryValue(key, kRestartValue, platform::kRegistryDword, &nValue, sizeof nValue);
  platform::CloseRegistryKey(key);
  return nWritten == 0;
}

void CNativeErrorDialog::FillText() noexcept {
  try {
    // The summary comes from m_pError but the full text from the details error while one is
    // pending; once the details command has moved it over, both parts describe the same error.
    const CXError* pShown = m_pDetails ? m_pDetails : m_pError;
    m_text = Summary(m_pError) + u"\r\n" + m_separator + u"\r\n" + FullText(pShown);
  } catch (...) {
    m_text.clear();
  }
}

int32_t CNativeErrorDialog::nOnCommand(uint32_t nCommand) noexcept {
  if (nCommand >> 16) return 0;
  switch (nCommand) {
    case kDialogOk:
      if (bOffersRestart()) {
        if (m_pbRestart) *m_pbRestart = m_bRestartTicked;
        if (!m_bNobodyAnswers) bWriteRestartDefault(m_bRestartTicked);
      }
      return kDialogEndedOk;
    case kDialogCopy:
      platform::ui::PutClipboardText(m_hParent, m_text);
      return 0;
    case kDialogDebug:
      // With details pending, the first debug command returns 0 and the box reappears with them;
      // m_pDetails is then null, so a second one ends with code 2.
      if (m_pDetails) {
        m_pError = m_pDetails;
        m_pDetails = nullptr;
        FillText();
        return 0;
      }
      return kDialogEndedDebug;
    case kDialogEnter:
      return kDialogEndedOk;
    default:
      return 0;
  }
}

int32_t CNativeErrorDialog::nShow(uint32_t hParent, CXError* pError, bool bDebugger, bool bRestartAllowed,
                                  bool* pbRestart) noexcept {
  m_hParent = hParent;
  m_pError = pError;
  m_bDebugger = bDebugger;
  m_bRestartAllowed = bRestartAllowed;
  m_pbRestart = pbRestart;
  // Cleared before the null check, so an end that skips the OK command leaves false.
  if (pbRestart) *pbRestart = false;
  if (!pError) return kDialogEndedOk;
  FillText();
  m_bNobodyAnswers = !platform::bMessageBoxesAnswered();
  m_bRestartTicked = bOffersRestart() && !m_bNobodyAnswers && bReadRestartDefault();
  for (;;) {
    uint32_t nFlags = platform::kMessageBoxIconError;
    std::u16string text = m_text;
    if (bOffersRestart()) {
      nFlags |= platform::kMessageBoxYesNo | (m_bRestartTicked ? 0 : platform::kMessageBoxDefaultButton2);
      try {
        text += u"\r\n\r\nRelancer ?";
      } catch (...) {
      }
    } else if (m_bDebugger || m_pDetails) {
      nFlags |= platform::kMessageBoxOkCancel;
    }
    const int32_t nAnswer = platform::ShowMessageBox(hParent, text, m_title, nFlags);
    // Any result not matched below keeps kDialogEnter, which ends the loop without storing a
    // restart answer.
    uint32_t nCommand = kDialogEnter;
    if (nAnswer == platform::kMessageBoxResultYes || nAnswer == platform::kMessageBoxResultNo) {
      m_bRestartTicked = nAnswer == platform::kMessageBoxResultYes;
      nCommand = kDialogOk;
    } else if (nAnswer == platform::kMessageBoxResultOk) {
      nCommand = kDialogOk;
    } else if (nAnswer == platform::kMessageBoxResultCancel && (m_bDebugger || m_pDetails)) {
      nCommand = kDialogDebug;
    }
    if (const int32_t nEnd = nOnCommand(nCommand)) return nEnd;
  }
}

// Built-in windows over the platform's message box, and the error window of
// the non-fatal error handling.
#include "vm/Source/ErrorWindows.h"

#include <string_view>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "platform/MessageBox.h"
#include "platform/ui/Clipboard.h"
#include "vm/Source/ErrorHandlingRecords.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/ProjectLink.h"

// The constructor is noexcept, so a failed allocation is swallowed and a name may stay empty.
CBuiltInWindow::CBuiltInWindow(const char16_t* pszNameFr, const char16_t* pszNameEn) noexcept {
  try {
    m_nameFr = pszNameFr;
    m_nameEn = pszNameEn;
  } catch (...) {
  }
}

// A null command counts as empty text. pszFr must not be null, while a null pszEn means the
// command has one name.
bool CBuiltInWindow::bIs(const char16_t* pszCommand, const char16_t* pszFr, const char16_t* pszEn) noexcept {
  const std::u16string_view command(pszCommand ? pszCommand : u"");
  return command == pszFr || (pszEn && command == pszEn);
}

// Without a project name an empty string is pushed, so the number of parameters stays the same.
bool CBuiltInWindow::bPushAppName(CExecContext* pContext) noexcept {
  const SProjectLink* pLink = pContext->m_pProjectLink;
  return pContext->bPushString(pLink && pLink->pszName ? pLink->pszName : u"", &pContext->m_clError);
}

// Either name finds an existing control, but a new one is stored under pszFr alone. An error text
// set as MessageErreur or ErrorMessage is thus kept as MessageErreur, and a lookup has to offer
// that name.
void CBuiltInWindow::SetControl(const char16_t* pszFr, const char16_t* pszEn, const char16_t* pszText) noexcept {
  try {
    for (auto& control : m_controls) {
      if (control.first == pszFr || (pszEn && control.first == pszEn)) {
        control.second = pszText ? pszText : u"";
        return;
      }
    }
    m_controls.emplace_back(pszFr, pszText ? pszText : u"");
  } catch (...) {
    // A control that cannot be filled keeps its text.
  }
}

bool CBuiltInWindow::GetControl(const char16_t* pszFr, const char16_t* pszEn, std::u16string* pValue) const noexcept {
  for (const auto& control : m_controls) {
    if (control.first == pszFr || (pszEn && control.first == pszEn)) {
      try {
        *pValue = control.second;
        return true;
      } catch (...) {
        return false;
      }
    }
  }
  return false;
}

// Only records the outcome; bShow reads m_bClosed once the command has run.
void CBuiltInWindow::Close(int32_t nResult) noexcept {
  m_nResult = nResult;
  m_bClosed = true;
}

// Answers false, with nothing popped, when the stack holds fewer slots than nParameters. Otherwise
// the parameters are dropped and the answer is true, whatever button was chosen; the choice is in
// m_nResult.
bool CBuiltInWindow::bShow(CExecContext* pContext, uint32_t nParameters) noexcept {
  m_pContext = pContext;
  if (pContext->nStackDepth() < nParameters) return false;
  pContext->PopN(nParameters);
  // This command fills the text control, so it must run before the text is fetched for the box.
  OnCommand(u"Creation");
  std::u16string text;
  GetControl(pszTextControl(), nullptr, &text);
  const int32_t nAnswer = platform::ShowMessageBox(0, text, m_nameEn, nBoxFlags());
  // The box's answer is turned into a command: the Retry answer becomes Reessayer, which closes
  // with kErrorWindowRetry.
  for (const SWindowButton& button : Buttons()) {
    if (button.nAnswer == nAnswer) {
      OnCommand(button.pszCommand);
      break;
    }
  }
  // Closed without a command: as with ESC, so a window never answers a
  // retry it was not asked for.
  if (!m_bClosed) OnCommand(u"ESC");
  return true;
}

// The error is borrowed and must outlive the window, since commands read it later.
CErrorWindow::CErrorWindow(int32_t nKind, CXError* pError) noexcept
    : CBuiltInWindow(u"KN_AfficheErreur", u"KN_DisplayError"), m_nKind(nKind), m_pError(pError) {}

uint32_t CErrorWindow::nBoxFlags() const noexcept {
  // Abort stops, Retry runs the function again, Ignore (the default answer)
  // closes as ESC.
  return platform::kMessageBoxAbortRetryIgnore | platform::kMessageBoxIconError | platform::kMessageBoxDefaultButton3;
}

std::vector<SWindowButton> CErrorWindow::Buttons() const noexcept {
  return {{platform::kMessageBoxResultAbort, u"Arreter"},
          {platform::kMessageBoxResultRetry, u"Reessayer"},
          {platform::kMessageBoxResultIgnore, u"ESC"}};
}

void CErrorWindow::OnCommand(const char16_t* pszCommand) noexcept {
  if (bIs(pszCommand, u"Creation", nullptr)) {
    char16_t* pszText = nullptr;
    // The parts are joined with an empty line between them: messages A and B give A, an empty
    // line, B and a final line break. A null part counts as empty.
    HStrConcat3(&pszText, m_pError->pszMessage ? m_pError->pszMessage : u"", u"\r\n\r\n",
                m_pError->pszSystemMessage ? m_pError->pszSystemMessage : u"");
    HStrAppendN(&pszText, u"\r\n", 2);
    SetControl(u"MessageErreur", u"ErrorMessage", pszText);
    HStrFree(&pszText);
  } else if (bIs(pszCommand, u"Deboguer", u"Debug")) {
    Close(kErrorWindowDebug);
  } else if (bIs(pszCommand, u"Reessayer", u"Retry")) {
    Close(kErrorWindowRetry);
  } else if (bIs(pszCommand, u"ESC", nullptr)) {
    Close(kErrorWindowEscape);
  } else if (bIs(pszCommand, u"Arreter", u"Stop")) {
    std::u16string restart;
    // Restart needs the control to exist and hold exactly 1; a missing control means a plain stop.
    const bool bRestart = GetControl(u"INT_RELANCER", u"CHK_RESTART", &restart) && restart == u"1";
    Close(bRestart ? kErrorWindowStopRestart : kErrorWindowStop);
  } else if (bIs(pszCommand, u"PressePapier", u"Clipboard")) {
    // The clipboard command leaves the window open, as it does not call Close.
    char16_t* pszFull = nullptr;
    m_pError->BuildFullText(&pszFull, kFullTextAll);
    platform::ui::PutClipboardText(0, pszFull ? pszFull : u"");
    HStrFree(&pszFull);
  }
}

// ESC depends on the kind: kind 1 merely dismisses the window, other kinds stop the context. The
// debug result has no case here because nShowErrorWindow handles it first.
uint32_t nErrorWindowAction(int32_t nKind, int32_t nResult) noexcept {
  switch (nResult) {
    case kErrorWindowRetry: return kActionRetry;
    case kErrorWindowEscape: return nKind == 1 ? kActionWindowDismissed : kActionStopContext;
    case kErrorWindowStop: return kActionEndProgram;
    case kErrorWindowStopRestart: return kActionEndRestart;
    default: return kActionNone;
  }
}

uint32_t CExecContext::nShowErrorWindow(int32_t nKind, CXError* pError) noexcept {
  CErrorWindow window(nKind, pError);
  const bool bDebugger = pActiveDebuggerLink(m_pProjectLink) != nullptr;
  const uint32_t nDepth = nStackDepth();
  if (!CBuiltInWindow::bPushAppName(this) || !bPushInt32(nKind, &m_clError) ||
      !bPushInt32(bDebugger ? 1 : 0, &m_clError)) {
    // Takes back the parameters already pushed: with depth 10 at entry and 11 now, one slot is
    // popped.
    PopN(nStackDepth() - nDepth);
    return kActionNone;
  }
  if (!window.bShow(this, 3)) return kActionNone;
  if (window.m_nResult == kErrorWindowDebug) {
    BreakToDebugger(1);
    return kActionNone;
  }
  return nErrorWindowAction(nKind, window.m_nResult);
}

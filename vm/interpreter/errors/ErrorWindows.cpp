// Built-in windows over the platform's message box, and the error window of
// the non-fatal error handling.
#include "vm/interpreter/errors/ErrorWindows.h"

#include <string_view>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "platform/MessageBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Metrics.h"
#include "vm/interpreter/errors/CallStackText.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/errors/NativeErrorDialog.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"

// Shows error and assertion windows as message boxes and turns the user's answer into a result the
// interpreter can act on. The caller pushes the window's parameters on the context's stack, then
// bShow takes them off, sends "Creation" so the subclass fills its controls, shows one control as
// the box's text, and sends the command of the pressed button back to OnCommand. OnCommand ends
// the window through Close, whose result the caller reads from m_nResult. The exception window can
// also go through Show, which uses a native dialog and leaves the stack alone.
CBuiltInWindow::CBuiltInWindow(const char16_t* pszNameFr, const char16_t* pszNameEn) noexcept {
  try {
    m_nameFr = pszNameFr;
    m_nameEn = pszNameEn;
  } catch (...) {
  }
}

// The match is exact and case-sensitive. A null command counts as empty text and a null pszEn
// means there is no English form, but pszFr must not be null because it is compared
// unconditionally.
bool CBuiltInWindow::bIs(const char16_t* pszCommand, const char16_t* pszFr, const char16_t* pszEn) noexcept {
  const std::u16string_view command(pszCommand ? pszCommand : u"");
  return command == pszFr || (pszEn && command == pszEn);
}

bool CBuiltInWindow::bPushAppName(CExecContext* pContext) noexcept {
  const SProjectLink* pLink = pContext->m_pProjectLink;
  return pContext->bPushString(pLink && pLink->pszName ? pLink->pszName : u"", &pContext->m_clError);
}

// The first control whose stored name equals either name is overwritten; otherwise a new one is
// added under the French name. The text is copied, so the caller may free its buffer afterwards,
// and null is stored as empty text.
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

// False means either that no control has the name, in which case *pValue is untouched, or that
// copying its text failed.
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

// m_bClosed is kept apart from the result because 0 is a real answer: m_nResult starts at 0, which
// equals kErrorWindowRetry, so an error window that nobody closed would otherwise read as a retry.
void CBuiltInWindow::Close(int32_t nResult) noexcept {
  m_nResult = nResult;
  m_bClosed = true;
}

bool CBuiltInWindow::bShow(CExecContext* pContext, uint32_t nParameters) noexcept {
  m_pContext = pContext;
  // Checked before popping, so a stack that is too shallow is left unchanged and no box appears.
  if (pContext->nStackDepth() < nParameters) return false;
  pContext->PopN(nParameters);
  // Must run before the text is read, since this command is what fills the control named by
  // pszTextControl.
  OnCommand(u"Creation");
  std::u16string text;
  GetControl(pszTextControl(), nullptr, &text);
  const int32_t nAnswer = platform::ShowMessageBox(0, text, m_nameEn, nBoxFlags());
  // Translates the box's answer into a command. For the error window, the Retry answer sends
  // "Reessayer", which closes it with kErrorWindowRetry; an answer missing from the list sends
  // nothing here and falls to the ESC below.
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

// The error is only pointed to, not owned. It must not be null and must outlive the window,
// because OnCommand reads it.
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
    // Missing parts become empty text: message "A" with system message "B" gives "A", an empty
    // line, "B" and a final line break, while a null system message leaves just the separators
    // after "A".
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
    // Restart needs the control to exist and hold exactly "1"; a missing control or other text
    // gives a plain stop.
    const bool bRestart = GetControl(u"INT_RELANCER", u"CHK_RESTART", &restart) && restart == u"1";
    Close(bRestart ? kErrorWindowStopRestart : kErrorWindowStop);
  } else if (bIs(pszCommand, u"PressePapier", u"Clipboard")) {
    // Copies the full error text without calling Close, so this command does not settle the
    // window's result.
    char16_t* pszFull = nullptr;
    m_pError->BuildFullText(&pszFull, kFullTextAll);
    platform::ui::PutClipboardText(0, pszFull ? pszFull : u"");
    HStrFree(&pszFull);
  }
}

uint32_t nErrorWindowAction(int32_t nKind, int32_t nResult) noexcept {
  switch (nResult) {
    case kErrorWindowRetry: return kActionRetry;
    // Only ESC depends on the kind: kind 1 gives kActionWindowDismissed (33280), while kind 2
    // gives kActionStopContext (514).
    case kErrorWindowEscape: return nKind == 1 ? kActionWindowDismissed : kActionStopContext;
    case kErrorWindowStop: return kActionEndProgram;
    case kErrorWindowStopRestart: return kActionEndRestart;
    default: return kActionNone;
  }
}

// Pushes the application name, the kind and the debugger flag, shows the window and maps its
// result to a handling action. kActionNone is returned when the window could not be shown or the
// debugger was chosen.
uint32_t CExecContext::nShowErrorWindow(int32_t nKind, CXError* pError) noexcept {
  CErrorWindow window(nKind, pError);
  const bool bDebugger = pActiveDebuggerLink(m_pProjectLink) != nullptr;
  const uint32_t nDepth = nStackDepth();
  if (!CBuiltInWindow::bPushAppName(this) || !bPushInt32(nKind, &m_clError) ||
      !bPushInt32(bDebugger ? 1 : 0, &m_clError)) {
    // Removes just the parameters that were pushed before the failure: with a starting depth of 7
    // and a depth of 9 now, 2 values go.
    PopN(nStackDepth() - nDepth);
    return kActionNone;
  }
  // The count must equal the number of values pushed above, as bShow pops exactly that many.
  if (!window.bShow(this, 3)) return kActionNone;
  if (window.m_nResult == kErrorWindowDebug) {
    BreakToDebugger(1);
    return kActionNone;
  }
  return nErrorWindowAction(nKind, window.m_nResult);
}

CExceptionWindow::CExceptionWindow() noexcept : CBuiltInWindow(u"KV_AfficheException", u"KV_DisplayException") {
  char16_t szPlatform[32] = {};
  const bool bKnown = platform::ui::SystemParameters(platform::ui::SPI_GETPLATFORMTYPE, 32, szPlatform, 0);
  const std::u16string_view kind = bKnown ? std::u16string_view(szPlatform) : std::u16string_view();
  // Both spellings are listed because the comparison is case-sensitive. If the platform query
  // fails, kind is empty and the device is 3, which also selects the 30-character separator rather
  // than the 26-character one.
  m_nDevice = kind == u"Smartphone" || kind == u"SmartPhone" ? 2 : (kind == u"PocketPC" ? 1 : 3);
  try {
    m_separator.assign(m_nDevice == 2 ? 26 : 30, u'*');
  } catch (...) {
  }
}

uint32_t CExceptionWindow::nBoxFlags() const noexcept {
  return platform::kMessageBoxOkCancel | platform::kMessageBoxIconError;
}

std::vector<SWindowButton> CExceptionWindow::Buttons() const noexcept {
  return {{platform::kMessageBoxResultOk, u"ESC"}, {platform::kMessageBoxResultCancel, u"Deboguer"}};
}

void CExceptionWindow::OnCommand(const char16_t* pszCommand) noexcept {
  // Every command is ignored until m_pError is set, since the branches below rely on it.
  if (!m_pError) return;
  if (bIs(pszCommand, u"Creation", nullptr)) {
    try {
      char16_t* pszFull = nullptr;
      m_pError->BuildFullText(&pszFull, kFullTextAll);
      // The full text is kept in m_detail, so the clipboard command can reuse it after the heap
      // string is freed.
      m_detail = pszFull ? pszFull : u"";
      HStrFree(&pszFull);
    } catch (...) {
    }
    SetControl(u"MessageErreur", u"ErrorMessage",
               !m_message.empty() ? m_message.c_str() : (m_pError->pszMessage ? m_pError->pszMessage : u""));
    SetControl(u"AfficheDetail", u"DisplayDetails", m_detail.c_str());
  } else if (bIs(pszCommand, u"Deboguer", u"Debug")) {
    Close(kExceptionWindowDebug);
  } else if (bIs(pszCommand, u"ESC", nullptr)) {
    // ESC is also what the box's OK button sends, so this branch decides between a restart and
    // simply closing.
    std::u16string restart;
    const bool bRestart = GetControl(u"INT_RELANCER", u"CHK_RESTART", &restart) && restart == u"1";
    Close(bRestart ? kExceptionWindowRestart : kExceptionWindowNone);
  } else if (bIs(pszCommand, u"PressePapier", u"Clipboard")) {
    platform::ui::PutClipboardText(0, m_detail);
  }
}

int32_t CExceptionWindow::Show(CExecContext*, uint32_t hOwner, bool bDebuggerConnected, bool bRestartAllowed) noexcept {
  CNativeErrorDialog dialog;
  dialog.m_title = m_title;
  dialog.m_separator = m_separator;
  dialog.m_nDevice = m_nDevice;
  bool bRestart = false;
  // A project message is shown with the real error behind it as details.
  CXError shown;
  // By default the real error is shown. When m_message is set, a local error with the same level
  // and that message takes its place; it is declared outside the if so that it still exists while
  // the dialog runs.
  CXError* pShown = m_pError;
  if (!m_message.empty() && m_pError) {
    shown.nLevel = m_pError->nLevel;
    shown.AppendMessage(m_message.c_str());
    dialog.m_pDetails = m_pError;
    pShown = &shown;
  }
  const int32_t nEnd = dialog.nShow(hOwner, pShown, bDebuggerConnected, bRestartAllowed, &bRestart);
  // The debugger answer wins over a restart request when both are given.
  m_nResult = nEnd == kDialogEndedDebug ? kExceptionWindowDebug
                                        : (bRestart ? kExceptionWindowRestart : kExceptionWindowNone);
  m_bClosed = true;
  return 1;
}

CAssertWindow::CAssertWindow(std::u16string text, std::u16string stack) noexcept
    : CBuiltInWindow(u"KN_AfficheAssertion", u"KN_DisplayAssert"), m_text(std::move(text)), m_stack(std::move(stack)) {}

uint32_t CAssertWindow::nBoxFlags() const noexcept {
  // Abort stops, Retry debugs, Ignore (the default answer) goes on.
  return platform::kMessageBoxAbortRetryIgnore | platform::kMessageBoxIconError | platform::kMessageBoxDefaultButton3;
}

std::vector<SWindowButton> CAssertWindow::Buttons() const noexcept {
  return {{platform::kMessageBoxResultAbort, u"Arreter"},
          {platform::kMessageBoxResultRetry, u"Deboguer"},
          {platform::kMessageBoxResultIgnore, u"ESC"}};
}

// With text "x" and stack "s" and no title, the result is "Informations :", "x", an empty line,
// "Pile :" and "s", each ended by a line break. Empty assertion text drops its whole section, and
// a failed allocation yields an empty string.
std::u16string CAssertWindow::Summary(bool bWithTitle) const noexcept {
  try {
    std::u16string summary;
    if (bWithTitle) {
      GetControl(u"Titre", u"Title", &summary);
      summary += u"\r\n\r\n";
    }
    if (!m_text.empty()) summary += u"Informations :\r\n" + m_text + u"\r\n\r\n";
    return summary + u"Pile :\r\n" + m_stack + u"\r\n";
  } catch (...) {
    return {};
  }
}

void CAssertWindow::OnCommand(const char16_t* pszCommand) noexcept {
  if (bIs(pszCommand, u"Creation", nullptr)) {
    SetControl(u"Informations", u"Information", m_text.c_str());
    SetControl(u"Pile", u"Stack", m_stack.c_str());
    // The box is the window's handheld form: its single message.
    OnCommand(u"Creation_Mobile");
  } else if (bIs(pszCommand, u"Creation_Mobile", u"Mobile_Creation")) {
    // Fills the control that pszTextControl names; without this step the message box would have no
    // text.
    SetControl(u"MessageUnique", u"SingleMessage", Summary(false).c_str());
  } else if (bIs(pszCommand, u"Deboguer", u"Debug")) {
    Close(kAssertWindowDebug);
  } else if (bIs(pszCommand, u"ESC", nullptr)) {
    Close(kAssertWindowGoOn);
  } else if (bIs(pszCommand, u"Arreter", u"Stop")) {
    Close(kAssertWindowStop);
  } else if (bIs(pszCommand, u"PressePapier", u"Clipboard")) {
    platform::ui::PutClipboardText(0, Summary(true));
  }
}

void ShowAssertion(CExecContext* pContext, const std::u16string& text) noexcept {
  char16_t* pszStack = nullptr;
  BuildCallStackText(pContext, &pszStack);
  CAssertWindow window(text, pszStack ? pszStack : u"");
  // The window already holds its own copy of the stack text, so the heap string can go before the
  // box is shown.
  HStrFree(&pszStack);
  const CRunningCode* pCode = pContext->m_pCodeInstance;
  // Without a running code the line is kNoLine, which is pushed as -1, and the code name is pushed
  // as empty text.
  const uint16_t nLine = pCode ? pCode->nCurrentLine() : kNoLine;
  const bool bDebugger = pActiveDebuggerLink(pContext->m_pProjectLink) != nullptr;
  const uint32_t nDepth = pContext->nStackDepth();
  if (!CBuiltInWindow::bPushAppName(pContext) ||
      !pContext->bPushString(pCode ? pCode->m_pBlock->codeName.c_str() : u"", &pContext->m_clError) ||
      !pContext->bPushInt32(nLine == kNoLine ? -1 : int32_t(nLine), &pContext->m_clError) ||
      !pContext->bPushInt32(bDebugger ? 1 : 0, &pContext->m_clError)) {
    // Restores the depth measured before the first push, however many of the four succeeded.
    pContext->PopN(pContext->nStackDepth() - nDepth);
    return;
  }
  if (!window.bShow(pContext, 4)) return;
  // The window has closed and its parameters are off the stack by the time the answer is acted on.
  // kAssertWindowGoOn matches neither test, so the function just returns.
  if (window.m_nResult == kAssertWindowDebug) pContext->BreakToDebugger(1);
  if (window.m_nResult == kAssertWindowStop) InterpreterHooks().EndProgram(0);
}

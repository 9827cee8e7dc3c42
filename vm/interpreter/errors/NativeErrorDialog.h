#pragma once
// The native error dialog, shown when a fatal error cannot be shown in the
// built-in exception window: the error text, copying it, the debugger (or
// the error's details) and a box asking for an automatic restart, whose
// last answer the registry keeps as the next default. On this machine the
// dialog is the platform's message box: with a restart offered, Yes closes
// with the box ticked and No with it clear; otherwise Cancel stands for the
// debug (or details) button.
#include <cstdint>
#include <string>

class CXError;

// Dialog commands.
enum : uint32_t {
  kDialogOk = 1,
  kDialogCopy = 1001,
  kDialogDebug = 1002,
  kDialogEnter = 40001,
};
// End codes of the dialog.
enum : int32_t {
  kDialogEndedOk = 1,
  kDialogEndedDebug = 2,
};

// The restart box's default: the registry's last answer under
// HKEY_CURRENT_USER\SOFTWARE\Morvane, value "AutoRestart". A missing key or
// value reads as a clear box, so that a run nobody answers never restarts
// the application over and over.
bool bReadRestartDefault() noexcept;
// Stores the answer; the key is made when missing. False when it cannot be.
bool bWriteRestartDefault(bool bRestart) noexcept;

struct CNativeErrorDialog {
  uint32_t m_hParent = 0;
  bool m_bDebugger = false;
  bool m_bRestartAllowed = false;
  std::u16string m_title;
  CXError* m_pError = nullptr;
  CXError* m_pDetails = nullptr;  // shown by the details button
  std::u16string m_text;          // kept for the clipboard
  uint16_t m_nDialogId = 101;
  bool* m_pbRestart = nullptr;
  std::u16string m_separator = std::u16string(30, u'*');
  int32_t m_nDevice = 3;
  bool m_bRestartTicked = false;
  // Nobody answers on a non-interactive run: its default answer neither
  // restarts the application (a stored "restart" would start it, failing,
  // over and over) nor replaces the stored answer.
  bool m_bNobodyAnswers = false;

  // Shows the dialog until it ends; the restart answer is written to
  // *pbRestart (false unless closed with OK and the box ticked). Answers
  // kDialogEndedDebug for the debug button, else kDialogEndedOk.
  int32_t nShow(uint32_t hParent, CXError* pError, bool bDebugger, bool bRestartAllowed, bool* pbRestart) noexcept;
  // A command of the dialog: 0 while it stays open, else its end code.
  int32_t nOnCommand(uint32_t nCommand) noexcept;
  // The text shown: the error's summary and its details.
  void FillText() noexcept;
  bool bOffersRestart() const noexcept { return m_bRestartAllowed && !m_bDebugger; }
};

#pragma once
// The machine's built-in error windows. This machine has no window system
// of its own: a built-in window is shown through the platform's message
// box, whose text is made of the window's controls and whose buttons send
// the window's command texts. A box closed by an answer that sends no
// command counts as closed with ESC.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CExecContext;
class CXError;

// One button of the message box that stands for a window: the box's answer
// and the command text it sends.
struct SWindowButton {
  int32_t nAnswer;
  const char16_t* pszCommand;
};

class CBuiltInWindow {
 public:
  CBuiltInWindow(const char16_t* pszNameFr, const char16_t* pszNameEn) noexcept;
  virtual ~CBuiltInWindow() = default;
  CBuiltInWindow(const CBuiltInWindow&) = delete;
  CBuiltInWindow& operator=(const CBuiltInWindow&) = delete;

  // Shows the window with the nParameters values its caller pushed (the
  // window takes them off the stack); true when it was shown.
  bool bShow(CExecContext* pContext, uint32_t nParameters) noexcept;
  // Acts on a command text the window sends; an unknown one does nothing.
  virtual void OnCommand(const char16_t* pszCommand) noexcept = 0;
  // A control found by its French name, then its English one.
  void SetControl(const char16_t* pszFr, const char16_t* pszEn, const char16_t* pszText) noexcept;
  bool GetControl(const char16_t* pszFr, const char16_t* pszEn, std::u16string* pValue) const noexcept;
  void Close(int32_t nResult) noexcept;
  // Pushes the application's name (the first parameter of every window).
  static bool bPushAppName(CExecContext* pContext) noexcept;

  CExecContext* m_pContext = nullptr;
  int32_t m_nResult = 0;
  bool m_bClosed = false;
  std::u16string m_nameFr;
  std::u16string m_nameEn;

 protected:
  // Whether a command is the French or the English text.
  static bool bIs(const char16_t* pszCommand, const char16_t* pszFr, const char16_t* pszEn) noexcept;
  // The control shown as the box's text, the box's flags and its buttons.
  virtual const char16_t* pszTextControl() const noexcept = 0;
  virtual uint32_t nBoxFlags() const noexcept = 0;
  virtual std::vector<SWindowButton> Buttons() const noexcept = 0;

 private:
  std::vector<std::pair<std::u16string, std::u16string>> m_controls;
};

// The window of a non-fatal error whose handling asks for it: kinds 1 to 5.
class CErrorWindow : public CBuiltInWindow {
 public:
  CErrorWindow(int32_t nKind, CXError* pError) noexcept;
  void OnCommand(const char16_t* pszCommand) noexcept override;

  int32_t m_nKind;
  CXError* m_pError;

 protected:
  const char16_t* pszTextControl() const noexcept override { return u"MessageErreur"; }
  uint32_t nBoxFlags() const noexcept override;
  std::vector<SWindowButton> Buttons() const noexcept override;
};

// Window results of the error window.
enum : int32_t {
  kErrorWindowRetry = 0,
  kErrorWindowEscape = 2,
  kErrorWindowStop = 3,
  kErrorWindowStopRestart = 4,
  kErrorWindowDebug = 5,
};

// The next handling action for the result of an error window of a kind.
uint32_t nErrorWindowAction(int32_t nKind, int32_t nResult) noexcept;

// The window of a fatal error. The built-in window needs the control
// library's window path, which this machine's built-in windows do not
// take: it is shown as the native error dialog, whose answer becomes the
// window's result.
class CExceptionWindow : public CBuiltInWindow {
 public:
  CExceptionWindow() noexcept;
  void OnCommand(const char16_t* pszCommand) noexcept override;
  // Answers 1; m_nResult is 1 for a restart, 2 for the debugger, else 0.
  int32_t Show(CExecContext* pContext, uint32_t hOwner, bool bDebuggerConnected, bool bRestartAllowed) noexcept;

  std::u16string m_title;
  std::u16string m_message;  // shown in place of the error when not empty
  std::u16string m_detail;
  CXError* m_pError = nullptr;
  std::u16string m_separator;
  int32_t m_nDevice = 3;

 protected:
  const char16_t* pszTextControl() const noexcept override { return u"MessageErreur"; }
  uint32_t nBoxFlags() const noexcept override;
  std::vector<SWindowButton> Buttons() const noexcept override;
};

// Results of the exception window.
enum : int32_t {
  kExceptionWindowNone = 0,
  kExceptionWindowRestart = 1,
  kExceptionWindowDebug = 2,
};

// The window of a failed assertion of the application: Debug stops in the
// debugger, Stop ends the program, ESC goes on.
class CAssertWindow : public CBuiltInWindow {
 public:
  CAssertWindow(std::u16string text, std::u16string stack) noexcept;
  void OnCommand(const char16_t* pszCommand) noexcept override;
  // The assertion's text and the call-stack text, with the window's title
  // first when asked.
  std::u16string Summary(bool bWithTitle) const noexcept;

  std::u16string m_text;
  std::u16string m_stack;

 protected:
  const char16_t* pszTextControl() const noexcept override { return u"MessageUnique"; }
  uint32_t nBoxFlags() const noexcept override;
  std::vector<SWindowButton> Buttons() const noexcept override;
};

// Results of the assertion window.
enum : int32_t {
  kAssertWindowGoOn = 0,
  kAssertWindowDebug = 1,
  kAssertWindowStop = 2,
};

// Shows a failed assertion of the context's running code in the assertion
// window and acts on its answer.
void ShowAssertion(CExecContext* pContext, const std::u16string& text) noexcept;

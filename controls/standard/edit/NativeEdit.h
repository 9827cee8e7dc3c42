#pragma once
// The edit field's access to its native "EDIT" control: its text, its
// selection, its limit and its edit commands. Every operation answers 0
// or nothing once the control's window is gone.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CEdit;

class INativeEdit {
 public:
  virtual void SetText(const std::u16string& text) noexcept = 0;
  virtual std::u16string GetText() noexcept = 0;
  virtual int32_t nTextLength() noexcept = 0;
  // The text into a buffer of `size` characters: at most size - 1 of them
  // and the end mark. A buffer of no size is left untouched; the answer is
  // then the text's length, else the characters copied.
  virtual int32_t nGetText(char16_t* buffer, uint32_t size) noexcept = 0;
  virtual void ReplaceSelection(const std::u16string& text) noexcept = 0;
  virtual void SetSelection(int32_t start, int32_t end, bool scroll) noexcept = 0;
  virtual void GetSelection(int32_t* start, int32_t* end) noexcept = 0;
  virtual void SetLimit(int32_t length) noexcept = 0;
  // Inserts a text at the selection; the user's clipboard is not used.
  virtual void InsertText(const std::u16string& text) noexcept = 0;
  virtual bool bCanUndo() noexcept = 0;
  virtual void Undo() noexcept = 0;
  // Cut and paste answer whether the text changed.
  virtual bool bCut() noexcept = 0;
  virtual void Copy() noexcept = 0;
  virtual bool bPaste() noexcept = 0;
  virtual void DeleteSelection() noexcept = 0;
  // The keypad's input mode on a Smartphone, as the control takes it.
  virtual void SetInputMode(int32_t word) noexcept = 0;
  // The first line shown (0 the first of the text), and a scroll by
  // (line - 1) lines that answers the first character then shown.
  virtual int32_t nFirstVisibleLine() noexcept = 0;
  virtual int32_t nScrollToLine(int32_t line) noexcept = 0;
  // The field's font, and the text's rectangle inside the field's margins.
  virtual void SetFont() noexcept = 0;
  virtual void SetFormatRect() noexcept = 0;
  // Whether a line of text in the control's font fits in the text's
  // rectangle (yes when the control has no font to measure with).
  virtual bool bTextFits(const std::u16string& text) noexcept = 0;

 protected:
  ~INativeEdit() = default;
};

class CNativeEdit : public INativeEdit {
 public:
  explicit CNativeEdit(CEdit* owner) noexcept : owner_(owner) {}
  virtual ~CNativeEdit() = default;

  // The window class the field's native child is made of.
  virtual const char16_t* pszClassName() noexcept { return u"EDIT"; }
  virtual bool bIsInk() const noexcept { return false; }

  void SetText(const std::u16string& text) noexcept override;
  std::u16string GetText() noexcept override;
  int32_t nTextLength() noexcept override;
  int32_t nGetText(char16_t* buffer, uint32_t size) noexcept override;
  void ReplaceSelection(const std::u16string& text) noexcept override;
  void SetSelection(int32_t start, int32_t end, bool scroll) noexcept override;
  void GetSelection(int32_t* start, int32_t* end) noexcept override;
  void SetLimit(int32_t length) noexcept override;
  void InsertText(const std::u16string& text) noexcept override;
  bool bCanUndo() noexcept override;
  void Undo() noexcept override;
  bool bCut() noexcept override;
  void Copy() noexcept override;
  bool bPaste() noexcept override;
  void DeleteSelection() noexcept override;
  void SetInputMode(int32_t word) noexcept override;
  int32_t nFirstVisibleLine() noexcept override;
  int32_t nScrollToLine(int32_t line) noexcept override;
  void SetFont() noexcept override;
  void SetFormatRect() noexcept override;
  bool bTextFits(const std::u16string& text) noexcept override;
  // The height of a line in the control's font (0 without one).
  int32_t nLineHeight() noexcept;

 private:
  platform::ui::Hwnd hWindow() const noexcept;
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) noexcept;
  CEdit* owner_;
};

// The wrapper of a rich-ink field: the RichInk control when its module
// loads (once for the whole library, on first need), else the plain
// "EDIT" control, which it then drives as CNativeEdit does.
class CInkEdit final : public CNativeEdit {
 public:
  static constexpr char16_t kModuleName[] = u"RichInk.dll";

  using CNativeEdit::CNativeEdit;
  const char16_t* pszClassName() noexcept override;
  bool bIsInk() const noexcept override { return true; }
};

#pragma once
// The edit field's reactions to its window's messages before its own
// handling: focus with the hint fade and the selection, the third tap that
// selects everything, its context menu and commands, the clipboard
// messages (a paste never goes through the user's clipboard), the hint's
// timer and painting, and the native control's notifications.
#include <cstdint>
#include <string>

#include "controls/objectmodel/fields/FieldEventHandler.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"

class CEdit;

class CEditEventHandler : public CFieldEventHandler<CEdit, CEditEventHandler> {
 public:
  static constexpr uint32_t kMsgSetControlText = 1900;
  // Posted to itself by a field whose text was refused as the user left it.
  static constexpr uint32_t kMsgTakeBackFocus = 1901;
  static constexpr uint32_t kMsgCompositionStart = 0x010D, kMsgCompositionEnd = 0x010E;
  // The largest distance in pixels between a double tap and the third tap.
  static constexpr int32_t kTripleTapSlack = 10;

  explicit CEditEventHandler(CEdit* edit) noexcept : edit_(edit) {}
  virtual ~CEditEventHandler() = default;
  virtual bool bIsRichInk() const noexcept { return false; }

  // The routine of a message the handler takes; null for the others.
  static WindowHandler GetMessageHandler(uint32_t message) noexcept;

  int32_t OnSetFocus(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnKillFocus(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnPaint(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnContextMenu(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnCommand(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnTimer(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnTap(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnTapRelease(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnDoubleTap(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnCut(uint32_t wParam, int32_t lParam) noexcept;
  // An input method's composition: the text it started from is kept, and
  // the composed text then goes through the field's mask.
  int32_t OnCompositionStart(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnCompositionEnd(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnPaste(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnNotify(uint32_t wParam, int32_t lParam) noexcept;
  // A scrolled text repaints through the buffer unless the field is fully
  // shown over a background of its own.
  int32_t OnHorizontalScroll(uint32_t wParam, int32_t lParam) noexcept;
  // On a Smartphone a field shown with the focus takes it once more, so
  // that its control is set up for typing again.
  int32_t OnPositionChanged(uint32_t wParam, int32_t lParam) noexcept;
  // A request of the library's own that this field answers with nothing.
  static constexpr uint32_t kMsgIgnoredRequest = 1879;
  int32_t OnIgnoredRequest(uint32_t, int32_t) noexcept { return 0; }
  int32_t OnKeyDown(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnTakeBackFocus(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnChar(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSetControlText(uint32_t wParam, int32_t lParam) noexcept;
  // The window text: the marked-up text of a single-line field that has
  // one; a buffer of no size is left untouched and the length answered.
  int32_t OnGetText(uint32_t wParam, int32_t lParam) noexcept;

  bool bMenuOpen() const noexcept { return menuOpen_; }
  // Passes a message on to the field's native control.
  int32_t DefaultProcessing(uint32_t message, uint32_t wParam, int32_t lParam) noexcept;

 protected:
  CEdit* edit_;

 private:
  uint32_t doubleTapTime_ = 0;
  int32_t doubleTapX_ = 0, doubleTapY_ = 0;
  bool menuOpen_ = false;
  bool composing_ = false;
  std::u16string compositionText_;
  int32_t compositionStart_ = 0, compositionEnd_ = 0;
  // The character of a key the field already dealt with is not typed.
  bool swallowChar_ = false;
};

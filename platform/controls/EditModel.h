#pragma once
// The text of an edit control apart from its window: the selection, one
// level of undo, the length limit and the lines it breaks into. For the
// files of the edit control.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/Edit.h"

namespace platform::ui {

// A line: its first character and its length without the line break.
struct EditLine {
  int32_t start;
  int32_t length;
};

enum class ReplaceResult { kReplaced, kTruncated, kRefused };

class EditModel {
 public:
  const std::u16string& Text() const { return text_; }
  int32_t Anchor() const { return anchor_; }
  int32_t Caret() const { return caret_; }
  int32_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  int32_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  std::u16string Selected() const;
  int32_t Limit() const { return limit_; }
  void SetLimit(int32_t limit) { limit_ = limit <= 0 ? kEditMaximumLength : limit; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Sets the whole text (no undo, no limit); the caret goes to the start.
  void SetText(std::u16string_view text);
  // Selects [anchor .. caret] (clamped; the caret is where typing goes).
  void Select(int32_t anchor, int32_t caret);
  // Replaces the selection with as much of `insert` as the limit allows.
  ReplaceResult Replace(std::u16string_view insert, bool undoable);
  bool CanUndo() const { return canUndo_; }
  // Swaps the text with the one before the last change.
  bool Undo();
  void ForgetUndo() { canUndo_ = false; }

  // Character positions around i, a CRLF counting as one.
  int32_t Previous(int32_t i) const;
  int32_t Next(int32_t i) const;
  int32_t WordStart(int32_t i) const;
  int32_t WordEnd(int32_t i) const;

  // Lines of the text: broken at CR LF (and lone CR or LF), and, when
  // `width` >= 0, between words so each fits `width` as `measure` says.
  std::vector<EditLine> Lines(int32_t width, const std::function<int32_t(std::u16string_view)>& measure) const;
  static int32_t LineOf(const std::vector<EditLine>& lines, int32_t index);

 private:
  std::u16string text_;
  int32_t anchor_ = 0;
  int32_t caret_ = 0;
  int32_t limit_ = kEditMaximumLength;
  bool modified_ = false;
  bool canUndo_ = false;
  std::u16string undoText_;
  int32_t undoAnchor_ = 0;
  int32_t undoCaret_ = 0;
};

}  // namespace platform::ui

/*
 * Holds the text with a selection stored as two ends, anchor and caret, in either order. Edits act
 * on the sorted range between them, and Replace saves the earlier state that Undo swaps back.
 * Lines builds its table anew from the text at each call, and LineOf searches such a table, so a
 * table taken before an edit must not be used after it.
 */
#include "platform/controls/EditModel.h"

#include <algorithm>

namespace platform::ui {

namespace {

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsWordCharacter(char16_t c) { return c != u' ' && c != u'\t' && !IsBreak(c); }

}  // namespace

std::u16string EditModel::Selected() const {
  return text_.substr(static_cast<size_t>(SelectionStart()), static_cast<size_t>(SelectionEnd() - SelectionStart()));
}

void EditModel::SetText(std::u16string_view text) {
  text_ = text;
  anchor_ = caret_ = 0;
  canUndo_ = false;
  modified_ = false;
}

void EditModel::Select(int32_t anchor, int32_t caret) {
  int32_t size = static_cast<int32_t>(text_.size());
  anchor_ = std::clamp(anchor, 0, size);
  caret_ = std::clamp(caret, 0, size);
}

ReplaceResult EditModel::Replace(std::u16string_view insert, bool undoable) {
  int32_t start = SelectionStart(), end = SelectionEnd();
  // Room is counted as if the selection were already gone: limit 10, text 8, selection 3 gives 10
  // - (8 - 3) = 5. SetText ignores the limit, so the result can be negative and is raised to 0.
  int64_t room = static_cast<int64_t>(limit_) - (static_cast<int64_t>(text_.size()) - (end - start));
  room = std::max<int64_t>(room, 0);
  ReplaceResult result = ReplaceResult::kReplaced;
  if (static_cast<int64_t>(insert.size()) > room) {
    insert = insert.substr(0, static_cast<size_t>(room));
    result = ReplaceResult::kTruncated;
    // Returns before the undo state is touched. With a selection, the call goes on even when
    // nothing fits, and the selection is deleted.
    if (insert.empty() && start == end) return ReplaceResult::kRefused;
  }
  if (undoable) {
    undoText_ = text_;
    undoAnchor_ = anchor_;
    undoCaret_ = caret_;
    canUndo_ = true;
  }
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
  anchor_ = caret_ = start + static_cast<int32_t>(insert.size());
  modified_ = true;
  return result;
}

bool EditModel::Undo() {
  if (!canUndo_) return false;
  // Swapping rather than copying keeps the undone state, so a second Undo brings the change back.
  std::swap(text_, undoText_);
  std::swap(anchor_, undoAnchor_);
  std::swap(caret_, undoCaret_);
  Select(anchor_, caret_);
  modified_ = true;
  return true;
}

int32_t EditModel::Previous(int32_t i) const {
  if (i <= 0) return 0;
  // In "a\r\nb", position 3 steps back to 1, never between CR and LF.
  if (i >= 2 && text_[static_cast<size_t>(i - 1)] == u'\n' && text_[static_cast<size_t>(i - 2)] == u'\r') return i - 2;
  return i - 1;
}

int32_t EditModel::Next(int32_t i) const {
  int32_t size = static_cast<int32_t>(text_.size());
  if (i >= size) return size;
  if (i + 1 < size && text_[static_cast<size_t>(i)] == u'\r' && text_[static_cast<size_t>(i + 1)] == u'\n') return i + 2;
  return i + 1;
}

int32_t EditModel::WordStart(int32_t i) const {
  while (i > 0 && IsWordCharacter(text_[static_cast<size_t>(i - 1)])) --i;
  return i;
}

int32_t EditModel::WordEnd(int32_t i) const {
  int32_t size = static_cast<int32_t>(text_.size());
  while (i < size && IsWordCharacter(text_[static_cast<size_t>(i)])) ++i;
  return i;
}

std::vector<EditLine> EditModel::Lines(int32_t width,
                                       const std::function<int32_t(std::u16string_view)>& measure) const {
  std::vector<EditLine> lines;
  int32_t size = static_cast<int32_t>(text_.size());
  int32_t start = 0;
  while (true) {
    int32_t end = start;
    while (end < size && !IsBreak(text_[static_cast<size_t>(end)])) ++end;
    // Soft breaks between words within [start, end).
    int32_t lineStart = start;
    // A negative width skips this loop, leaving the hard breaks alone.
    while (width >= 0 && lineStart < end) {
      int32_t fit = lineStart, lastBreak = -1;
      while (fit < end) {
        std::u16string_view piece(text_.data() + lineStart, static_cast<size_t>(fit + 1 - lineStart));
        // The first character is accepted even when too wide, so each pass moves forward.
        if (measure(piece) > width && fit > lineStart) break;
        if (text_[static_cast<size_t>(fit)] == u' ') lastBreak = fit + 1;
        ++fit;
      }
      if (fit >= end) break;
      // Cuts after the last space that fitted, or inside the word if there was none. With width 5
      // and one unit per character, "ab cde" gives {0,3} and {3,3}; the space stays on the first
      // line.
      int32_t cut = lastBreak > lineStart ? lastBreak : fit;
      lines.push_back({lineStart, cut - lineStart});
      lineStart = cut;
    }
    lines.push_back({lineStart, end - lineStart});
    if (end >= size) break;
    start = end + ((end + 1 < size && text_[static_cast<size_t>(end)] == u'\r' &&
                    text_[static_cast<size_t>(end + 1)] == u'\n')
                       ? 2
                       : 1);
    // A closing break opens an empty last line: "a\r\n" gives {0,1} and {3,0}.
    if (start >= size) {
      lines.push_back({size, 0});
      break;
    }
  }
  return lines;
}

// An index inside a line break belongs to the line it ends. An empty table gives -1.
int32_t EditModel::LineOf(const std::vector<EditLine>& lines, int32_t index) {
  for (size_t i = 1; i < lines.size(); ++i)
    if (index < lines[i].start) return static_cast<int32_t>(i - 1);
  return static_cast<int32_t>(lines.size() - 1);
}

}  // namespace platform::ui

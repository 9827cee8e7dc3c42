/*
 * Edits a text position by position against a picture of classes and literals. ClassPiece decides
 * which characters are classes; whatever it does not know is a literal. OnChar fits a typed
 * character to its slot and writes the literals it passes, OnDelete cuts the text back, and
 * RestoreLiterals puts the literals in place again after characters have moved or a new value has
 * come in.
 */
#include "controls/masks/regex/PictureMask.h"

#include <unicode/uchar.h>

namespace {

constexpr char16_t kBackspace = 8;

const char16_t* ClassPiece(char16_t c) {
  switch (c) {
    case u'9': return u"[0-9]";
    case u'?': return u"[[:alnum:]]";
    case u'A': return u"[A-Z0-9]";
    case u'C': return u"[0-9\\ ]";
    case u'L': return u"[A-Z]";
    case u'a': return u"[[:alnum:]]";
    case u'l': return u"[[:alpha:]]";
    default: return nullptr;
  }
}

bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The typed character as the class takes it, or 0 when it does not fit.
char16_t Fit(char16_t slot, char16_t c) {
  const bool letter = u_isalpha(c), digit = bDigit(c);
  // A class added to ClassPiece needs a case here too, or its slot refuses each character typed.
  switch (slot) {
    case u'9': return digit ? c : 0;
    case u'?': return c;
    case u'A': return letter || digit || c == u' ' ? char16_t(u_toupper(c)) : 0;
    case u'C': return digit || c == u' ' ? c : 0;
    case u'L': return letter ? char16_t(u_toupper(c)) : 0;
    case u'a': return letter || digit || c == u' ' ? char16_t(u_tolower(c)) : 0;
    case u'l': return letter ? char16_t(u_tolower(c)) : 0;
    default: return 0;
  }
}

}  // namespace

CPictureMask::CPictureMask(const std::u16string& picture) noexcept : picture_(picture) {
  if (!picture.empty()) input_.RegexCompile(BuildExpression(picture));
  nMaxLength = int32_t(picture.size());
  nId = -1;
}

// A picture of "9-" becomes "([0-9]|_)(-|_)".
std::u16string CPictureMask::BuildExpression(const std::u16string& picture) {
  static const std::u16string kEscaped = u"$*+.?[\\]^{}";
  std::u16string expression;
  for (char16_t c : picture) {
    expression += u'(';
    if (const char16_t* piece = ClassPiece(c)) {
      expression += piece;
    } else {
      if (kEscaped.find(c) != std::u16string::npos) expression += u'\\';
      expression += c;
    }
    expression += u"|_)";
  }
  return expression;
}

bool CPictureMask::bLiteralAt(int32_t position) const noexcept {
  return position >= 0 && size_t(position) < picture_.size() && !ClassPiece(picture_[size_t(position)]);
}

// Appends when the position is not filled yet, so positions must not be skipped; OnChar sees to
// this by limiting the caret to the text length.
void CPictureMask::WriteAt(std::u16string& text, int32_t position, char16_t character) const {
  if (size_t(position) < text.size()) text[size_t(position)] = character;
  else text += character;
}

// Characters are overwritten, not shifted: with "99/99" the text "12345" becomes "12/45". Text
// beyond the picture is cut off, and short text stays short.
std::u16string CPictureMask::RestoreLiterals(const std::u16string& given) const {
  std::u16string text = given.substr(0, picture_.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (bLiteralAt(int32_t(i))) text[i] = picture_[i];
  return text;
}

void CPictureMask::FormatForEdit(const std::u16string& value, std::u16string* out) noexcept {
  *out = RestoreLiterals(value);
}

bool CPictureMask::OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
                          bool* changed) noexcept {
  *changed = false;
  const char16_t c = *character;
  if (c == kBackspace) return false;
  if (c < 0x20) return true;
  const int32_t length = int32_t(picture_.size());
  int32_t caret = std::min(*selStart, int32_t(text->size()));
  if (caret >= length) return false;
  int32_t end = *selEnd;
  while (bLiteralAt(caret)) {
    WriteAt(*text, caret, picture_[size_t(caret)]);
    if (end <= caret) end = caret + 1;
    ++caret;
    // Nothing but literals was left, so the typed character is dropped.
    if (caret >= length) {
      *selStart = *selEnd = int32_t(text->size());
      *changed = true;
      return true;
    }
  }
  const char16_t fitted = Fit(picture_[size_t(caret)], c);
  if (!fitted) return false;
  WriteAt(*text, caret, fitted);
  ++caret;
  // Erasing the rest of the selection moves the characters behind it to other positions, so the
  // literals must be written again.
  if (end > caret && size_t(caret) < text->size()) {
    text->erase(size_t(caret), size_t(std::min<int32_t>(end, int32_t(text->size())) - caret));
    *text = RestoreLiterals(*text);
  }
  // One literal is added at once: with "99-99", '2' typed after "1" gives "12-". Further ones wait
  // for the next character.
  if (bLiteralAt(caret)) WriteAt(*text, caret, picture_[size_t(caret)]), ++caret;
  *selStart = *selEnd = std::min(caret, int32_t(text->size()));
  *changed = true;
  return true;
}

bool CPictureMask::OnDelete(bool backspace, int32_t* selStart, int32_t* selEnd, std::u16string* text) noexcept {
  const int32_t length = int32_t(picture_.size());
  if (*selStart == *selEnd) {
    int32_t caret = *selStart;
    if (backspace) {
      if (caret <= 0) return false;
      --caret;
    }
    // Delete at the end of a full text comes here and takes away the last character.
    if (caret > length - 1) {
      text->resize(size_t(std::max(length - 1, 0)));
      *selStart = *selEnd = std::max(length - 2, 0);
      return true;
    }
    // Everything from the caret on goes, not a single character, since characters moved left could
    // land on positions of another class. With "99-99", Backspace at the end of "12-3" leaves
    // "12-".
    text->resize(std::min(text->size(), size_t(std::max(caret, 0))));
    *selStart = caret;
    *selEnd = caret + 1;
    return true;
  }
  if (*selStart <= 0) {
    text->clear();
    *selStart = *selEnd = 0;
    return true;
  }
  text->resize(std::min(text->size(), size_t(*selStart)));
  *selEnd = *selStart;
  return true;
}

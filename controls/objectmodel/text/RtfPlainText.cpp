#include "controls/objectmodel/text/RtfPlainText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "controls/objectmodel/text/HeapStringExtras.h"

namespace {

// Letters beyond the 32nd are no longer part of the word and are read as text. Digits beyond the
// tenth are consumed but don't change the number.
constexpr size_t kMaxWord = 32, kMaxDigits = 10;

// Groups whose content is not shown.
constexpr std::array<std::u16string_view, 19> kHiddenGroups = {
    u"fonttbl",   u"colortbl",        u"stylesheet", u"info",         u"pict",
    u"object",    u"header",          u"footer",     u"headerl",      u"headerr",
    u"footerl",   u"footerr",         u"listtable",  u"listoverridetable", u"rsidtbl",
    u"generator", u"themedata",       u"latentstyles", u"datastore"};

struct Symbol {
  std::u16string_view word;
  std::u16string_view text;
};
constexpr Symbol kSymbols[] = {
    {u"par", u"\r\n"},      {u"line", u"\r\n"},     {u"tab", u"\t"},        {u"emdash", u"\u2014"},
    {u"endash", u"\u2013"}, {u"bullet", u"\u2022"}, {u"lquote", u"\u2018"}, {u"rquote", u"\u2019"},
    {u"ldblquote", u"\u201C"}, {u"rdblquote", u"\u201D"}, {u"emspace", u"\u2003"}, {u"enspace", u"\u2002"}};

// State that ends with its group. A nested group starts as a copy of its parent, so it inherits
// the hiding, and the closing brace brings the parent's state back.
struct Group {
  bool hidden = false;
  int32_t skipAfterUnicode = 1;  // characters standing in for a \u character
};

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool bLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Meant for one Read: the position runs on and the result is moved out. It holds a view, so the
// source text must outlive it.
class CRtfReader {
 public:
  explicit CRtfReader(std::u16string_view text) : text_(text) {}

  std::u16string Read() {
    while (at_ < text_.size()) {
      const char16_t c = text_[at_++];
      if (c == u'{' || c == u'}') pendingSkip_ = 0;
      if (c == u'{') {
        // Nesting beyond the limit ends the reading; the text gathered so far is still returned.
        if (groups_.size() >= kRtfMaxDepth) break;
        groups_.push_back(Top());
      } else if (c == u'}') {
        if (groups_.size() <= 1) break;  // the end of the document
        groups_.pop_back();
      } else if (c == u'\\') {
        Control();
      } else if (c != u'\r' && c != u'\n') {
        Emit(std::u16string_view(&c, 1));
      }
    }
    // Removes one final line break, so "{\rtf1 Hi\par}" gives "Hi".
    if (out_.ends_with(u"\r\n")) out_.resize(out_.size() - 2);
    return std::move(out_);
  }

 private:
  Group Top() const { return groups_.empty() ? Group{} : groups_.back(); }

  void Emit(std::u16string_view text) {
    if (!groups_.empty() && groups_.back().hidden) return;
    if (pendingSkip_ > 0) {
      --pendingSkip_;  // a stand-in of the last \u character
      return;
    }
    out_ += text;
  }

  void Hide() {
    if (!groups_.empty()) groups_.back().hidden = true;
  }

  void Control() {
    if (at_ >= text_.size()) return;
    const char16_t c = text_[at_];
    if (!bLetter(c)) return ControlSymbol(c);
    const size_t start = at_;
    while (at_ < text_.size() && bLetter(text_[at_]) && at_ - start < kMaxWord) ++at_;
    const std::u16string_view word = text_.substr(start, at_ - start);
    bool hasNumber = false;
    const int32_t number = Number(&hasNumber);
    // One space after a control word ends the word and is not text; a second space is shown.
    if (at_ < text_.size() && text_[at_] == u' ') ++at_;
    Word(word, hasNumber ? number : 0, hasNumber);
  }

  int32_t Number(bool* has) {
    const bool negative = at_ < text_.size() && text_[at_] == u'-';
    const size_t start = at_ + (negative ? 1 : 0);
    size_t end = start;
    int64_t value = 0;
    for (; end < text_.size() && bDigit(text_[end]); ++end)
      if (end - start < kMaxDigits) value = value * 10 + (text_[end] - u'0');
    // Without digits the position is not moved, so a lone "-" after a word is shown as text.
    if (end == start) return 0;
    at_ = end;
    *has = true;
    value = negative ? -value : value;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  }

  // Symbols not listed here vanish without output. "\*" marks an optional destination, and its
  // group is hidden whether or not the word after it is known.
  void ControlSymbol(char16_t c) {
    ++at_;
    if (c == u'\\' || c == u'{' || c == u'}') Emit(std::u16string_view(&text_[at_ - 1], 1));
    else if (c == u'~') Emit(u"\u00A0");
    else if (c == u'_') Emit(u"\u2011");
    else if (c == u'*') Hide();
    else if (c == u'\r' || c == u'\n') Emit(u"\r\n");
    else if (c == u'\'') Byte();
  }

  // \'hh: a character of the document's 8-bit code page, read as Latin-1.
  void Byte() {
    if (at_ + 2 > text_.size()) return;
    const int high = HexDigit(text_[at_]), low = HexDigit(text_[at_ + 1]);
    // With bad digits the position stays behind the apostrophe, and the characters that follow are
    // read as ordinary text.
    if (high < 0 || low < 0) return;
    at_ += 2;
    const char16_t c = char16_t(high * 16 + low);
    Emit(std::u16string_view(&c, 1));
  }

  void Word(std::u16string_view word, int32_t number, bool hasNumber) {
    if (word == u"u" && hasNumber) {
      // RTF writes the number as a signed 16-bit value, so -3913 stands for 61623.
      const char16_t c = char16_t(number < 0 ? number + 65536 : number);
      pendingSkip_ = 0;
      Emit(std::u16string_view(&c, 1));
      pendingSkip_ = groups_.empty() ? 1 : groups_.back().skipAfterUnicode;
      return;
    }
    pendingSkip_ = 0;
    if (word == u"uc") {
      if (!groups_.empty()) groups_.back().skipAfterUnicode = std::clamp(number, 0, 8);
      return;
    }
    // Hides the rest of the current group and the groups opened inside it. Words found neither
    // here nor among the symbols, such as formatting, produce nothing.
    if (std::find(kHiddenGroups.begin(), kHiddenGroups.end(), word) != kHiddenGroups.end()) return Hide();
    for (const auto& symbol : kSymbols)
      if (symbol.word == word) return Emit(symbol.text);
  }

  std::u16string_view text_;
  size_t at_ = 0;
  std::vector<Group> groups_;
  int32_t pendingSkip_ = 0;
  std::u16string out_;
};

}  // namespace

std::u16string PlainTextFromRtf(std::u16string_view text) {
  // The RTF check needs terminated text, which a view does not promise.
  const std::u16string copy(text);
  if (!bIsRtf(copy.c_str())) return copy;
  return CRtfReader(text).Read();
}

// The masks' matches, the longest at their position, against RE2's in its
// longest-match mode on random texts: every row's input and final
// expressions, as the masks compile them (code page 1252 bytes, classes
// widened), on texts drawn from the characters the row's expressions name.
#ifdef KP_HAVE_RE2
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <random>
#include <string>

#include "controls/masks/regex/PredefinedMasks.h"
#include "controls/masks/regex/RegexEngine.h"

namespace {

// Characters of the texts: those the expressions use, a few letters and
// code page 1252 letters above 127. No backslash: inside brackets it is a
// character for the masks' expressions and an escape for RE2's.
const std::string kAlphabet = std::string("0123456789abcfxAFXZ .-@:;_'!") + "\xC9\xE9\xE7";

// Escapes mean the same to both outside brackets only.
bool bBackslashInBracket(const std::string& expression) {
  bool inside = false;
  for (size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    if (!inside && c == '\\') ++i;
    else if (!inside && c == '[') inside = true, i += (i + 1 < expression.size() && expression[i + 1] == ']');
    else if (inside && c == '[' && i + 1 < expression.size() && expression[i + 1] == ':') i = expression.find(":]", i) + 1;
    else if (inside && c == ']') inside = false;
    else if (inside && c == '\\') return true;
  }
  return false;
}

std::string RandomText(std::mt19937& random, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += kAlphabet[random() % kAlphabet.size()];
  return text;
}

TEST(RegexCrossCheck, TheMasksLongestMatchesAreRe2sOnRandomTexts) {
  std::mt19937 random(83);
  int32_t compared = 0, expressions = 0;
  for (int32_t id = 1; id <= 77; ++id) {
    const PredefinedMaskRow* row = pFindPredefinedRow(id);
    if (!row) continue;
    for (const std::u16string* expression : {&row->input, &row->final}) {
      if (expression->empty()) continue;
      const std::string bytes = WidenCharacterClasses(NarrowText(*expression, 1252));
      RE2::Options options;
      options.set_longest_match(true);
      options.set_encoding(RE2::Options::EncodingLatin1);
      options.set_log_errors(false);
      options.set_max_mem(64 << 20);
      RE2 peer(bytes, options);
      if (!peer.ok() || bBackslashInBracket(bytes)) continue;
      ++expressions;
      CRegex mask;
      ASSERT_TRUE(mask.RegexCompile(*expression)) << id;
      for (int n = 0; n < 300; ++n) {
        const std::string text = RandomText(random, random() % 24);
        re2::StringPiece match;
        const bool found = peer.Match(text, 0, text.size(), RE2::ANCHOR_START, &match, 1);
        const int32_t length = mask.nMatchAt8(text, 0);
        EXPECT_EQ(length, found ? int32_t(match.size()) : -1) << "row " << id << " text " << text;
        ++compared;
      }
    }
  }
  // Left out: the expressions with a backslash inside a bracket (rows 16,
  // 17, 44, 60, 62 and 64).
  EXPECT_EQ(expressions, 99);
  EXPECT_EQ(compared, expressions * 300);
}

}  // namespace
#endif

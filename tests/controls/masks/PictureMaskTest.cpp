/*
 * Checks picture masks, where each picture character rules one position of the text and the other
 * characters are literals that the mask writes itself. Keys go through OnChar and deletions
 * through OnDelete; both may rewrite the text and selection passed to them, and their return value
 * tells whether the key was taken. The last test covers the expression built from a picture and
 * the fixed answers of the mask.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/masks/regex/PictureMask.h"

namespace {

// Plays the part of the edit field with the caret always at the end. If the mask reports a change,
// it has already edited the text; otherwise a taken key is appended here in its converted form,
// and a refused one is dropped.
std::u16string Typed(CPictureMask& mask, const std::u16string& keys) {
  std::u16string text;
  for (char16_t key : keys) {
    int32_t start = int32_t(text.size()), end = start;
    bool changed = false;
    char16_t typed = key;
    if (mask.OnChar(&typed, &start, &end, &text, &changed) && !changed) text += typed;
  }
  return text;
}

TEST(PictureMask, LiteralsFollowByThemselvesAndClassesConvert) {
  // A literal is added as soon as the position before it is filled, so "12" gives "12/". A leading
  // literal comes with the first key: "(999)" and "1" give "(1".
  struct Row {
    const char16_t* picture;
    const char16_t* keys;
    const char16_t* text;
  } rows[] = {
      {u"99/99/9999", u"12", u"12/"},
      {u"99/99/9999", u"1234", u"12/34/"},
      {u"99/99/9999", u"12345678", u"12/34/5678"},
      {u"99/99/9999", u"123456789", u"12/34/5678"},  // past the picture: refused
      {u"LL-999", u"a", u"A"},
      {u"LL-999", u"1", u""},
      {u"LL-999", u"ab12", u"AB-12"},
      {u"aaa", u"ABC", u"abc"},
      {u"lll", u"a1b", u"ab"},
      {u"AAA", u"a b", u"A B"},
      {u"CC", u"1 ", u"1 "},
      {u"CC", u"a", u""},
      {u"??", u"#!", u"#!"},
      {u"(999)", u"1", u"(1"},
  };
  for (const Row& row : rows) {
    CPictureMask mask(row.picture);
    EXPECT_EQ(Typed(mask, row.keys), row.text) << int(row.keys[0]);
  }
}

TEST(PictureMask, TypingScriptsWithSelections) {
  struct Script {
    const char16_t* text;
    int32_t selStart, selEnd;
    char16_t key;
    // Typing overwrites. At caret 1 the 9 replaces the 2, and the caret skips the slash to 3.
    const char16_t* expected;
    int32_t caret;
    bool taken;
  } scripts[] = {
      {u"12/34/5678", 0, 0, u'9', u"92/34/5678", 1, true},
      {u"12/34/5678", 1, 1, u'9', u"19/34/5678", 3, true},   // the next literal is passed
      {u"12/34/5678", 2, 2, u'9', u"12/94/5678", 4, true},   // a literal under the caret first
      {u"12/34/5678", 0, 10, u'9', u"9", 1, true},            // the rest of the selection goes
      {u"12/34/5678", 10, 10, u'9', u"12/34/5678", 10, false},
      {u"12/34/5678", 3, 3, u'x', u"12/34/5678", 3, false},
      {u"12/34/5678", 3, 3, 8, u"12/34/5678", 3, false},     // backspace goes to deleting
  };
  for (const Script& s : scripts) {
    CPictureMask mask(u"99/99/9999");
    std::u16string text = s.text;
    int32_t start = s.selStart, end = s.selEnd;
    char16_t key = s.key;
    bool changed = false;
    EXPECT_EQ(mask.OnChar(&key, &start, &end, &text, &changed), s.taken) << s.selStart << " " << int(s.key);
    EXPECT_EQ(text, s.expected) << s.selStart << " " << int(s.key);
    if (s.taken) {
      EXPECT_EQ(start, s.caret) << s.selStart;
    }
  }
}

TEST(PictureMask, DeletingCutsTheText) {
  // Deleting inside the text also drops what follows: Delete at 4 in "12/34/5678" leaves "12/3".
  struct Row {
    int32_t selStart, selEnd;
    bool backspace, taken;
    const char16_t* expected;
    int32_t caret, end;
  } rows[] = {
      {4, 4, false, true, u"12/3", 4, 5},
      {4, 4, true, true, u"12/", 3, 4},
      {0, 0, true, false, u"12/34/5678", 0, 0},
      {10, 10, false, true, u"12/34/567", 8, 8},
      {0, 10, true, true, u"", 0, 0},
      {3, 6, true, true, u"12/", 3, 3},
  };
  for (const Row& row : rows) {
    CPictureMask mask(u"99/99/9999");
    std::u16string text = u"12/34/5678";
    int32_t start = row.selStart, end = row.selEnd;
    EXPECT_EQ(mask.OnDelete(row.backspace, &start, &end, &text), row.taken) << row.selStart;
    EXPECT_EQ(text, row.expected) << row.selStart;
    // A refused deletion must leave the text alone; its selection is not compared.
    if (!row.taken) continue;
    EXPECT_EQ(start, row.caret) << row.selStart;
    EXPECT_EQ(end, row.end) << row.selStart;
  }
}

TEST(PictureMask, ItsExpressionAdmitsThePlaceholderAndItsLiteralsAreRestored) {
  // Each position also admits "_", and the literal point is escaped so that it matches nothing but
  // itself.
  EXPECT_EQ(CPictureMask::BuildExpression(u"9.L"), u"([0-9]|_)(\\.|_)([A-Z]|_)");
  CPictureMask mask(u"99/99");
  std::u16string out;
  // The "x" stands where the slash belongs and gives way to it; characters beyond the picture are
  // cut.
  mask.FormatForEdit(u"12x34567", &out);
  EXPECT_EQ(out, u"12/34");
  EXPECT_EQ(mask.GetMaxLength(), 5);
  EXPECT_EQ(mask.GetPredefinedId(), -1);
  EXPECT_TRUE(mask.HandlesAllKeys());
  EXPECT_TRUE(mask.IsValidText(u"anything"));
  EXPECT_TRUE(CPictureMask(u"").IsInactive());
  EXPECT_FALSE(mask.IsInactive());
}

}  // namespace

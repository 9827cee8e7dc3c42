/*
 * Plays single key presses against the predefined regex masks and checks what OnChar makes of
 * them: the key is refused, let through, or answered with a rewritten text that already holds it
 * plus a separator, check digit or completion. The text, selection and key go in and come back
 * through the same pointers, and the changed flag tells which case applies. The Luhn digit and
 * phone template functions are then tested directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/masks/regex/RegexMask.h"
#include "controls/masks/regex/TemplateFormats.h"

namespace {

// {mask, text, selection, key} -> {text, caret, selection end, result}.
struct Script {
  int32_t id;
  const char16_t* text;
  int32_t selStart, selEnd;
  char16_t key;
  // Null with a true result means that the key passes and the caller still has to insert it; null
  // with a false result means that it is refused. A rewritten text already contains the key, so
  // inserting it again would double it.
  const char16_t* expected;  // null: the text is not rewritten
  int32_t caret, end;
  bool taken;
};

// The digit added for ids 24, 25 and 35 is the Luhn digit, 2 for 12345678. For id 44 the nine
// digits 226611156, weighted 10 down to 2, sum to 170, and 6 makes that 176, a multiple of 11. For
// id 60 the twelve digits weighted 1 and 3 in turn sum to 100, so the digit is 0.
TEST(KeyHelpers, TypingScripts) {
  const Script scripts[] = {
      {22, u"12", 2, 2, u'7', u"127.0.0.1", 3, 9, true},
      {22, u"19", 2, 2, u'2', u"192.168.", 3, 8, true},
      {22, u"1.", 2, 2, u'.', nullptr, 0, 0, false},
      {22, u"1", 1, 1, u'.', nullptr, 0, 0, true},
      {22, u"1", 1, 1, u'a', nullptr, 0, 0, true},
      {24, u"7328293", 7, 7, u'2', u"732829320", 8, 9, true},
      {24, u"1234567", 7, 7, u'8', u"123456782", 8, 9, true},
      {24, u"123456", 6, 6, u'7', nullptr, 0, 0, true},   // one short of the check digit's place
      {24, u"12345678", 8, 8, u'9', nullptr, 0, 0, true},  // one past it
      {35, u"1234567", 7, 7, u'8', u"123456782", 8, 9, true},
      {25, u"1234567", 7, 7, u'8', u"123456782", 8, 9, true},
      {25, u"123456789012", 12, 12, u'3', u"12345678901237", 13, 14, true},
      {44, u"2-266-1115", 10, 10, u'6', u"2-266-11156-6", 13, 13, true},
      {44, u"2-266-11156", 11, 11, u'1', nullptr, 0, 0, false},
      {44, u"2-266-11156", 11, 11, u'-', nullptr, 0, 0, true},
      {44, u"12345", 5, 5, u'6', nullptr, 0, 0, false},
      {44, u"1234", 4, 4, u'5', u"12345-", 6, 6, true},
      {44, u"1-2345678", 9, 9, u'1', nullptr, 0, 0, false},
      {44, u"1-234567", 8, 8, u'8', u"1-2345678-", 10, 10, true},
      {44, u"1-2-3-4", 7, 7, u'a', nullptr, 0, 0, true},  // not helped: passes
      {44, u"1-2-3-4", 7, 7, u'-', nullptr, 0, 0, false},
      {60, u"97", 2, 2, u'8', u"978-", 4, 4, true},
      {60, u"978", 3, 3, u'1', nullptr, 0, 0, false},
      {60, u"978-2-266-1115", 14, 14, u'6', u"978-2-266-11156-0", 17, 17, true},
      {60, u"978-2-266-11156-0", 17, 17, u'-', nullptr, 0, 0, false},
      {21, u"0", 1, 1, u'1', u"01.", 3, 3, true},
      {21, u"0", 0, 0, u'1', nullptr, 0, 0, true},  // the caret is not at the end
      {21, u"0123456789012", 13, 13, u'3', nullptr, 0, 0, true},
      {30, u"FR7", 3, 3, u'6', u"FR76 ", 5, 5, true},
      {30, u"fr7", 3, 3, u'a', u"FR7A ", 5, 5, true},
      {30, u"FR", 2, 2, u' ', nullptr, 0, 0, false},
      {30, u"FR76", 4, 4, u' ', nullptr, 0, 0, true},
      {61, u"1234", 4, 4, u'5', u"12345 ", 6, 6, true},
      {61, u"12345 1234", 10, 10, u'5', u"12345 12345 ", 12, 12, true},
      {61, u"123", 3, 3, u'4', nullptr, 0, 0, true},
      {76, u"047", 3, 3, u'5', u"0475 ", 5, 5, true},
      {76, u"02", 2, 2, u'1', nullptr, 0, 0, true},
      {76, u"0", 1, 1, u'2', u"02 ", 3, 3, true},
      {75, u"012 345 67 89", 13, 13, u'1', nullptr, 0, 0, false},  // longer than the template
      {75, u"01", 1, 1, u'2', nullptr, 0, 0, true},                // the caret is not at the end
      {77, u"55", 2, 2, u'5', u"555 ", 4, 4, true},
  };
  for (const Script& s : scripts) {
    auto mask = CRegexMask::CreatePredefinedMask(s.id);
    std::u16string text = s.text;
    int32_t start = s.selStart, end = s.selEnd;
    char16_t key = s.key;
    // Starts as true, so a call that leaves the flag unset fails in the rows without a rewrite.
    bool changed = true;
    EXPECT_EQ(mask->OnChar(&key, &start, &end, &text, &changed), s.taken) << s.id << " " << int(s.key);
    EXPECT_EQ(changed, s.expected != nullptr) << s.id;
    EXPECT_EQ(text, s.expected ? s.expected : s.text) << s.id;
    if (s.expected) {
      EXPECT_EQ(start, s.caret) << s.id;
      EXPECT_EQ(end, s.end) << s.id;
    }
  }
}

TEST(KeyHelpers, AMappedCharacterGoesOnChanged) {
  auto mask = CRegexMask::CreatePredefinedMask(18);
  char16_t key = u'\u00E9';
  std::u16string text;
  int32_t start = 0, end = 0;
  bool changed = false;
  EXPECT_TRUE(mask->OnChar(&key, &start, &end, &text, &changed));
  // The capital comes back through the key pointer while the text stays as it was, so a caller has
  // to insert this value and not the one typed.
  EXPECT_EQ(key, u'\u00C9');
  EXPECT_FALSE(changed);
}

TEST(TemplateFormats, CheckDigitsAndTemplateMatches) {
  // From the right, every second digit is doubled, starting with the last, and 9 is taken off
  // results above 9. For 12345678 the sum is 38, and 2 fills it up to 40.
  EXPECT_EQ(LuhnCheckDigit(u"73282932"), u'0');
  EXPECT_EQ(LuhnCheckDigit(u"12345678"), u'2');
  EXPECT_EQ(LuhnCheckDigit(u"7992739871"), u'3');
  EXPECT_EQ(LuhnCheckDigit(u""), u'0');
  char16_t separator = u'x';
  const std::u16string pattern = u"0C CCC";
  EXPECT_EQ(MatchPhoneTemplate(pattern, u"", &separator), PhoneMatch::kNoHelp);
  EXPECT_EQ(MatchPhoneTemplate(pattern, u"02", &separator), PhoneMatch::kFits);
  // The separator is the template character due next: a space after 02, and 0 after a single 0,
  // where a digit follows.
  EXPECT_EQ(separator, u' ');
  EXPECT_EQ(MatchPhoneTemplate(pattern, u"0", &separator), PhoneMatch::kFits);
  EXPECT_EQ(separator, 0);
  EXPECT_EQ(MatchPhoneTemplate(pattern, u"12", &separator), PhoneMatch::kMismatch);
  EXPECT_EQ(MatchPhoneTemplate(pattern, u"02 12", &separator), PhoneMatch::kFits);
  EXPECT_EQ(MatchPhoneTemplate(pattern, u"02 123", &separator), PhoneMatch::kComplete);
  EXPECT_EQ(MatchPhoneTemplate(pattern, u"02 1234", &separator), PhoneMatch::kTooLong);
  EXPECT_EQ(MatchPhoneTemplate(pattern, u"021", &separator), PhoneMatch::kMismatch) << "a digit on a separator";
}

}  // namespace

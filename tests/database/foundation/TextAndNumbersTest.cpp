// The engine's folding, case mapping, hashes, bounded copies, checksum and
// prime test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "database/foundation/Checksum.h"
#include "database/foundation/TextFolding.h"

namespace {

// Besides returning the mapped text, it checks for each case that the returned length is the one
// up to the terminator. The size may be set below the real 64 characters to see the text cut.
std::u16string Map(uint32_t flags, const char16_t* text, int32_t size = 64) {
  char16_t out[64] = {};
  const int32_t n = nMapString(flags, out, size, text);
  EXPECT_EQ(std::u16string(out).size(), size_t(n));
  return out;
}

TEST(TextFolding, FoldsCaseAndAccentsAsAsked) {
  const struct {
    uint32_t flags;
    const char16_t* text;
    const char16_t* folded;
  } cases[] = {
      {kMapFoldAll, u"Été déjà", u"ETE DEJA"},
      {kMapIgnoreCase, u"Été", u"ÉTÉ"},
      {kMapIgnoreNonSpacing, u"Été", u"Ete"},
      {0, u"Été", u"Été"},
      {kMapFoldAll, u"straße", u"STRASSE"},  // ICU's full upper-casing
      {kMapFoldAll, u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(Map(c.flags, c.text), c.folded) << int(c.flags);
  // The size counts the terminator, so 4 leaves room for three characters.
  EXPECT_EQ(Map(kMapFoldAll, u"abcdef", 4), u"ABC") << "cut to the buffer";
  EXPECT_EQ(nMapCharLocale(u'é', kFoldingLocale, kMapFoldAll), u'E');
  EXPECT_EQ(nMapCharLocale(u'é', kFoldingLocale, kMapIgnoreCase), u'É');
}

TEST(TextFolding, FoldsUtf8TextsAsAsked) {
  const struct {
    uint32_t flags;
    const char* text;
    const char* folded;
  } cases[] = {
      {kMapFoldAll, "\xC3\x89t\xC3\xA9 d\xC3\xA9j\xC3\xA0", "ETE DEJA"},
      {kMapIgnoreCase, "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
      {kMapIgnoreNonSpacing, "\xC3\x89t\xC3\xA9", "Ete"},
      {0, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {kMapFoldAll, "", ""},
  };
  for (const auto& c : cases) {
    // The old content must be replaced, not added to; the empty text shows this best, since
    // "stale" would otherwise remain.
    std::string out = "stale";
    FoldUtf8(&out, c.text, c.flags);
    EXPECT_EQ(out, c.folded) << int(c.flags) << " " << c.text;
  }
}

TEST(TextFolding, HashesAndComparesFoldedNames) {
  EXPECT_EQ(nHashNameNoCase(u"Client"), nHashNameNoCase(u"CLIÉNT")) << "same folded form";
  uint32_t djb = 5381;
  // The hash is built by hand over the folded letters: 5381 * 33 + 65 = 177638, then 177638 * 33 +
  // 66 = 5862120. The name "ab" must give the value of "AB".
  for (char16_t c : std::u16string(u"AB")) djb = djb * 33 + c;
  EXPECT_EQ(nHashNameNoCase(u"ab"), djb);
  // This hash is the plain sum of the folded characters, 65 + 66 = 131, so the order of the
  // letters does not count.
  EXPECT_EQ(HashFoldedName(u"ab"), uint32_t(u'A' + u'B'));
  // For a single letter the hash is its upper-case code. The accent stays, unlike in
  // nHashNameNoCase, where it is folded away.
  EXPECT_EQ(nHashTextNoCase(u"é"), uint32_t(u'É')) << "case only";
  EXPECT_EQ(CompareFoldedName(u"Numéro", u"NUMERO"), 0);
  // By raw codes "a" (97) would come after "B" (66); once folded, A comes before B.
  EXPECT_LT(CompareFoldedName(u"a", u"B"), 0);
  EXPECT_GT(CompareFoldedName(u"c", u"B"), 0);
}

TEST(TextFolding, MapsEightBitTextThroughItsCodePage) {
  // The last two bytes do not follow the usual distance of 0x20 between cases: 0xff goes to 0x9f
  // and 0x9c to 0x8c, so simple arithmetic on the byte would give wrong letters.
  char text[] = "abc\xe9\xff\x9c";  // é, ÿ, œ in code page 1252
  UpperCase8(text);
  EXPECT_STREQ(text, "ABC\xc9\x9f\x8c");  // É, Ÿ, Œ
  LowerCase8(text);
  EXPECT_STREQ(text, "abc\xe9\xff\x9c");
  char micro[] = "\xb5";  // µ upper-cases to Greek capital mu, not in the code page: kept
  UpperCase8(micro);
  EXPECT_STREQ(micro, "\xb5");
}

TEST(TextFolding, CopiesTrimsAndAppends) {
  char16_t buffer[4];
  // A length of -1 copies up to the terminator, and the result counts the characters without it: 3
  // in a buffer of 4.
  EXPECT_EQ(nWideCopy(buffer, 4, u"abcdef", -1), 3);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_EQ(nWideCopy(buffer, 4, u"abcdef", 2), 2);
  EXPECT_EQ(std::u16string(buffer), u"ab");
  // A buffer of one character has room for the terminator alone, which must still be written.
  EXPECT_EQ(nWideCopy(buffer, 1, u"abc", -1), 0);
  EXPECT_EQ(buffer[0], 0);
  char16_t trimmed[] = u"name \t\r\n";
  TrimRightSpaces(trimmed);
  EXPECT_EQ(std::u16string(trimmed), u"name");
  char16_t* text = nullptr;
  // Starts from null, so the first call has to make the string; the pointer's address is passed
  // because the call sets it.
  HStrAppendChar(&text, u'x');
  HStrAppendChar(&text, u'y');
  EXPECT_EQ(std::u16string(text), u"xy");
  HStrFree(&text);
}

TEST(Checksum, SumsWordsThenTheRemainingBytes) {
  const uint8_t bytes[] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5, 6, 7};
  const struct {
    uint32_t length;
    // Four bytes form a little-endian word: 1 after the first. Adding 0xFFFFFFFF wraps the sum to
    // 0 at length 8. The bytes left over are added singly, 5 and then 5 + 6 + 7 = 18.
    uint32_t sum;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}, {8, 0}, {9, 5}, {11, 18}};
  for (const auto& c : cases) EXPECT_EQ(nChecksum32(bytes, c.length), c.sum) << c.length;
}

TEST(Checksum, TellsPrimes) {
  for (uint32_t n : {2u, 3u, 5u, 17u, 53u, 97u, 1543u, 3079u, 786433u}) EXPECT_TRUE(bIsPrime(n)) << n;
  // 9, 25 and 49 are squares of primes and catch a search for divisors that stops just short of
  // the root; 3077 is 17 * 181. 0 and 1 are not primes.
  for (uint32_t n : {0u, 1u, 4u, 9u, 15u, 25u, 49u, 3077u, 786431u * 3u}) EXPECT_FALSE(bIsPrime(n)) << n;
}

}  // namespace

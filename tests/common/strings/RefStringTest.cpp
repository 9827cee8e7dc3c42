/*
 * Checks how CRefString shares, copies, grows and frees its blocks, and what its assigning,
 * appending, comparing, cutting and converting calls give at their edges. The RefStringTest
 * fixture binds a CCountingAllocator in front of the allocator bound before, which carries out
 * each request and counts it, so tests can assert how much memory work a call caused. Strings are
 * local to the test bodies and therefore released before TearDown unbinds the counter. In the
 * assigning and appending calls 0 means success and 108 a refused length.
 */
#include <gtest/gtest.h>

#include <string>

#include <thread>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/strings/StringAllocator.h"

namespace {

// Counts the blocks that pass through the bound allocator, and which pair of
// operations its level makes the string code call.
class CCountingAllocator final : public IStringAllocator {
 public:
  // The inner allocator is borrowed, not owned, and must outlive this object.
  explicit CCountingAllocator(IStringAllocator* inner, int32_t level = 2) : m_inner(inner), m_level(level) {}
  int32_t nLevel() noexcept override { return m_level; }
  int32_t nAllocate(char** pp, uint32_t n) noexcept override {
    // Counted here and again in Allocate, so nAllocs covers both entry points while nPlainCalls
    // shows how many requests came without flags. The request goes on as an extended one with
    // flags 0.
    ++nPlainCalls;
    return Allocate(pp, n, 0);
  }
  int32_t nReallocate(char** pp, uint32_t n) noexcept override {
    ++nPlainCalls;
    return Reallocate(pp, n, 0);
  }
  // Nothing is locked here. The test with three threads can rely on the plain counter because a
  // single thread gets to free the block.
  void Free(char* p) noexcept override {
    ++nFrees;
    m_inner->Free(p);
  }
  int32_t nAllocateEx(char** pp, uint32_t n, uint32_t f) noexcept override { return Allocate(pp, n, f); }
  int32_t nReallocateEx(char** pp, uint32_t n, uint32_t f) noexcept override { return Reallocate(pp, n, f); }
  int nAllocs = 0;
  int nReallocs = 0;
  int nFrees = 0;
  int nPlainCalls = 0;  // operations 1 and 2

 private:
  int32_t Allocate(char** pp, uint32_t n, uint32_t f) {
    ++nAllocs;
    return m_inner->nAllocateEx(pp, n, f);
  }
  int32_t Reallocate(char** pp, uint32_t n, uint32_t f) {
    ++nReallocs;
    return m_inner->nReallocateEx(pp, n, f);
  }
  IStringAllocator* m_inner;
  int32_t m_level;
};

class RefStringTest : public ::testing::Test {
 protected:
  void SetUp() override { BindStringAllocator(&counting); }
  // The counter is a member of the fixture and dies with it, so the binding has to be undone
  // first.
  void TearDown() override { BindStringAllocator(nullptr); }
  // This initializer runs while the fixture is constructed, before SetUp binds the counter. The
  // inner allocator is therefore the previous one; read after binding, it would be the counter
  // itself and each call would recurse.
  CCountingAllocator counting{pBoundStringAllocator()};
};

TEST_F(RefStringTest, EmptyAssignmentsLeaveANullHandle) {
  CRefString s;
  // Gives the handle a text first, so that the empty assignment has something to release.
  ASSERT_EQ(s.nAssignWideZ(u"abc"), 0);
  EXPECT_EQ(s.nAssignWide(u"abc", 0), 0);
  EXPECT_TRUE(s.bIsNull());
  // A null pointer counts as empty text, even with a length of 5.
  EXPECT_EQ(s.nAssignWide(nullptr, 5), 0);
  EXPECT_EQ(s.nAssignWide(u"", -1), 0);
  EXPECT_TRUE(s.bIsNull());
  // A null handle still gives a readable, terminated empty text in both widths.
  EXPECT_EQ(s.pszGet()[0], 0);
  EXPECT_STREQ(s.pszGetA(), "");
  // nAssignBytes doesn't measure its text: -1, which nAssignAnsi accepts as "up to the
  // terminator", is refused as a length.
  EXPECT_EQ(s.nAssignBytes("x", -1), 108);
}

TEST_F(RefStringTest, TooLongIsRefusedWithoutTouchingTheHandle) {
  CRefString s;
  s.nAssignAnsi("keep", -1);
  EXPECT_EQ(s.nAssignBytes("x", 0x7fffff00), 108);
  EXPECT_STREQ(s.pszGetA(), "keep");
  EXPECT_EQ(s.nAllocWide(0x7fffff00, nullptr, 0), 108);
  EXPECT_EQ(s.nUnshare(0x7fffff00), 108);
  // The limit applies to the sum: 0x7ffffefc plus the 4 bytes of "keep" is 0x7fffff00, the length
  // refused above. The check has to come before any copying, since the source is far shorter than
  // the count claims.
  EXPECT_EQ(s.nAppendBytes("x", 0x7ffffefc), 108);
  EXPECT_STREQ(s.pszGetA(), "keep");
}

TEST_F(RefStringTest, SharingAndCopyOnWrite) {
  CRefString a;
  a.nAssignWideZ(u"base");
  CRefString b(a);
  EXPECT_EQ(a.pText(), b.pText());
  EXPECT_EQ(a.nRefCount(), 2);
  // Appending to a shared block moves b to a block of its own and gives up its reference, which is
  // why both counts are 1 afterwards.
  ASSERT_EQ(b.nAppendWideZ(u"+more"), 0);
  EXPECT_EQ(std::u16string(a.pszGet()), u"base");
  EXPECT_EQ(std::u16string(b.pszGet()), u"base+more");
  EXPECT_EQ(a.nRefCount(), 1);
  EXPECT_EQ(b.nRefCount(), 1);
  CRefString c;
  c = a;
  // Cutting is a write too, so c needs its own copy before it gets shorter.
  ASSERT_EQ(c.nTruncateWide(2), 0);
  EXPECT_EQ(std::u16string(a.pszGet()), u"base");
  EXPECT_EQ(std::u16string(c.pszGet()), u"ba");
}

TEST_F(RefStringTest, AppendingFromItsOwnTextAndClearingTheMarker) {
  CRefString s;
  s.nAssignAnsi("abc", -1);
  s.SetFlags(kRefStringEndsWithMarker);
  // The source is the string's own text, which growing may move, so its bytes must be copied
  // before the old block is given up. Each round doubles the length: 3 bytes become 3 * 64 = 192
  // after six.
  for (int i = 0; i < 6; ++i) ASSERT_EQ(s.nAppendAnsi(s.pszGetA(), int32_t(s.nByteLength())), 0);
  EXPECT_EQ(s.nByteLength(), 3u * 64);
  EXPECT_EQ(s.nFlags() & kRefStringEndsWithMarker, 0u);
  EXPECT_EQ(s.pszGetA()[s.nByteLength()], 0);
}

TEST_F(RefStringTest, AppendsWithinTheCapacityCallNoAllocator) {
  CRefString s;
  ASSERT_EQ(s.nReserveBytes(64), 0);
  ASSERT_EQ(s.nAppendAnsi("abc", 3), 0);
  s.SetFlags(kRefStringEndsWithMarker);
  // "abc" plus its own last two bytes gives "abcbc"; the next line appends those 5 bytes again,
  // for 10 in all, well within the 64 reserved.
  ASSERT_EQ(s.nAppendAnsi(s.pszGetA() + 1, 2), 0);  // from its own text, in place
  ASSERT_EQ(s.nAppendBytes(s.pszGetA(), 5), 0);
  EXPECT_STREQ(s.pszGetA(), "abcbcabcbc");
  EXPECT_EQ(s.nFlags() & kRefStringEndsWithMarker, 0u);
  // The one allocation is the reservation; none of the three appends adds another.
  EXPECT_EQ(counting.nAllocs, 1);
  EXPECT_EQ(counting.nReallocs, 0);

  CRefString shared(s);  // room left, but a shared block is never written
  ASSERT_EQ(shared.nAppendAnsi("!", 1), 0);
  EXPECT_STREQ(s.pszGetA(), "abcbcabcbc");
  EXPECT_STREQ(shared.pszGetA(), "abcbcabcbc!");
  EXPECT_NE(s.pText(), shared.pText());
}

// Every length class of the short in-place copy, from the string's own
// text (overlapping both ways) and from another text.
TEST_F(RefStringTest, AssignmentsWithinTheCapacityReuseTheBlock) {
  const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int32_t n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32}) {
    SCOPED_TRACE(n);
    CRefString s;
    // 40 bytes hold the longest text used below, the 36 bytes of the source, so the block never
    // has to grow in this loop.
    ASSERT_EQ(s.nReserveBytes(40), 0);
    ASSERT_EQ(s.nAssignBytes(source.data(), 36), 0);
    s.SetFlags(kRefStringEndsWithMarker);
    const char* block = s.pText();
    // Source and destination are 3 bytes apart, so they overlap as soon as n is more than 3. The
    // largest case reads bytes 3 to 34, still inside the 36.
    ASSERT_EQ(s.nAssignBytes(s.pText() + 3, n), 0);  // forwards within the block
    EXPECT_EQ(std::string(s.pszGetA(), s.nByteLength()), source.substr(3, size_t(n)));
    EXPECT_EQ(s.pszGetA()[n], 0);
    // Two zero bytes are needed because the block may be read as wide text, whose terminator is
    // two bytes. Older characters stood here, so the zeros must come from this assignment.
    EXPECT_EQ(s.pszGetA()[n + 1], 0);
    EXPECT_EQ(s.nFlags() & kRefStringEndsWithMarker, 0u);
    ASSERT_EQ(s.nAssignBytes(source.data() + 1, n + 2), 0);
    // Source and destination are the same address here, and just the length and the terminator
    // change.
    ASSERT_EQ(s.nAssignBytes(s.pText(), n), 0);  // its own prefix
    EXPECT_EQ(std::string(s.pszGetA(), s.nByteLength()), source.substr(1, size_t(n)));
    ASSERT_EQ(s.nAssignWide(u"wxyz", 2), 0);
    EXPECT_EQ(std::u16string(s.pszGet(), s.nWideLength()), u"wx");
    EXPECT_EQ(s.pText(), block);
  }
  // One reservation for each of the 13 lengths, and nothing else.
  EXPECT_EQ(counting.nAllocs, 13);
  EXPECT_EQ(counting.nReallocs, 0);

  CRefString s;
  ASSERT_EQ(s.nAssignBytes("abcdef", 6), 0);
  CRefString shared(s);  // room enough, but a shared block is never written
  ASSERT_EQ(shared.nAssignBytes("xy", 2), 0);
  EXPECT_STREQ(s.pszGetA(), "abcdef");
  EXPECT_STREQ(shared.pszGetA(), "xy");
  EXPECT_EQ(s.nRefCount(), 1);
  ASSERT_EQ(s.nAssignBytes("longer than the block's room", 28), 0);  // a fresh block
  EXPECT_STREQ(s.pszGetA(), "longer than the block's room");
}

TEST_F(RefStringTest, ARunOfAppendsMovesTheTextALogarithmicNumberOfTimes) {
  constexpr int kPieces = 1000;
  CRefString s;
  std::string expected;
  for (int i = 0; i < kPieces; ++i) {
    const char piece[] = {char('a' + i % 26), char('0' + i % 10)};
    ASSERT_EQ(s.nAppendAnsi(piece, 2), 0);
    expected.append(piece, 2);
  }
  EXPECT_EQ(std::string(s.pszGetA()), expected);
  // The first append allocates; growth after that goes through the reallocating call.
  EXPECT_EQ(counting.nAllocs, 1);
  // Growth by half as much again from 2 bytes to 2000: about 17 moves.
  EXPECT_LE(counting.nReallocs, 20);
  EXPECT_GE(s.nCapacity(), uint32_t(2 * kPieces));
}

TEST(RefStringAllocatorLevel, TheLevelPicksTheOperationPair) {
  for (int32_t level : {1, 2}) {
    // A fresh counter for each level, with the default allocator behind it, which must be the
    // bound one again by the next round.
    CCountingAllocator counting{pBoundStringAllocator(), level};
    BindStringAllocator(&counting);
    {
      CRefString s;
      ASSERT_EQ(s.nAssignAnsi("abc", 3), 0);
      ASSERT_EQ(s.nAppendAnsi("defg", 4), 0);
      EXPECT_STREQ(s.pszGetA(), "abcdefg");
    }
    // Comes after the string's scope has ended, so the free of its block is still counted.
    BindStringAllocator(nullptr);
    // Storing "abc" allocates once and adding "defg" reallocates once, which makes 2. At level 1
    // both arrive through the plain pair, at level 2 neither does.
    EXPECT_EQ(counting.nAllocs + counting.nReallocs, 2) << level;
    EXPECT_EQ(counting.nPlainCalls, level == 1 ? 2 : 0) << level;
    EXPECT_EQ(counting.nFrees, 1) << level;
  }
}

TEST_F(RefStringTest, EveryBlockGoesBackToTheBoundAllocator) {
  {
    CRefString a, b;
    a.nAssignAnsi("one", -1);
    b = a;
    b.nAppendAnsi("two", 3);
    // The result handle is also the left operand: "one" followed by b's "onetwo" gives
    // "oneonetwo".
    CRefString::nConcat(&a, &a, b, kConcatTakeFirst);
    EXPECT_STREQ(a.pszGetA(), "oneonetwo");
  }
  EXPECT_GT(counting.nAllocs, 0);
  // Each allocation is matched by one free once both strings are gone. Reallocations are counted
  // apart, since they replace a block rather than add one.
  EXPECT_EQ(counting.nAllocs, counting.nFrees);
}

TEST_F(RefStringTest, LastReleaseOnThreeThreadsFreesOnce) {
  for (int round = 0; round < 50; ++round) {
    int nBefore = counting.nFrees;
    auto* handles = new CRefString[3];
    handles[0].nAssignAnsi("shared", -1);
    handles[1] = handles[0];
    handles[2] = handles[0];
    std::vector<std::thread> threads;
    // Each thread releases its own handle, so the block's reference count is all they compete for.
    for (int i = 0; i < 3; ++i) threads.emplace_back([&, i] { handles[i].Release(); });
    for (auto& t : threads) t.join();
    delete[] handles;
    // Compared after delete[], so a destructor freeing the block a second time would show here
    // too.
    EXPECT_EQ(counting.nFrees - nBefore, 1);
  }
}

TEST_F(RefStringTest, CompareAndEqual) {
  CRefString ab, abc, none, empty;
  ab.nAssignAnsi("ab", -1);
  abc.nAssignAnsi("abc", -1);
  empty.nAssignAnsi("", -1);
  EXPECT_EQ(CRefString::nCompare(ab, abc), -1);
  EXPECT_EQ(CRefString::nCompare(abc, ab), 1);
  // A handle that was never assigned and one assigned an empty text compare as the same.
  EXPECT_EQ(CRefString::nCompare(none, empty), 0);
  EXPECT_TRUE(CRefString::bEqual(none, empty));
  EXPECT_FALSE(CRefString::bEqual(ab, abc));
}

TEST_F(RefStringTest, PiecesOfText) {
  CRefString s, out;
  s.nAssignAnsi("hello world", -1);
  struct Case { int32_t start, length; const char* expected; };
  // The text has 11 characters: a length of 100 from 6 is cut to the last 5, and a start of 20
  // gives an empty text, not an error.
  for (Case c : {Case{6, -1, "world"}, Case{0, 5, "hello"}, Case{6, 100, "world"}, Case{20, 2, ""},
                 Case{3, 0, ""}}) {
    ASSERT_EQ(CRefString::Mid(s, c.start, c.length, &out), 0);
    EXPECT_STREQ(out.pszGetA(), c.expected) << c.start << "," << c.length;
  }
  CRefString prefix;
  ASSERT_EQ(prefix.nAssignPrefix(s, 5), 0);
  EXPECT_STREQ(prefix.pszGetA(), "hello");
  EXPECT_STREQ(s.pszGetA(), "hello world");
  CRefString rep;
  ASSERT_EQ(rep.nRepeat(prefix, 3), 0);
  EXPECT_STREQ(rep.pszGetA(), "hellohellohello");
  CRefString path;
  // The separator goes in just where it is needed: none before the first part, one before "file",
  // and none before "\x", which brings its own.
  path.nAppendPair(u"\\", u"dir", true);
  path.nAppendPair(u"\\", u"file", true);
  path.nAppendPair(u"\\", u"\\x", true);
  EXPECT_EQ(std::u16string(path.pszGet()), u"dir\\file\\x");
}

TEST_F(RefStringTest, ConcatenationSharesAnEmptySide) {
  CRefString a, b, out;
  b.nAssignAnsi("b", -1);
  // With nothing on the left the result shares b's block instead of copying it.
  ASSERT_EQ(CRefString::nConcat(&out, &a, b, 0), 0);
  EXPECT_EQ(out.pText(), b.pText());
  b.SetFlags(kRefStringEndsWithMarker);
  a.nAssignAnsi("a", -1);
  ASSERT_EQ(CRefString::nConcat(&out, &a, b, 0), 0);
  EXPECT_STREQ(out.pszGetA(), "ab");
  // The right operand ends the result, so its marker carries over.
  EXPECT_EQ(out.nFlags(), kRefStringEndsWithMarker);
}

TEST_F(RefStringTest, MarkerSurvivesCodePageConversionButNotUtf8) {
  CRefString wide, narrow;
  // The last character, 0xFFFF, is the marker that the flag announces.
  const char16_t text[] = {u'a', 0x20AC, 0xFFFF};
  wide.nAssignWide(text, 3);
  wide.SetFlags(kRefStringEndsWithMarker);
  ASSERT_EQ(nAnsiFromWideString(wide, 1252, &narrow), 0);
  ASSERT_EQ(narrow.nByteLength(), 3u);
  EXPECT_EQ(uint8_t(narrow.pszGetA()[1]), 0x80);
  // With the flag set, the closing 0xFFFF becomes the single byte 0xFF, and the way back restores
  // it. Without the flag, 0xFF in code page 1252 is an ordinary letter, U+00FF.
  EXPECT_EQ(uint8_t(narrow.pszGetA()[2]), 0xFF);
  EXPECT_EQ(narrow.nFlags(), kRefStringEndsWithMarker);
  CRefString back;
  ASSERT_EQ(nWideFromAnsiString(narrow, 1252, &back), 0);
  EXPECT_TRUE(CRefString::bEqual(back, wide));
  ASSERT_EQ(nAnsiFromWideString(wide, 65001, &narrow), 0);
  // 1 byte for "a" and 3 each for U+20AC and U+FFFF make 7.
  EXPECT_EQ(narrow.nByteLength(), 1u + 3u + 3u);  // U+FFFF is converted as it is
}

TEST_F(RefStringTest, StringTypeFolding) {
  bool bConvert = false;
  // Type 0 gives way to the other type without a conversion.
  EXPECT_EQ(nCommonStringType(0, 16, &bConvert), 16);
  EXPECT_FALSE(bConvert);
  EXPECT_EQ(nCommonStringType(16, 19, &bConvert), 16);
  EXPECT_TRUE(bConvert);
  // Cleared because the previous call left it true, which would hide a missing write.
  bConvert = false;
  // Type 28 is folded to 19 even beside type 0, and that counts as a conversion.
  EXPECT_EQ(nCommonStringType(0, 28, &bConvert), 19);
  EXPECT_TRUE(bConvert);
  CRefString s, out;
  s.nAssignAnsi("\xe9t\xe9", -1);
  // Going from type 19 to 28 turns the byte E9 into its two UTF-8 bytes, C3 A9.
  ASSERT_EQ(nConvertStringType(s, 19, &out, 28), 0);
  EXPECT_STREQ(out.pszGetA(), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(nConvertStringType(s, 19, &out, 16), 0);
  EXPECT_EQ(std::u16string(out.pszGet()), u"\u00e9t\u00e9");
  EXPECT_EQ(nConvertStringType(s, 8, &out, 16), 104);
  // The refused conversion left out with its earlier text. The length is given in characters, 3,
  // not in the 6 bytes they take.
  EXPECT_EQ(nStringLengthByType(out, 16), 3u);
}

}  // namespace

/*
 * Checks how source text reaches the lexer and how literal text is converted. The fixture gives
 * each test a temporary folder as the process-wide device root, writes raw bytes under its src
 * folder, and opens them by device path. Tests then either drain the input directly, which shows
 * the exact UTF-8 bytes delivered, or hand it to a scanner and compare token dumps. The memory
 * input and the literal helpers touch no files, so their tests run without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/text/Utf8.h"
#include "compiler/source/LiteralText.h"
#include "compiler/source/SourceInput.h"
#include "platform/DevicePaths.h"
#include "tests/compiler/support/LexerDump.h"

namespace {

// A temporary device root with the source files of a test.
class SourceInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not share a folder.
    root = std::filesystem::temp_directory_path() /
           ("kpcpl-source-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "src");
    platform::SetDeviceRoot(root.string());
    ASSERT_TRUE(tables.bBuild());
  }
  void TearDown() override {
    // The device root is process-wide state, so it is cleared before its folder disappears.
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(root);
  }
  void Write(const char* name, const std::string& bytes) {
    // Binary mode keeps the bytes exactly as given, which the encoding and line-end checks depend
    // on.
    std::ofstream(root / "src" / name, std::ios::binary) << bytes;
  }
  // The piece is the room offered to each read and must not exceed the 8192-byte buffer. Zero and
  // negative results both stop the loop, so a caller that must tell a failure from the end asks
  // bFailed.
  std::string ReadAll(CSourceInput& input, int32_t piece) {
    std::string all;
    char buffer[8192];
    for (int32_t n = input.nRead(buffer, piece); n > 0; n = input.nRead(buffer, piece)) all.append(buffer, size_t(n));
    return all;
  }
  std::string Dump(const char16_t* name) {
    auto* input = new CFileSourceInput;
    EXPECT_TRUE(input->bSetStartToken(pszStartWord(KW_START_EDITOR)));
    EXPECT_TRUE(input->bOpenSourceFile(name, u"\\src", nullptr));
    LexerRun run(tables);
    run.scanner.SetInput(input);
    // The first token is kept in run.first and the second is dropped; the position is reset after
    // both, before the dump is taken.
    run.first = run.scanner.LexNextToken();
    run.scanner.LexNextToken();
    run.scanner.ResetPosition();
    return run.Dump();
  }

  std::filesystem::path root;
  CKeywordTables tables;
};

// Byte-order mark, then each unit low byte first: é (U+00E9) becomes E9 00. A surrogate pair is
// written as two units.
std::string Utf16File(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  return bytes;
}

TEST_F(SourceInputTest, Utf16And1252FilesReadAlike) {
  std::u16string text = u"s = \"café\" // déjà\nt = 2\n";
  Write("wide.kv", Utf16File(text));
  Write("ansi.kv", "s = \"caf\xE9\" // d\xE9j\xE0\nt = 2\n");
  std::string wide = Dump(u"wide.kv");
  EXPECT_EQ(wide, Dump(u"ansi.kv"));
  // Equal dumps could both be wrong in the same way, so the comment's accents are also checked as
  // UTF-8.
  EXPECT_NE(wide.find("\" d\xC3\xA9j\xC3\xA0\""), std::string::npos);
}

TEST_F(SourceInputTest, AFileIsLookedUpInTheFolders) {
  Write("second.kv", "x");
  CFileSourceInput input;
  EXPECT_FALSE(input.bOpenSourceFile(u"second.kv", u"\\missing", nullptr));
  CFileSourceInput found;
  EXPECT_TRUE(found.bOpenSourceFile(u"second.kv", u"\\missing", u"\\src\\"));
  // The second folder is tried after the first fails, and its trailing backslash is accepted.
  CFileSourceInput none;
  EXPECT_FALSE(none.bOpenSourceFile(u"", u"\\src", nullptr));
  CFileSourceInput folder;
  // A path that names a folder does not open as a source file.
  EXPECT_FALSE(folder.bOpenSourceFile(u"\\src", nullptr, nullptr));
}

TEST_F(SourceInputTest, AUtf16FileEndingInsideAChunkEndsWithOneLineEnd) {
  std::u16string text(3000, u'é');
  Write("long.kv", Utf16File(text));
  CFileSourceInput input;
  ASSERT_TRUE(input.bOpenSourceFile(u"long.kv", u"\\src", nullptr));
  EXPECT_TRUE(input.bIsUtf16());
  EXPECT_EQ(ReadAll(input, 8192), Utf16ToUtf8(text) + "\r\n");
}

TEST_F(SourceInputTest, ChunksThatDoNotFitAreReadAgainSmaller) {
  // Each E9 byte grows to two in UTF-8, so 5000 bytes become 10000 while a read has room for only
  // 100.
  std::string bytes(5000, '\xE9');
  Write("ansi.kv", bytes);
  CFileSourceInput input;
  ASSERT_TRUE(input.bOpenSourceFile(u"ansi.kv", u"\\src", nullptr));
  EXPECT_EQ(ReadAll(input, 100), Utf16ToUtf8(std::u16string(5000, u'é')) + "\r\n");
  EXPECT_FALSE(input.bFailed());
}

TEST_F(SourceInputTest, AUtf16PairCutByAChunkIsKeptWhole) {
  // Counted after the byte-order mark, 2047 units fill 4094 bytes, so the pair's first half takes
  // the last two of 4096.
  std::u16string text(2047, u'a');
  text += u"\U0001F600";  // its two units straddle the first 4096 bytes
  Write("pair.kv", Utf16File(text));
  CFileSourceInput input;
  ASSERT_TRUE(input.bOpenSourceFile(u"pair.kv", u"\\src", nullptr));
  EXPECT_EQ(ReadAll(input, 8192), Utf16ToUtf8(text) + "\r\n");
}

TEST_F(SourceInputTest, AnOddUtf16FileIsAnErrorNotAnEnd) {
  // The extra byte leaves half a UTF-16 unit. The lexer still reaches END_OF_INPUT, so only
  // bFailed and the single message 2 reveal the error.
  Write("odd.kv", Utf16File(u"x = 1") + "\x41");
  auto* input = new CFileSourceInput;
  ASSERT_TRUE(input->bSetStartToken(pszStartWord(KW_START_EDITOR)));
  ASSERT_TRUE(input->bOpenSourceFile(u"odd.kv", u"\\src", nullptr));
  LexerRun run(tables);
  run.scanner.SetInput(input);
  while (run.Next() != END_OF_INPUT) {
  }
  EXPECT_TRUE(input->bFailed());
  EXPECT_EQ(run.sink.numbers, std::vector<int32_t>{2});
}

TEST(MemorySourceInputTest, EmptyTextDeliversTheStartLineThenTheEnd) {
  CMemorySourceInput input;
  ASSERT_TRUE(input.bSetStartToken(u"_START_"));
  ASSERT_TRUE(input.bSetText(u"", 0));
  char buffer[64];
  // Seven characters plus CR LF make 9; the empty text adds no line end of its own.
  ASSERT_EQ(input.nRead(buffer, 64), 9);
  EXPECT_EQ(std::string(buffer, 9), "_START_\r\n");
  EXPECT_EQ(input.nRead(buffer, 64), 0);
}

TEST(LiteralTextTest, Int32Bounds) {
  struct Row {
    const char16_t* text;
    int32_t fits;
  };
  // The negative range reaches one further than the positive, and a trailing letter refuses the
  // whole text.
  for (Row row : {Row{u"2147483647", 1}, Row{u"2147483648", 0}, Row{u"-2147483648", 1}, Row{u"-2147483649", 0},
                  Row{u"12x", 0}}) {
    int32_t value = 0;
    EXPECT_EQ(bParseInt32Literal(row.text, &value), row.fits) << Utf16ToUtf8(row.text);
  }
  std::u16string tooLong(120, u'1');
  int32_t value = 0;
  EXPECT_EQ(bParseInt32Literal(tooLong.c_str(), &value), 0);
  // The longest text a literal may be, with its terminator, and one more.
  const std::u16string longest = std::u16string(kMaxLiteralBytes - 3, u'0') + u"12";
  // Leading zeros count towards the length but not the value: this text and its terminator fill
  // the limit exactly, and one more zero is refused although the value is still 12.
  EXPECT_EQ(bParseInt32Literal(longest.c_str(), &value), 1);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(bParseInt32Literal((u"0" + longest).c_str(), &value), 0);
  EXPECT_EQ(bParseInt32Literal(u"1\u4E00", &value), 0) << "no byte in code page 1252";
}

TEST(LiteralTextTest, UndoublingQuotes) {
  // The text is changed in place, hence writable arrays. Each pair becomes one quote, so four in a
  // row leave two.
  char16_t plain[] = u"a\"\"b\"\"\"\"c";
  UndoubleDoubleQuotes(plain, false);
  EXPECT_EQ(std::u16string(plain), u"a\"b\"\"c");
  char16_t typographic[] = u"a““b””";
  UndoubleDoubleQuotes(typographic, true);
  EXPECT_EQ(std::u16string(typographic), u"a“b”");
  // A leading part enclosed in backspace characters is removed along with both marks.
  char16_t marker[] = u"\bitem\bx";
  UndoubleDoubleQuotes(marker, false);
  EXPECT_EQ(std::u16string(marker), u"x");
}

}  // namespace

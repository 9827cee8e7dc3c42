/*
 * Checks the path functions on fixed texts, then the file functions on real files under a test
 * device root. Most path functions write into a caller's buffer of kPathBuffer characters, and one
 * buffer is often reused from call to call. Both slash and backslash count as separators. Relative
 * paths are completed from the program folder, a shared setting that the absolute path test sets
 * and clears itself.
 */
#include "common/files/PathHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "common/files/FileHelpers.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

TEST(PathHelpers, SplitPath) {
  struct Case {
    const char16_t* path;
    std::u16string root, folder, name, extension;
  };
  // The root is a drive or a server with its share, and the extension starts at the last dot, so
  // a.b.c splits into a.b and .c. A server without a share is all root.
  const Case cases[] = {
      {u"\\\\srv\\share\\dir\\a.b.c", u"\\\\srv\\share", u"\\dir\\", u"a.b", u".c"},
      {u"c:\\x\\file", u"c:", u"\\x\\", u"file", u""},
      {u"a/b\\c.txt", u"", u"a/b\\", u"c", u".txt"},
      {u"//server", u"//server", u"", u"", u""},
  };
  for (const Case& c : cases) {
    char16_t root[kPathBuffer], folder[kPathBuffer], name[kPathBuffer], extension[kPathBuffer];
    SplitPath(c.path, root, folder, name, extension);
    EXPECT_EQ(std::u16string(root), c.root);
    EXPECT_EQ(std::u16string(folder), c.folder);
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(std::u16string(extension), c.extension);
  }
  std::u16string tooLong(261, u'a');
  // The buffer starts with a text so the test can see that a path that is too long empties it.
  // Parts that are not wanted are passed as null.
  char16_t name[kPathBuffer] = u"x";
  SplitPath(tooLong.c_str(), nullptr, nullptr, name, nullptr);
  EXPECT_EQ(std::u16string(name), u"");

  // The folder is appended to what the buffer already holds, so it must contain a terminated text
  // before the call.
  char16_t folder[kPathBuffer] = u"pre";
  char16_t file[kPathBuffer] = u"";
  SplitFolderAndFile(u"\\a\\b.txt", folder, file);
  EXPECT_EQ(std::u16string(folder), u"pre\\a\\");
  EXPECT_EQ(std::u16string(file), u"b.txt");
}

TEST(PathHelpers, FoldersNamesAndExtensions) {
  char16_t out[kPathBuffer];
  uint32_t length = 0;
  pszGetPathFolder(out, u"a/b\\c", 5, &length);
  EXPECT_EQ(std::u16string(out), u"a/b\\");
  pszGetPathFolder(out, u"\\x", 2, &length);
  EXPECT_EQ(std::u16string(out), u"\\");
  EXPECT_EQ(std::u16string(pszFindFileName(u"c:name")), u"name");
  EXPECT_EQ(std::u16string(pszFindFileName(u"\\a/b\\c.d")), u"c.d");
  // The string form keeps a drive prefix: only separators end the folder.
  EXPECT_EQ(FileNameOf(u"c:name"), u"c:name");
  EXPECT_EQ(FileNameOf(u"\\a/b\\c.d"), u"c.d");
  EXPECT_EQ(FileNameOf(u"a/"), u"");
  EXPECT_EQ(FileNameOf(u""), u"");

  struct Case {
    const char16_t* name;
    const char16_t* extension;
    std::u16string expected;
  };
  const Case extensions[] = {
      {u"dir.old\\name", u"txt", u"dir.old\\name.txt"},
      {u"name.bak", u".txt", u"name.txt"},
      {u"name.bak", u"txt", u"name.txt"},
      {u"name", u".txt", u"name.txt"},
  };
  for (const Case& c : extensions) {
    std::u16string text = c.name;
    std::copy(text.begin(), text.end() + 1, out);
    // Works in place and takes the extension with or without its dot. A dot before the last
    // separator does not count: dir.old\name gains .txt instead of being cut at .old.
    SetFileExtension(out, c.extension);
    EXPECT_EQ(std::u16string(out), c.expected);
  }
  BuildPath(out, u"\\dir", u"file", u"txt");
  EXPECT_EQ(std::u16string(out), u"\\dir\\file.txt");
  BuildPath(out, u"\\dir\\", u"file", u".txt");
  EXPECT_EQ(std::u16string(out), u"\\dir\\file.txt");
  std::u16string trailing = u"\\a\\//";
  std::copy(trailing.begin(), trailing.end() + 1, out);
  // Returns the length that remains: the three separators at the end go, and \a has 2 characters.
  EXPECT_EQ(nRemoveTrailingSeparators(out), 2u);
  AddTrailingBackslash(out);
  EXPECT_EQ(std::u16string(out), u"\\a\\");
  UpperTrimmed(out, u"abc \t");
  EXPECT_EQ(std::u16string(out), u"ABC");
}

TEST(PathHelpers, AbsoluteAndRelativePaths) {
  SetProgramFolder(u"\\Program Files\\App\\");
  char16_t out[kPathBuffer];
  // The .. removes b and the single dot disappears, which leaves the 6 characters of \a\c\d.
  EXPECT_EQ(nMakeAbsolutePath(u"\\a\\b\\..\\c\\.\\d", out), 6u);
  EXPECT_EQ(std::u16string(out), u"\\a\\c\\d");
  nMakeAbsolutePath(u"data\\x.fic", out);
  EXPECT_EQ(std::u16string(out), u"\\Program Files\\App\\data\\x.fic");
  // The name alone is 245 characters, but the 19 of the program folder bring it to 264. Failure
  // shows as a result above kPathChars and an emptied buffer.
  std::u16string tooLong(245, u'x');
  EXPECT_GT(nMakeAbsolutePath(tooLong.c_str(), out), kPathChars);
  EXPECT_EQ(std::u16string(out), u"");
  // The program folder outlives the test, so it is cleared before other tests can depend on it.
  SetProgramFolder(nullptr);

  struct Case {
    const char16_t* path;
    const char16_t* base;
    std::u16string expected;
  };
  // Each .. drops one folder from the end of the base: \a\b\c less two is \a. A path that starts
  // at the root ignores the base.
  const Case resolved[] = {
      {u"..\\..\\x", u"\\a\\b\\c", u"\\a\\x"},
      {u".\\x", u"\\a\\b\\", u"\\a\\b\\x"},
      {u".", u"\\a", u"\\a"},
      {u"\\y", u"\\a", u"\\y"},
  };
  for (const Case& c : resolved) {
    ASSERT_TRUE(ResolveRelativePath(out, c.path, c.base));
    EXPECT_EQ(std::u16string(out), c.expected);
  }
  const Case relative[] = {
      {u"\\a\\b\\c\\f", u"\\a\\b\\d", u"..\\c\\f"},
      {u"\\a\\b\\c\\f", u"\\a\\b", u".\\c\\f"},
      {u"\\A\\B\\c", u"\\a\\b\\", u".\\c"},
      {u"\\x", u"", u"\\x"},
  };
  for (const Case& c : relative) {
    ASSERT_TRUE(bMakeRelativePath(out, c.path, c.base)) << std::string(c.expected.begin(), c.expected.end());
    EXPECT_EQ(std::u16string(out), c.expected);
  }
  // No relative path leads from one drive to another, so the call fails.
  EXPECT_FALSE(bMakeRelativePath(out, u"d:\\x", u"c:\\a"));
}

class FileHelpersTest : public DeviceRootTest {};

TEST_F(FileHelpersTest, ExistenceAttributesAndListing) {
  WriteHost("App/one.txt", "1");
  WriteHost("App/two.dat", "22");
  EXPECT_TRUE(bFileExists(u"\\App\\one.txt"));
  // A folder is not a file for bFileExists, whereas bPathExists accepts it.
  EXPECT_FALSE(bFileExists(u"\\App"));
  EXPECT_TRUE(bPathExists(u"\\App"));
  EXPECT_FALSE(bFileExists(nullptr));
  uint32_t attributes = 0, lastError = 0;
  EXPECT_TRUE(bGetFileAttributes(u"one.txt", &attributes, &lastError, nullptr));  // made absolute
  CXError error;
  // The system error 2 comes back twice, through lastError and inside the error object.
  EXPECT_FALSE(bGetFileAttributes(u"\\App\\none", &attributes, &lastError, &error));
  EXPECT_EQ(lastError, 2u);
  EXPECT_EQ(error.nLevel, 3);
  EXPECT_EQ(error.nSystemError, 2);
  EXPECT_EQ(error.nMessageId(0), 28130u);
  EXPECT_TRUE(error.bGetInfoItem(EIT_SRCFILE, nullptr));

  CFileFinder finder;
  std::u16string names;
  for (bool found = finder.bFirst(u"\\App\\*"); found; found = finder.bNext()) names += finder.m_name + std::u16string(u";");
  EXPECT_EQ(names, u"one.txt;two.dat;");
  // The bNext that finds nothing more also resets the handle, so the loop needs no closing call.
  EXPECT_EQ(finder.m_handle, 0xFFFFFFFFu);
  EXPECT_FALSE(finder.bFirst(u"\\Missing\\*"));
}

TEST(FileHelpers, FileTimeToLocalDateTime) {
  // 2004-02-29 12:34:56.789 UTC.
  const uint64_t fileTime = 127223372967890000ull;
  // File times count units of 100 ns, so the last seven digits, 7890000, are the 789 milliseconds.
  SLocalDateTime local{};
  ASSERT_TRUE(bFileTimeToLocalDateTime(fileTime, &local));
  // Only fields that the machine's time zone cannot shift are compared; day, hour and minute may
  // differ.
  EXPECT_EQ(local.year, 2004);
  EXPECT_EQ(local.second, 56);
  EXPECT_EQ(local.milliseconds, 789);
  EXPECT_FALSE(bFileTimeToLocalDateTime(~0ull, &local));
}

}  // namespace

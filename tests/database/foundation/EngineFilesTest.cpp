// The engine's path and file routines inside a fresh device root: paths
// completed against the program's folder, normalised, compared, and the
// file operations with their engine errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineFiles.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Exercises the path routines and the file operations on a device root that DeviceRootTest
// provides. Paths handed to the engine begin at that root and use backslashes, while the checks
// look at the same files from the host side through root_, WriteHost and ReadHost. A routine
// reports failure by returning false and filling the CXError it is given; where a test needs no
// details it passes null. The operations within a test build on each other, so their order
// matters.
class EngineFiles : public DeviceRootTest {};

// Gives an info item of an error as a string. A missing item and a null text both give an empty
// string, so a comparison with a path fails cleanly instead of reading through null.
std::u16string InfoText(const CXError& error, int32_t id) {
  const char16_t* text = nullptr;
  return error.bGetInfoItem(id, &text) && text ? text : u"";
}

TEST_F(EngineFiles, CompletesPathsAgainstTheProgramFolder) {
  const struct {
    const char16_t* path;
    const char16_t* completed;
  } cases[] = {
      {u"data.fic", u"\\App\\data.fic"},
      {u"Sub\\..\\data.fic", u"\\App\\data.fic"},
      {u"..\\data.fic", u"\\data.fic"},  // up to the device root, not beyond
      {u"Sub\\.\\data.fic", u"\\App\\Sub\\data.fic"},
      {u"\\Other\\data.fic", u"\\Other\\data.fic"},  // begins with a backslash: copied
      {u"C:data.fic", u"C:data.fic"},                // holds a colon: copied
  };
  for (const auto& c : cases) {
    char16_t out[kEnginePathChars];
    // The failure message shows the first three characters of the path, and each path in the table
    // is at least that long.
    EXPECT_TRUE(bCompletePath(out, c.path, 0, nullptr)) << std::string(c.path, c.path + 3);
    EXPECT_EQ(std::u16string(out), c.completed);
  }
  // 261 characters with the program folder: refused with the path.
  const std::u16string longest(kEnginePathChars - 6, u'x');  // "\App\" and 255: 260 characters fit
  char16_t out[kEnginePathChars];
  EXPECT_TRUE(bCompletePath(out, longest.c_str(), 0, nullptr));
  CXError error;
  const std::u16string tooLong = longest + u"y";
  EXPECT_FALSE(bCompletePath(out, tooLong.c_str(), 0, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrFullPath));
  // The error carries the path as it was passed in, not the completed one.
  EXPECT_EQ(InfoText(error, 1), tooLong);
  // A path that would leave the device root is refused.
  for (const char16_t* outside : {u"..\\..\\data.fic", u"\\..\\data.fic", u"Sub\\..\\..\\..\\data.fic"}) {
    // A new error for each path, so that a code from the pass before cannot satisfy the check.
    CXError refused;
    EXPECT_FALSE(bCompletePath(out, outside, 0, &refused));
    EXPECT_EQ(refused.nCode, int32_t(kErrFullPath));
  }
}

TEST_F(EngineFiles, NormalisesAndComparesPaths) {
  char16_t out[kEnginePathChars];
  // Slashes become backslashes, the doubled one shrinks to one, and Sub is cancelled by the step
  // up. The case of the letters is kept.
  ASSERT_TRUE(bMakeFullPath(out, u"/App//Sub/../Data.FIC", 0, nullptr));
  EXPECT_EQ(std::u16string(out), u"\\App\\Data.FIC");
  CXError error;
  EXPECT_FALSE(bMakeFullPath(out, u"\\..\\outside", 0, &error)) << "above the root";
  EXPECT_EQ(error.nCode, int32_t(kErrFullPath));
  // Both sides come to the same path once normalised, and the comparison ignores case.
  EXPECT_TRUE(bSameFileName(u"\\App\\data.fic", u"/APP/Sub/../DATA.fic"));
  EXPECT_FALSE(bSameFileName(u"\\App\\data.fic", u"\\App\\data.ndx"));
}

TEST_F(EngineFiles, CreatesFoldersMovesAndCopiesWithTheirErrors) {
  // Neither A nor B exists beforehand, so the missing parents have to be made too.
  ASSERT_TRUE(bCreateDirectoryTree(u"\\A\\B\\C", nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/A/B/C"));
  EXPECT_TRUE(bCreateDirectoryTree(u"\\A\\B", nullptr)) << "an existing folder is fine";
  WriteHost("A/file.txt", "12345");
  EXPECT_EQ(nGetFileSize(u"\\A\\file.txt"), 5);
  // The result -1 tells a missing file from an empty one, which has size 0.
  EXPECT_EQ(nGetFileSize(u"\\A\\none.txt"), -1);

  // The destination comes first and the source second, in copying as in moving. The info items of
  // an error run the other way: item 1 is the source, item 2 the destination.
  ASSERT_TRUE(bCopyFile(u"\\A\\B\\copy.txt", u"\\A\\file.txt", false, nullptr));
  EXPECT_EQ(ReadHost("A/B/copy.txt"), "12345");
  CXError error;
  EXPECT_FALSE(bCopyFile(u"\\A\\B\\copy.txt", u"\\A\\file.txt", false, &error)) << "no overwrite";
  EXPECT_EQ(error.nCode, int32_t(kErrCopyFile));
  EXPECT_EQ(InfoText(error, 1), u"\\A\\file.txt");
  EXPECT_EQ(InfoText(error, 2), u"\\A\\B\\copy.txt");
  EXPECT_TRUE(bCopyFile(u"\\A\\B\\copy.txt", u"\\A\\file.txt", true, nullptr));

  ASSERT_TRUE(bMoveFile(u"\\A\\B\\C\\moved.txt", u"\\A\\file.txt", nullptr));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/A/file.txt"));
  // The error still holds the failed copy, and is emptied so that the checks below speak of the
  // move.
  error.Reset();
  EXPECT_FALSE(bMoveFile(u"\\A\\x.txt", u"\\A\\file.txt", &error)) << "the source is gone";
  EXPECT_EQ(error.nCode, int32_t(kErrMoveFile));
  EXPECT_EQ(InfoText(error, 1), u"\\A\\file.txt");
  EXPECT_EQ(InfoText(error, 2), u"\\A\\x.txt");
}

TEST_F(EngineFiles, MakesTemporaryFilesWithThePrefix) {
  std::u16string folder;
  ASSERT_TRUE(bGetTempFolder(&folder, nullptr));
  EXPECT_EQ(folder, u"\\Temp\\");
  std::u16string first, second;
  // A null folder means the temporary folder found above. The call also creates the file, so the
  // first name is already in use when the second is asked for.
  ASSERT_TRUE(bCreateTempFileName(&first, nullptr, u"ndxsort", nullptr));
  ASSERT_TRUE(bCreateTempFileName(&second, nullptr, u"ndxsort", nullptr));
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(u"\\Temp\\ndx", 0), 0u) << "three characters of the prefix";
  EXPECT_EQ(nGetFileSize(first.c_str()), 0) << "the empty file exists";
  CXError error;
  std::u16string none;
  // The folder does not exist, and the call reports an error instead of creating it.
  EXPECT_FALSE(bCreateTempFileName(&none, u"\\Missing", u"t", &error));
  EXPECT_EQ(error.nCode, int32_t(kErrTempFileName));
}

}  // namespace

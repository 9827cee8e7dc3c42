/*
 * Checks searches by pattern in device folders. FindFirstFile gives a handle along with the first
 * match, FindNextFile the further ones until it fails with the no-more-files error, and CloseFind
 * ends the search. The fixture adds a small Data folder to the temporary root, and Names runs a
 * whole search so that tests can compare its list or the error of its first call.
 */
#include "platform/FileFind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Files.h"
#include "platform/LastError.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace platform {
namespace {

class FileFindTest : public TemporaryDeviceRoot {
 protected:
  void SetUp() override {
    TemporaryDeviceRoot::SetUp();
    std::filesystem::create_directories(Host("Data/Sub"));
    for (const char* name : {"Data/Clients.FIC", "Data/orders.fic", "Data/orders.ndx", "Data/README", "Data/a.b.c"}) {
      std::ofstream(Host(name)) << "12345";
    }
  }

  // Names found for a pattern, or the error of the first call.
  std::vector<std::u16string> Names(std::u16string_view pattern, uint32_t* error = nullptr) {
    std::vector<std::u16string> names;
    FindData data;
    FindHandle find = FindFirstFile(pattern, &data);
    // Read at once, before a later call can replace the error.
    if (error) *error = find == kInvalidFindHandle ? GetLastError() : kErrorSuccess;
    if (find == kInvalidFindHandle) return names;
    // The first match is already in data, so it is stored before the next one is fetched.
    do names.push_back(data.name);
    while (FindNextFile(find, &data));
    // A search that broke off for another reason would otherwise pass for a short list.
    EXPECT_EQ(GetLastError(), kErrorNoMoreFiles);
    EXPECT_TRUE(CloseFind(find));
    return names;
  }
};

TEST_F(FileFindTest, MatchesWildcardsWithoutRegardToCase) {
  using Names_ = std::vector<std::u16string>;
  // The lists are compared in order, with upper case ahead of lower case: "README" and "Sub" come
  // before "a.b.c". "*.*" also finds "README", which has no dot. Each "?" stands for one
  // character, so six of them fit "orders" and five find nothing.
  struct Case {
    std::u16string_view pattern;
    Names_ expected;
  } cases[] = {
      {u"\\data\\*.fic", {u"Clients.FIC", u"orders.fic"}},
      {u"\\DATA\\ORDERS.*", {u"orders.fic", u"orders.ndx"}},
      {u"\\Data\\*.*", {u"Clients.FIC", u"README", u"Sub", u"a.b.c", u"orders.fic", u"orders.ndx"}},
      {u"\\Data\\*", {u"Clients.FIC", u"README", u"Sub", u"a.b.c", u"orders.fic", u"orders.ndx"}},
      {u"\\Data\\??????.f?c", {u"orders.fic"}},
      {u"\\Data\\?????.f?c", {}},
      {u"\\Data\\*.c", {u"a.b.c"}},
      {u"\\Data\\readme", {u"README"}},
      {u"/data/s*", {u"Sub"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(c.pattern), c.expected) << std::string(c.pattern.begin(), c.pattern.end());
  }
}

TEST_F(FileFindTest, ReportsAttributesSizesAndTimes) {
  FindData data;
  FindHandle find = FindFirstFile(u"\\data\\clients.fic", &data);
  ASSERT_NE(find, kInvalidFindHandle);
  EXPECT_EQ(data.size, 5u);
  EXPECT_EQ(data.attributes, kFileAttributeNormal);
  EXPECT_GT(data.lastWriteTime, kFileTimeUnixEpoch);
  EXPECT_GT(data.creationTime, kFileTimeUnixEpoch);
  CloseFind(find);
  find = FindFirstFile(u"\\data\\sub", &data);
  EXPECT_EQ(data.attributes, kFileAttributeDirectory);
  CloseFind(find);
}

TEST_F(FileFindTest, ReportsErrorsAndHidesWhatTheDeviceCannotReach) {
  uint32_t error = 0;
  // A known folder without a match and a missing folder give different errors, which lets a caller
  // tell the two apart.
  EXPECT_TRUE(Names(u"\\data\\*.xyz", &error).empty());
  EXPECT_EQ(error, kErrorFileNotFound);
  EXPECT_TRUE(Names(u"\\missing\\*", &error).empty());
  EXPECT_EQ(error, kErrorPathNotFound);
  EXPECT_TRUE(Names(u"\\data\\a|b", &error).empty());
  EXPECT_EQ(error, kErrorInvalidName);
  EXPECT_TRUE(Names(u"\\..\\*", &error).empty());
  EXPECT_EQ(error, kErrorBadPathName);

  std::string outside = root_ + "-outside";
  std::filesystem::create_directories(outside);
  ASSERT_EQ(symlink(outside.c_str(), Host("escape").c_str()), 0);
  std::filesystem::create_directories(Host(".registry"));
  // The root now holds three entries, but the link leads outside and the registry folder is closed
  // to device paths, so only "Data" is listed.
  EXPECT_EQ(Names(u"\\*"), std::vector<std::u16string>{u"Data"});
  std::filesystem::remove_all(outside);

  FindData data;
  // An unknown handle must not look like the normal end of a search.
  EXPECT_FALSE(FindNextFile(999999, &data));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

}  // namespace
}  // namespace platform

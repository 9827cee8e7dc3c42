// The exchange of a new file set with the old one part by part, a part
// only one set has moved, a failing part putting back the parts before
// it; the exchange of two files; the reservation of a temporary base.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "database/component/DatabaseModule.h"
#include "database/localfile/FileExchange.h"
#include "database/localfile/FileSets.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/StructureChange.h"
#include "platform/FileSystemCalls.h"
#include "platform/Files.h"
#include "platform/LastError.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

using Files = std::map<std::string, std::string>;  // name in App -> content

class FileSetsTest : public DeviceRootTest {
 protected:
  void Lay(const Files& files) {
    for (const auto& [name, content] : files) WriteHost("App/" + name, content);
  }
  Files Present() {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/App"))
      files[entry.path().filename().string()] = ReadHost("App/" + entry.path().filename().string());
    return files;
  }
  static CStructureChange Plan() {
    CStructureChange plan;
    plan.newBase = u"\\App\\new";
    plan.oldBase = u"\\App\\old";
    plan.newExtension = plan.oldExtension = u".fic";
    plan.rebuildIndexes = plan.rebuildMemos = true;
    return plan;
  }
};

int32_t nRaised(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return raised.Error().nCode;
  }
  return 0;
}

TEST_F(FileSetsTest, ACommittedExchangeLeavesTheNewPartsUnderTheOldBase) {
  const struct {
    const char* what;
    bool newIndex, oldIndex, newMemo, oldMemo;
    Files before, after;
  } rows[] = {
      {"every part in both sets", true, true, true, true,
       {{"new.fic", "Nd"}, {"new.ndx", "Ni"}, {"new.mmo", "Nm"}, {"old.fic", "Od"}, {"old.ndx", "Oi"}, {"old.mmo", "Om"}},
       {{"old.fic", "Nd"}, {"old.ndx", "Ni"}, {"old.mmo", "Nm"}}},
      {"the index dropped: the old one goes", false, true, false, false,
       {{"new.fic", "Nd"}, {"old.fic", "Od"}, {"old.ndx", "Oi"}},
       {{"old.fic", "Nd"}}},
      {"the index added over a stale file of its name", true, false, false, false,
       {{"new.fic", "Nd"}, {"new.ndx", "Ni"}, {"old.fic", "Od"}, {"old.ndx", "stale"}},
       {{"old.fic", "Nd"}, {"old.ndx", "Ni"}}},
      {"the memos added", false, false, true, false,
       {{"new.fic", "Nd"}, {"new.mmo", "Nm"}, {"old.fic", "Od"}},
       {{"old.fic", "Nd"}, {"old.mmo", "Nm"}}},
  };
  for (const auto& row : rows) {
    std::filesystem::remove_all(root_ + "/App");
    std::filesystem::create_directories(root_ + "/App");
    Lay(row.before);
    CStructureChange plan = Plan();
    plan.newHasIndex = row.newIndex;
    plan.oldHasIndex = row.oldIndex;
    plan.newHasMemo = row.newMemo;
    plan.oldHasMemo = row.oldMemo;
    EXPECT_EQ(nRaised([&] { CommitFileExchange(plan); }), 0) << row.what;
    EXPECT_EQ(Present(), row.after) << row.what;
  }
}

TEST_F(FileSetsTest, APartFailingAfterTheDataPutsTheDataBackAndTheNewSetGoes) {
  // Memos added while an old memo file of that name exists: the move is
  // refused after the data and index were exchanged.
  const Files before{{"new.fic", "Nd"}, {"new.ndx", "Ni"}, {"new.mmo", "Nm"},
                     {"old.fic", "Od"}, {"old.ndx", "Oi"}, {"old.mmo", "Om"}};
  Lay(before);
  CStructureChange plan = Plan();
  plan.newHasIndex = plan.oldHasIndex = plan.newHasMemo = true;
  EXPECT_EQ(nRaised([&] { ExchangeFileSets(plan); }), int32_t(kErrMoveFile));
  EXPECT_EQ(Present(), before) << "both sets as they were";
  EXPECT_EQ(plan.newBase, u"\\App\\new") << "the roles swapped back";
  EXPECT_EQ(nRaised([&] { CommitFileExchange(plan); }), int32_t(kErrMoveFile));
  EXPECT_EQ(Present(), (Files{{"old.fic", "Od"}, {"old.ndx", "Oi"}, {"old.mmo", "Om"}}));
}

// A part that fails after the data was exchanged, then a put-back the file
// system refuses: the new names hold the old data, so nothing is deleted
// and the refusal is what the caller sees.
TEST_F(FileSetsTest, APutBackThatFailsKeepsEveryFileAndReportsItsSystemError) {
  static int renames = 0;
  renames = 0;
  platform::FileSystemCalls calls = platform::HostFileSystemCalls();
  calls.rename = [](const char* from, const char* to, unsigned flags) {
    // The data and index exchanges go through; the memo move then meets an
    // old memo file, and every rename after them is refused.
    if (++renames > 2) {
      errno = EACCES;
      return -1;
    }
    return platform::HostFileSystemCalls().rename(from, to, flags);
  };
  const platform::ScopedFileSystemCalls scoped(calls);
  Lay({{"new.fic", "Nd"}, {"new.ndx", "Ni"}, {"new.mmo", "Nm"},
       {"old.fic", "Od"}, {"old.ndx", "Oi"}, {"old.mmo", "Om"}});
  CStructureChange plan = Plan();
  plan.newHasIndex = plan.oldHasIndex = plan.newHasMemo = true;
  int32_t code = 0;
  uint32_t systemError = 0;
  try {
    CommitFileExchange(plan);
  } catch (const _CXErrorModule7& raised) {
    code = raised.Error().nCode;
    systemError = uint32_t(raised.Error().nSystemError);
  }
  EXPECT_EQ(code, int32_t(kErrMoveFile));
  EXPECT_EQ(systemError, uint32_t(platform::kErrorAccessDenied)) << "the put-back's refusal, not the memo's";
  EXPECT_EQ(Present(), (Files{{"new.fic", "Od"}, {"new.ndx", "Oi"}, {"new.mmo", "Nm"},
                              {"old.fic", "Nd"}, {"old.ndx", "Ni"}, {"old.mmo", "Om"}}))
      << "the old data kept under the new name";
  EXPECT_EQ(plan.newBase, u"\\App\\new") << "the roles swapped back";
}

TEST_F(FileSetsTest, AFailedDataExchangeChangesNothing) {
  Lay({{"old.fic", "Od"}, {"old.ndx", "Oi"}});
  CStructureChange plan = Plan();
  plan.newHasIndex = plan.oldHasIndex = true;
  EXPECT_NE(nRaised([&] { CommitFileExchange(plan); }), 0);
  EXPECT_EQ(Present(), (Files{{"old.fic", "Od"}, {"old.ndx", "Oi"}}));
}

TEST_F(FileSetsTest, AKeptBackupWithoutARebuiltIndexGetsACopyOfTheOldIndex) {
  Lay({{"new.fic", "Nd"}, {"old.fic", "Od"}, {"old.ndx", "Oi"}});
  CStructureChange plan = Plan();
  plan.keepBackup = true;
  plan.rebuildIndexes = false;
  plan.newHasIndex = plan.oldHasIndex = true;
  ASSERT_EQ(nRaised([&] { ExchangeFileSets(plan); }), 0);
  EXPECT_EQ(Present(), (Files{{"new.fic", "Od"}, {"new.ndx", "Oi"}, {"old.fic", "Nd"}, {"old.ndx", "Oi"}}));
  DeleteNewFiles(plan);
  EXPECT_EQ(Present(), (Files{{"old.fic", "Nd"}, {"old.ndx", "Oi"}}));
}

TEST_F(FileSetsTest, TwoFilesExchangeTheirNamesOrStayWhereTheyWere) {
  Lay({{"a.fic", "A"}, {"b.fic", "B"}});
  CXError error;
  ASSERT_TRUE(ExchangeFiles(u"\\App\\a.fic", u"\\App\\b.fic", &error));
  EXPECT_EQ(Present(), (Files{{"a.fic", "B"}, {"b.fic", "A"}}));
  EXPECT_FALSE(ExchangeFiles(u"\\App\\a.fic", u"\\App\\missing.fic", &error));
  EXPECT_EQ(error.nCode, int32_t(kErrMoveFile));
  EXPECT_EQ(Present(), (Files{{"a.fic", "B"}, {"b.fic", "A"}})) << "no temporary file left";
}

// The two names are exchanged in one step, so neither is ever free; a host
// file system that cannot exchange names gets the three moves.
TEST_F(FileSetsTest, AnExchangeSwapsTheNamesInOneStepWhereTheHostCan) {
  static std::vector<unsigned> renames;
  static bool exchangeRefused = false;
  platform::FileSystemCalls recording = platform::HostFileSystemCalls();
  recording.rename = [](const char* from, const char* to, unsigned flags) {
    renames.push_back(flags);
    if (exchangeRefused && flags == RENAME_EXCHANGE) {
      errno = EINVAL;
      return -1;
    }
    return platform::HostFileSystemCalls().rename(from, to, flags);
  };
  const platform::ScopedFileSystemCalls scoped(recording);
  Lay({{"a.fic", "A"}, {"b.fic", "B"}});
  for (const bool refused : {false, true}) {
    renames.clear();
    exchangeRefused = refused;
    CXError error;
    ASSERT_TRUE(ExchangeFiles(u"\\App\\a.fic", u"\\App\\b.fic", &error)) << refused;
    EXPECT_EQ(renames.size(), refused ? 4u : 1u) << "the refused exchange, then three moves";
    EXPECT_EQ(renames.front(), unsigned(RENAME_EXCHANGE));
  }
  EXPECT_EQ(Present(), (Files{{"a.fic", "A"}, {"b.fic", "B"}})) << "exchanged twice";
}

// Processes exchanging their own files in one folder draw temporary names
// from the same sequence; a name another process takes between its release
// and the move must not fail the exchange or lose a file.
TEST_F(FileSetsTest, ExchangesOfSeveralProcessesInOneFolderAllSucceed) {
  constexpr int kProcesses = 4, kExchanges = 150;
  for (int p = 0; p < kProcesses; ++p)
    Lay({{"a" + std::to_string(p) + ".fic", "A"}, {"b" + std::to_string(p) + ".fic", "B"}});
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::u16string n = Utf8ToUtf16(std::to_string(p));
      int failures = 0;
      for (int i = 0; i < kExchanges; ++i) {
        CXError error;
        if (!ExchangeFiles(u"\\App\\a" + n + u".fic", u"\\App\\b" + n + u".fic", &error)) ++failures;
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process had a failed exchange";
  }
  Files expected;
  for (int p = 0; p < kProcesses; ++p) {
    expected["a" + std::to_string(p) + ".fic"] = kExchanges % 2 ? "B" : "A";
    expected["b" + std::to_string(p) + ".fic"] = kExchanges % 2 ? "A" : "B";
  }
  EXPECT_EQ(Present(), expected) << "every file kept, no temporary file left";
}

// Processes building sets under temporary bases of one folder and
// exchanging them with their own files, all drawing the same names (forked
// after the parent drew one): a base another process holds is never taken
// and none of its files is overwritten or removed.
TEST_F(FileSetsTest, ProcessesReservingTheSameNamesNeverTakeEachOthersBases) {
  constexpr int kProcesses = 4, kRounds = 200;
  char16_t drawn[kEnginePathChars];
  ReserveTempBaseName(drawn, false, false, false);
  platform::DeleteFile(std::u16string(drawn) + u".fic");
  for (int p = 0; p < kProcesses; ++p) Lay({{"own" + std::to_string(p) + ".fic", "start"}});
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::u16string own = u"\\App\\own" + Utf8ToUtf16(std::to_string(p)) + u".fic";
      const std::string mark = "set of " + std::to_string(p);
      int failures = 0;
      for (int i = 0; i < kRounds; ++i) {
        char16_t base[kEnginePathChars];
        ReserveTempBaseName(base, true, false, false);
        const std::u16string data = std::u16string(base) + u".fic", index = std::u16string(base) + u".ndx";
        std::string host = Utf16ToUtf8(data.substr(1));
        std::replace(host.begin(), host.end(), '\\', '/');
        WriteHost(host, mark);
        CXError error;
        if (!ExchangeFiles(data, own, &error) || ReadHost("App/own" + std::to_string(p) + ".fic") != mark) ++failures;
        if (!platform::DeleteFile(data)) ++failures;
        if (!platform::DeleteFile(index)) ++failures;
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process lost a file of its set";
  }
}

TEST_F(FileSetsTest, ATemporaryBaseHasEmptyPlaceholdersForTheAskedParts) {
  char16_t first[kEnginePathChars], second[kEnginePathChars];
  ReserveTempBaseName(first, false, true, false);
  ReserveTempBaseName(second, true, true, true);
  EXPECT_NE(std::u16string(first), std::u16string(second));
  const auto host = [&](const char16_t* base, const char* extension) {
    std::string path = root_;
    for (const char16_t* c = base; *c; ++c) path += *c == u'\\' ? '/' : char(*c);
    return path + extension;
  };
  const struct {
    const char16_t* base;
    const char* extension;
    bool exists;
  } rows[] = {{first, "", false},         {first, ".fic", true},  {first, ".ndx", false}, {first, ".mmo", true},
              {first, ".ftx", false},     {second, ".fic", true}, {second, ".ndx", true}, {second, ".mmo", true},
              {second, ".ftx", true}};
  for (const auto& row : rows) {
    const std::string path = host(row.base, row.extension);
    EXPECT_EQ(std::filesystem::exists(path), row.exists) << path;
    if (row.exists) {
      EXPECT_EQ(std::filesystem::file_size(path), 0u) << path;
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "communication/ftp/FtpClient.h"
#include "communication/ftp/FtpErrors.h"
#include "tests/communication/ftp/FtpServerFixture.h"

namespace {

// Bytes that differ from one offset to the next and from one file to another.
std::string Pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + size_t(seed) * 31 + i / 251) % 256);
  return bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What lies below a local folder: "name" for folders, "name=size" for files.
std::vector<std::string> Contents(const fs::path& folder) {
  std::vector<std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    contents.push_back(entry.is_directory() ? name : name + "=" + std::to_string(entry.file_size()));
  }
  std::sort(contents.begin(), contents.end());
  return contents;
}

using Reports = std::vector<std::pair<uint32_t, uint32_t>>;

// Keeps each report and answers what `answer` (may be empty) says of it.
struct Progress {
  Reports reports;
  std::function<int32_t(size_t call)> answer;
};

int32_t Follow(uint32_t done, uint32_t total, void* user) {
  auto& progress = *static_cast<Progress*>(user);
  progress.reports.emplace_back(done, total);
  return progress.answer ? progress.answer(progress.reports.size()) : 1;
}

// /pub/tree: two folder levels with files of 1 to 100,000 bytes and an empty folder.
struct TreeFile {
  const char* name;
  size_t size;
};
constexpr TreeFile kTreeFiles[] = {
    {"a.bin", 100000}, {"b.bin", 1}, {"sub/c.bin", 64000}, {"sub/deep/d.bin", 70000}};
constexpr uint32_t kTreeTotal = 234001;
const std::vector<std::string> kTreeContents = {"a.bin=100000", "b.bin=1",          "sub",       "sub/c.bin=64000",
                                                "sub/deep",     "sub/deep/d.bin=70000", "sub/empty"};

class FtpTree : public FtpClient {
 protected:
  void SetUp() override {
    FtpClient::SetUp();
    const fs::path tree = Remote("tree");
    fs::create_directories(tree / "sub" / "deep");
    fs::create_directories(tree / "sub" / "empty");
    int seed = 0;
    for (const TreeFile& file : kTreeFiles)
      std::ofstream(tree / file.name, std::ios::binary) << Pattern(file.size, ++seed);
    connection_ = Connect("ftp://" + Server("explicit") + "/pub", error_);
    ASSERT_EQ(connection_, 0) << MessageOf(error_);
  }
  fs::path Remote(const std::string& name) const { return dir_ / "site" / "pub" / name; }
  bool Get(const std::string& remote, const std::string& local, Progress* progress) {
    error_.Reset();
    fs::remove(dir_ / "ftp.log");
    return ftp::bFtpGet(connection_, remote, Local(local.c_str()), progress ? Follow : nullptr,
                        ftp::kFtpTransferBinary, progress, &error_);
  }
  // The commands the server received since the last get, with their arguments where it logs them.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream log(dir_ / "ftp.log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  size_t Count(const std::string& prefix) const {
    const std::vector<std::string> lines = Log();
    return size_t(std::count_if(lines.begin(), lines.end(), [&](auto& line) { return line.starts_with(prefix); }));
  }
  // Writes `bytes` into the listing of /pub/<folder> (see the server's EXTRA).
  void AddToListing(const std::string& folder, const std::string& bytes) {
    fs::create_directories(Remote(folder));
    std::ofstream(Remote(folder) / ".listing-extra", std::ios::binary) << bytes;
  }

  int32_t connection_ = -1;
  CXError error_;
};

// The tree is listed whole before any byte moves; the reports count the
// whole tree, each file's blocks in turn.
TEST_F(FtpTree, FetchesAFolderWithItsWholeTree) {
  fs::create_directory(dir_ / "into");
  struct Case {
    const char* local;
    const char* root;  // where the tree lands
  } cases[] = {{"out", "out"}, {"into", "into/tree"}, {"out", "out"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    Progress progress;
    ASSERT_TRUE(Get("tree", c.local, &progress)) << MessageOf(error_);
    EXPECT_FALSE(error_.bIsError());
    const Reports expected = {{64000, kTreeTotal},  {100000, kTreeTotal}, {100001, kTreeTotal},
                              {164001, kTreeTotal}, {228001, kTreeTotal}, {234001, kTreeTotal}};
    EXPECT_EQ(progress.reports, expected);
    const fs::path root = dir_ / c.root;
    EXPECT_EQ(Contents(root), kTreeContents);
    int seed = 0;
    for (const TreeFile& file : kTreeFiles) EXPECT_EQ(Read(root / file.name), Pattern(file.size, ++seed)) << file.name;
    const std::vector<std::string> log = Log();
    const auto firstRetr = std::find_if(log.begin(), log.end(), [](auto& line) { return line.starts_with("RETR"); });
    EXPECT_EQ(std::count(log.begin(), firstRetr, "MLSD"), 4) << "every folder listed before the first byte moves";
    EXPECT_EQ(Count("RETR"), 4u);
    fs::remove_all(root);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "into")) << "the caller's folder stays";
}

TEST_F(FtpTree, AnEmptyFolderIsMadeAndAFileInTheWayIsKept) {
  Progress progress;
  EXPECT_TRUE(Get("tree/sub/empty", "out", &progress)) << MessageOf(error_);
  EXPECT_TRUE(fs::is_directory(dir_ / "out"));
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
  EXPECT_TRUE(progress.reports.empty());
  EXPECT_EQ(Count("RETR"), 0u);
  // A local file where the folder should be is not replaced.
  std::ofstream(dir_ / "file") << "kept";
  EXPECT_FALSE(Get("tree", "file", &progress));
  EXPECT_EQ(uint32_t(error_.nCode), ftp::kErrorLocalFile);
  EXPECT_EQ(Read(dir_ / "file"), "kept");
  EXPECT_EQ(Count("RETR"), 0u);
}

// A stop at any block ends the whole fetch and removes what it wrote; a
// stop at the very last block comes when everything is there.
TEST_F(FtpTree, AStopAtAnyBlockEndsTheWholeFetch) {
  fs::create_directory(dir_ / "into");
  struct Case {
    size_t stopAt;     // the report answered 0
    const char* local;
    size_t gets;       // the files asked for
    bool fetched;
  } cases[] = {
      {1, "out", 1, false},   // the first block of the first file
      {2, "out", 1, false},   // the first file's last block
      {3, "out", 2, false},   // in the second file
      {3, "into", 2, false},
      {5, "out", 4, false},   // the first block of the last file
      {6, "out", 4, true},    // the last block of all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stopAt) + " " + c.local);
    Progress progress;
    progress.answer = [&](size_t call) { return call == c.stopAt ? 0 : 1; };
    EXPECT_EQ(Get("tree", c.local, &progress), c.fetched);
    EXPECT_FALSE(error_.bIsError()) << "a stop asked for is no error";
    EXPECT_EQ(progress.reports.size(), c.stopAt) << "no report after the stop";
    EXPECT_EQ(Count("RETR"), c.gets);
    const fs::path root = std::string(c.local) == "into" ? dir_ / "into" / "tree" : dir_ / "out";
    if (c.fetched) {
      EXPECT_EQ(Contents(root), kTreeContents);
      fs::remove_all(root);
    } else {
      EXPECT_FALSE(fs::exists(root)) << "what the fetch wrote is removed";
    }
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "into")) << "the caller's folder stays";
}

TEST_F(FtpTree, AFolderThatVanishesMidFetchFailsTheGet) {
  Progress progress;
  progress.answer = [&](size_t call) {
    if (call == 1) fs::remove_all(Remote("tree") / "sub");
    return 1;
  };
  EXPECT_FALSE(Get("tree", "out", &progress));
  EXPECT_EQ(uint32_t(error_.nCode), ftp::kErrorNotFound);
  EXPECT_NE(MessageOf(error_).find("tree/sub/c.bin"), std::string::npos) << MessageOf(error_);
  EXPECT_EQ(progress.reports.size(), 3u) << "a.bin and b.bin came whole";
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

// Fetched into an existing folder, a parent folder's tree would land beside
// that folder: its name is refused before any exchange.
TEST_F(FtpTree, AParentFolderNameIsRefusedBeforeAnyExchange) {
  ASSERT_TRUE(ftp::bFtpSetCurrentFolder(connection_, "tree/sub", &error_));
  fs::create_directory(dir_ / "into");
  for (const char* remote : {"..", "deep/.."}) {
    SCOPED_TRACE(remote);
    EXPECT_FALSE(Get(remote, "into", nullptr));
    EXPECT_EQ(uint32_t(error_.nCode), ftp::kErrorNotFound);
    EXPECT_EQ(Log(), std::vector<std::string>{}) << "refused before any exchange";
    EXPECT_TRUE(fs::is_empty(dir_ / "into"));
    for (const char* beside : {"a.bin", "sub", "c.bin", "deep"})
      EXPECT_FALSE(fs::exists(dir_ / beside)) << beside << " written beside the local folder";
  }
}

// Listing entries that could climb out of the local folder, or that cannot
// be read, fail the get before any byte moves; /pub/odd holds ok.bin.
TEST_F(FtpTree, AHostileOrUnreadableListingFailsBeforeAnyByteMoves) {
  fs::create_directory(Remote("odd"));
  std::ofstream(Remote("odd") / "ok.bin", std::ios::binary) << "abc";
  struct Case {
    std::string listed;
    uint32_t error;  // 0: fetched
    size_t gets;     // the files asked for
    const char* inMessage;
  } cases[] = {
      {"type=file;size=1; ../x\r\n", ftp::kErrorNotFound, 0, "odd/../x"},
      {"type=dir; ..\r\n", ftp::kErrorNotFound, 0, "odd/.."},
      {"type=dir; .\r\n", ftp::kErrorNotFound, 0, "odd/."},
      {"type=file;size=1; /x\r\n", ftp::kErrorNotFound, 0, "odd//x"},
      {"type=file;size=1; a/b\r\n", ftp::kErrorNotFound, 0, "odd/a/b"},
      {"type=file;size=1; a\\b\r\n", ftp::kErrorNotFound, 0, "odd/a\\b"},
      // A CR ends a line of the listing's text transfer: "b" is a line without facts.
      {"type=file;size=1; a\rb\r\n", ftp::kErrorRead, 0, "b"},
      {std::string("type=file;size=1; a\0b\r\n", 23), ftp::kErrorNotFound, 0, "odd/a"},
      {"type=file;size=1; \r\n", ftp::kErrorNotFound, 0, "odd"},
      {"type=file;size=1;x\r\n", ftp::kErrorRead, 0, "type=file;size=1;x"},
      {"type=file; x\r\n", ftp::kErrorRead, 0, "type=file; x"},
      // The sizes add up to 4 GB less one byte: listed x is asked for and missing.
      {"type=file;size=4294967292; x\r\n", ftp::kErrorNotFound, 2, "odd/x"},
      {"type=file;size=4294967293; x\r\n", ftp::kErrorTooLarge, 0, "odd"},
      // Sizes whose sum passes 64 bits are not wrapped round to a small total.
      {"type=file;size=18446744073709551615; x\r\n", ftp::kErrorTooLarge, 0, "odd"},
      // A file announced (SIZE) larger than what the tree may still take is refused.
      {"type=file;size=0; largest.cab\r\n", ftp::kErrorTooLarge, 2, "odd/largest.cab"},
      {"type=OS.unix=slink:/etc; link\r\n", 0, 1, ""},  // links are left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed);
    AddToListing("odd", c.listed);
    EXPECT_EQ(Get("odd", "out", nullptr), c.error == 0);
    EXPECT_EQ(Count("SIZE"), c.gets);
    if (c.error == 0) {
      EXPECT_EQ(Contents(dir_ / "out"), std::vector<std::string>{"ok.bin=3"});
      fs::remove_all(dir_ / "out");
      continue;
    }
    EXPECT_EQ(uint32_t(error_.nCode), c.error);
    EXPECT_NE(MessageOf(error_).find(c.inMessage), std::string::npos) << MessageOf(error_);
    EXPECT_FALSE(fs::exists(dir_ / "out"));
  }
}

// At most 10,000 files and folders, 16 folder levels below the fetched
// folder, 4 MB a folder listing: one more fails the get before any byte
// moves. At each limit the get goes on (to a file that is missing, or whose
// name is too long to be made locally).
TEST_F(FtpTree, TheTreeIsBounded) {
  auto files = [](size_t count) {
    std::string lines;
    for (size_t i = 0; i < count; ++i) lines += "type=file;size=0; f" + std::to_string(i) + "\r\n";
    return lines;
  };
  auto chain = [&](const std::string& folder, int levels) {
    fs::path path = Remote(folder);
    for (int level = 1; level <= levels; ++level) path /= "l" + std::to_string(level);
    fs::create_directories(path);
    std::ofstream(path / "z.bin") << "z";
  };
  // A listing of exactly `bytes` bytes with the server's own two lines, as
  // the client receives them (a listing is text: each CR LF becomes LF).
  const std::string head = "type=cdir; .\ntype=pdir; ..\n";
  auto sized = [&](size_t bytes) {
    std::string lines;
    const std::string start = "type=file;size=0; ";
    for (size_t left = bytes - head.size(); left > 0;) {
      const size_t line = std::min<size_t>(left, 512);
      lines += start + std::string(line - start.size() - 1, 'n') + "\n";
      left -= line;
    }
    return lines;
  };
  constexpr size_t kListingLimit = 4 * 1024 * 1024;
  AddToListing("many", files(10000));
  AddToListing("toomany", files(10001));
  chain("deep16", 16);
  chain("deep17", 17);
  AddToListing("long", sized(kListingLimit));
  AddToListing("toolong", sized(kListingLimit + 1));
  struct Case {
    const char* remote;
    uint32_t error;
    size_t gets;
  } cases[] = {
      {"many", ftp::kErrorNotFound, 1},  {"toomany", ftp::kErrorRead, 0},
      {"deep16", 0, 1},                  {"deep17", ftp::kErrorRead, 0},
      {"long", ftp::kErrorLocalFile, 0}, {"toolong", ftp::kErrorRead, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    EXPECT_EQ(Get(c.remote, "out", nullptr), c.error == 0);
    EXPECT_EQ(Count("SIZE"), c.gets);
    if (c.error == 0) {
      EXPECT_EQ(Contents(dir_ / "out").size(), 17u) << "16 folders and z.bin";
      fs::remove_all(dir_ / "out");
      continue;
    }
    EXPECT_EQ(uint32_t(error_.nCode), c.error) << MessageOf(error_);
    EXPECT_FALSE(fs::exists(dir_ / "out"));
  }
}

}  // namespace

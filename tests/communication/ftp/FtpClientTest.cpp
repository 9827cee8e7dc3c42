#include "communication/ftp/FtpClient.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "communication/ftp/FtpErrors.h"
#include "tests/communication/ftp/FtpServerFixture.h"

namespace {

TEST_F(FtpClient, ConnectsOnlyInsideTlsAndNamesWhatFailed) {
  const std::string explicitServer = Server("explicit"), implicitServer = Server("implicit");
  const std::string plainServer = Server("plain");
  struct Case {
    std::string address;
    const char* password;
    bool trusted;
    uint32_t error;           // 0: connected
    const char* inMessage;    // a text the error's message holds
  } cases[] = {
      {"ftp://" + explicitServer, "secret", true, 0, ""},
      {"FTPES://" + explicitServer, "secret", true, 0, ""},
      {explicitServer, "secret", true, 0, ""},
      {"ftps://" + implicitServer, "secret", true, 0, ""},
      {"ftp://" + explicitServer + "/pub", "secret", true, 0, ""},
      {"ftp://" + explicitServer + "/nowhere", "secret", true, ftp::kErrorFolder, "/nowhere"},
      {"ftp://" + explicitServer, "wrong", true, ftp::kErrorLoginRefused, "530 refused"},
      {"ftp://" + plainServer, "secret", true, ftp::kErrorConnect, "127.0.0.1"},
      {"ftp://" + explicitServer, "secret", false, ftp::kErrorConnect, "127.0.0.1"},
      {"ftps://" + implicitServer, "secret", false, ftp::kErrorConnect, "127.0.0.1"},
      {"ftp://127.0.0.1:1", "secret", true, ftp::kErrorConnect, "127.0.0.1"},
      {"sftp://" + explicitServer, "secret", true, ftp::kErrorNoProtocol, "sftp://"},
      {"http://" + explicitServer, "secret", true, ftp::kErrorNoProtocol, "http://"},
      {"https://" + explicitServer, "secret", true, ftp::kErrorNoProtocol, "https://"},
      {"ftp://", "secret", true, ftp::kErrorNoProtocol, "ftp://"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address + " " + c.password + (c.trusted ? "" : " untrusted"));
    // Without this, a line logged for an earlier case would be read again. When a case never
    // reaches a server there may be no log at all; the reading loop below then simply runs zero
    // times.
    fs::remove(dir_ / "ftp.log");
    CXError error;
    const int32_t connection = Connect(c.address, error, c.password, c.trusted);
    if (c.error == 0) {
      EXPECT_EQ(connection, 0);
      EXPECT_FALSE(error.bIsError());
    } else {
      EXPECT_EQ(connection, -1) << "a failed connection takes no number";
      EXPECT_EQ(uint32_t(error.nCode), c.error);
      // The message has to carry the detail a user needs, such as the server's own reply "530
      // refused" or the folder "/nowhere", and not just the error number.
      EXPECT_NE(MessageOf(error).find(c.inMessage), std::string::npos) << MessageOf(error);
    }
    std::ifstream log(dir_ / "ftp.log");
    for (std::string line; std::getline(log, line);) {
      EXPECT_NE(line, "PASS clear") << "the account never travels in the clear";
    }
    // Needed in each round: with the previous connection still open, the next successful case
    // would get number 1 instead of the expected 0.
    ftp::FtpDisconnectAll(&error);
  }
}

// Sessions go to the server directly, whatever proxy the environment names.
TEST_F(FtpClient, ConnectsDirectly) {
  const std::string server = Server("explicit");
  for (const char* variable : {"all_proxy", "ftp_proxy"}) {
    SCOPED_TRACE(variable);
    ASSERT_EQ(setenv(variable, "http://127.0.0.1:1", 1), 0);  // nothing listens there
    CXError error;
    // Success is the proof here: had the client used the proxy just set, the connection would have
    // failed. The checks are `EXPECT`, which do not leave the test, so the variable is still
    // removed afterwards and cannot reach later tests.
    EXPECT_EQ(Connect("ftp://" + server + "/pub", error), 0);
    EXPECT_FALSE(error.bIsError());
    unsetenv(variable);
    ftp::FtpDisconnectAll(&error);
  }
}

// The port argument serves an address that names none; a port in the address wins.
TEST_F(FtpClient, TakesThePortArgumentWhenTheAddressHasNone) {
  const std::string server = Server("explicit");
  const auto port = uint16_t(std::stoi(server.substr(server.find(':') + 1)));
  CXError error;
  EXPECT_EQ(ftp::nFtpConnectByAddress("ftp://127.0.0.1/pub", "account", "secret", port, true, 5, &error,
                                      Certificate()),
            0)
      << MessageOf(error);
  // The port argument is the working one, so only the use of port 1 from the address can make this
  // call fail.
  EXPECT_EQ(ftp::nFtpConnectByAddress("ftp://127.0.0.1:1/pub", "account", "secret", port, true, 5, &error,
                                      Certificate()),
            -1);
  EXPECT_EQ(uint32_t(error.nCode), ftp::kErrorConnect);
}

// Each report overwrites the one before, so the pair left after a get is the last report. The
// answer 1 lets the transfer go on; 0 would stop it.
int32_t KeepProgress(uint32_t done, uint32_t total, void* user) {
  auto* seen = static_cast<std::pair<uint32_t, uint32_t>*>(user);
  *seen = {done, total};
  return 1;
}

// Before fetching, the client asks for a listing of the name with "*" added and goes on only if
// the exact name is in it. For "a" the request is "NLST a*", which finds "a.cab"; that is not "a",
// so the get ends as not found and no RETR is sent. For "sub/b.cab" the pattern holds only the
// last part, "b.cab*".
TEST_F(FtpClient, GetsFromTheCurrentFolderAndNamesWhatFailed) {
  CXError error;
  const int32_t connection = Connect(Server("explicit"), error);
  ASSERT_EQ(connection, 0);
  ASSERT_TRUE(ftp::bFtpSetCurrentFolder(connection, "/pub", &error));
  // The folder must exist before the cases run: the row with "into" as its local name expects the
  // file inside it as "into/a.cab".
  fs::create_directory(dir_ / "into");
  struct Case {
    const char* remote;
    const char* local;
    uint32_t error;        // 0: fetched
    const char* written;   // the local file a fetch writes
    size_t size;
    const char* listing;   // the name listing asked for; "" for none
  } cases[] = {
      {"a.cab", "out", 0, "out", kPackageSize, "NLST a.cab*"},
      {"/pub/a.cab", "out", 0, "out", kPackageSize, "NLST a.cab*"},
      {"sub/b.cab", "out", 0, "out", 1, "NLST b.cab*"},
      {"a.cab", "into", 0, "into/a.cab", kPackageSize, "NLST a.cab*"},  // an existing folder takes the remote name
      {"missing.cab", "out", ftp::kErrorNotFound, "", 0, "NLST missing.cab*"},
      {"a", "out", ftp::kErrorNotFound, "", 0, "NLST a*"},  // listed only as the start of "a.cab"
      {"a*.cab", "out", ftp::kErrorNotFound, "", 0, ""},
      {"a.ca?", "out", ftp::kErrorNotFound, "", 0, ""},
      {"", "out", ftp::kErrorNotFound, "", 0, ""},
      {"sub/", "out", ftp::kErrorNotFound, "", 0, ""},
      {"a\r\nDELE a.cab", "out", ftp::kErrorNotFound, "", 0, ""},  // a line break never reaches a command
      {"largest.cab", "out", ftp::kErrorNotFound, "", 0, "NLST largest.cab*"},  // 4 GB less one byte is taken; it is missing
      {"over.cab", "out", ftp::kErrorTooLarge, "", 0, "NLST over.cab*"},        // announced 4 GB: refused before the get
      {"short.cab", "out", ftp::kErrorRead, "", 0, "NLST short.cab*"},
      {"a.cab", "none/out", ftp::kErrorLocalFile, "", 0, "NLST a.cab*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.remote) + " -> " + c.local);
    fs::remove(dir_ / "ftp.log");
    std::pair<uint32_t, uint32_t> seen;
    // One error object serves the whole table, so a failure left from the previous row would spoil
    // the check for no error in the next successful one.
    error.Reset();
    const bool fetched =
        ftp::bFtpGet(connection, c.remote, Local(c.local), KeepProgress, ftp::kFtpTransferBinary, &seen, &error);
    EXPECT_EQ(fetched, c.error == 0);
    if (c.error == 0) {
      EXPECT_FALSE(error.bIsError());
      EXPECT_EQ(fs::file_size(dir_ / c.written), c.size);
      // The last report must have done equal to total, and both equal to the file's size.
      EXPECT_EQ(seen, std::make_pair(uint32_t(c.size), uint32_t(c.size)));
      // The failing rows check that "out" does not exist, so a fetched file must not be left for
      // them to find.
      fs::remove(dir_ / c.written);
    } else {
      EXPECT_EQ(uint32_t(error.nCode), c.error);
      EXPECT_FALSE(fs::exists(dir_ / "out")) << "a failed get leaves no local file";
      // Together with the check for "DELE a.cab" in the log, this shows that the name with a line
      // break did not delete anything on the server.
      EXPECT_TRUE(fs::exists(dir_ / "site" / "pub" / "a.cab"));
    }
    std::ifstream log(dir_ / "ftp.log");
    bool listed = false;
    for (std::string line; std::getline(log, line);) {
      EXPECT_NE(line, "RETR over.cab") << "refused before the get";
      EXPECT_NE(line, "RETR missing.cab") << "a name not listed is not fetched";
      EXPECT_NE(line, "RETR a") << "a name not listed is not fetched";
      EXPECT_NE(line, "DELE a.cab");
      listed = listed || line == c.listing;
      // The expected listing is the one line that may hold a "*", because the client adds it. A
      // "*" or "?" in any other line would mean that a wildcard from the caller's name had been
      // sent.
      if (line != c.listing) {
        EXPECT_EQ(line.find_first_of("*?"), std::string::npos) << "a wildcard name is refused before any exchange";
      }
    }
    // Works in both directions: a row with a listing requires that it was asked for, and a row
    // with "" requires that `listed` stayed false.
    EXPECT_EQ(listed, *c.listing != 0);
  }
}

// A failed change must leave the session where it was. Entering "sub" by its relative name after
// the failure, and then fetching "b.cab" from it, works only if the current folder is still /pub.
TEST_F(FtpClient, AFolderThatCannotBeEnteredLeavesTheCurrentOne) {
  CXError error;
  const int32_t connection = Connect(Server("explicit"), error);
  ASSERT_EQ(connection, 0);
  ASSERT_TRUE(ftp::bFtpSetCurrentFolder(connection, "/pub", &error));
  EXPECT_FALSE(ftp::bFtpSetCurrentFolder(connection, "nowhere", &error));
  EXPECT_EQ(uint32_t(error.nCode), ftp::kErrorFolder);
  EXPECT_NE(MessageOf(error).find("nowhere"), std::string::npos);
  ASSERT_TRUE(ftp::bFtpSetCurrentFolder(connection, "sub", &error)) << "relative to /pub";
  EXPECT_TRUE(ftp::bFtpGet(connection, "b.cab", Local("out"), nullptr, ftp::kFtpTransferBinary, nullptr, &error));
  // An unknown connection number is reported according to the call: a folder change gives the
  // folder error, a get gives the connect error.
  EXPECT_FALSE(ftp::bFtpSetCurrentFolder(1, "/pub", &error)) << "no connection 1";
  EXPECT_EQ(uint32_t(error.nCode), ftp::kErrorFolder);
  EXPECT_FALSE(ftp::bFtpGet(-1, "b.cab", Local("out2"), nullptr, ftp::kFtpTransferBinary, nullptr, &error));
  EXPECT_EQ(uint32_t(error.nCode), ftp::kErrorConnect);
}

// Numbers are given in order and only to connections that succeed: 0, then a failure with -1, then
// 1. After the disconnect the old number 1 is refused, and the next connection is 0 again.
TEST_F(FtpClient, NumbersStartAgainAfterDisconnectAll) {
  const std::string server = Server("explicit");
  CXError error;
  EXPECT_EQ(Connect(server, error), 0);
  EXPECT_EQ(Connect("ftp://" + server + "/nowhere", error), -1);
  EXPECT_EQ(Connect("ftp://" + server + "/pub", error), 1) << "a failed connection took no number";
  ftp::FtpDisconnectAll(&error);
  EXPECT_FALSE(ftp::bFtpGet(1, "a.cab", Local("out"), nullptr, ftp::kFtpTransferBinary, nullptr, &error))
      << "closed";
  EXPECT_EQ(Connect("ftp://" + server + "/pub/sub", error), 0);
  // The name "b.cab" has no path, so it is found only if the folder from the address, /pub/sub,
  // became the current folder of this connection.
  EXPECT_TRUE(ftp::bFtpGet(0, "b.cab", Local("out"), nullptr, ftp::kFtpTransferBinary, nullptr, &error))
      << "the new connection 0 is in its own folder";
}

// Mode 1 asks the server for a text transfer; any other mode for a binary one.
TEST_F(FtpClient, TheModeChoosesATextOrBinaryTransfer) {
  CXError error;
  const int32_t connection = Connect("ftp://" + Server("explicit") + "/pub", error);
  ASSERT_EQ(connection, 0);
  struct Case {
    ftp::FtpTransferMode mode;
    const char* type;
  } cases[] = {{ftp::kFtpTransferText, "TYPE A"}, {ftp::kFtpTransferBinary, "TYPE I"}, {ftp::kFtpTransferText, "TYPE A"}};
  // Text comes again after binary to show that the mode is applied for each get and does not stay
  // as the previous one left it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The first and third cases look for the same "TYPE A" line, so an old log would let the third
    // pass on the first one's request.
    fs::remove(dir_ / "ftp.log");
    EXPECT_TRUE(ftp::bFtpGet(connection, "sub/b.cab", Local("out"), nullptr, c.mode, nullptr, &error));
    std::ifstream log(dir_ / "ftp.log");
    bool asked = false;
    for (std::string line; std::getline(log, line);) asked = asked || line == c.type;
    EXPECT_TRUE(asked);
  }
}

// An empty user name with a password logs in as "anonymous" with that password.
TEST_F(FtpClient, APasswordWithoutAUserLogsInAsAnonymous) {
  const std::string server = Server("explicit");
  struct Case {
    const char* user;
    const char* password;
    bool connected;
    const char* userLine;  // what the server was told
  } cases[] = {
      {"", "secret", true, "USER anonymous"},
      {"", "wrong", false, "USER anonymous"},
      {"account", "secret", true, "USER account"},
      {"", "", false, "USER anonymous"},  // no account at all: the server's anonymous login, no password of ours
  };
  // The user name sent is checked even where the login is refused, since the server logs the USER
  // line before it judges the password.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password);
    fs::remove(dir_ / "ftp.log");
    CXError error;
    // The 21 has no effect here, because the address from the fixture already names its port and
    // that one wins.
    const int32_t connection =
        ftp::nFtpConnectByAddress(server, c.user, c.password, 21, true, 5, &error, Certificate());
    EXPECT_EQ(connection, c.connected ? 0 : -1);
    if (!c.connected) {
      EXPECT_EQ(uint32_t(error.nCode), ftp::kErrorLoginRefused);
    }
    std::ifstream log(dir_ / "ftp.log");
    bool told = false;
    for (std::string line; std::getline(log, line);) told = told || line == c.userLine;
    EXPECT_TRUE(told);
    ftp::FtpDisconnectAll(&error);
  }
}

using Reports = std::vector<std::pair<uint32_t, uint32_t>>;

// Unlike `KeepProgress`, this keeps the whole sequence of reports, so their number and order can
// be compared too.
int32_t KeepReports(uint32_t done, uint32_t total, void* user) {
  static_cast<Reports*>(user)->emplace_back(done, total);
  return 1;
}

// Progress follows the blocks of 64,000 bytes written, then the last, shorter one.
TEST_F(FtpClient, ProgressFollowsEachBlockWritten) {
  // The sizes lie on both sides of the block limit. Exactly 64,000 bytes give one report with no
  // empty one after it, and 64,001 give a second for the single byte left. The package of 150,000
  // is reported at 64,000, 128,000 and 150,000. An empty file gives no report, yet the get
  // succeeds and creates an empty local file.
  CXError error;
  const int32_t connection = Connect("ftp://" + Server("explicit") + "/pub", error);
  ASSERT_EQ(connection, 0);
  struct Case {
    size_t size;
    Reports reports;
  } cases[] = {
      {1, {{1, 1}}},
      {63999, {{63999, 63999}}},
      {64000, {{64000, 64000}}},
      {64001, {{64000, 64001}, {64001, 64001}}},
      {128000, {{64000, 128000}, {128000, 128000}}},
      {kPackageSize, {{64000, 150000}, {128000, 150000}, {150000, 150000}}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the server is asked for it.
    std::ofstream(dir_ / "site" / "pub" / "sized.cab", std::ios::binary) << std::string(c.size, 'z');
    // A new list for each case, since the callback only appends.
    Reports reports;
    EXPECT_TRUE(
        ftp::bFtpGet(connection, "sized.cab", Local("out"), KeepReports, ftp::kFtpTransferBinary, &reports, &error));
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(fs::file_size(dir_ / "out"), c.size);
  }
}

// Counts the call through `user` first and then compares, so the first report is answered with 1
// and the second with 0.
int32_t StopAtTheSecond(uint32_t, uint32_t, void* user) { return ++*static_cast<int*>(user) == 2 ? 0 : 1; }

// The package would give three reports if it ran to its end. Stopping at the second, after 128,000
// of 150,000 bytes, leaves the count at 2 and the partial local file removed.
TEST_F(FtpClient, AProgressAnswerOfZeroAfterABlockStopsTheGetThere) {
  CXError error;
  const int32_t connection = Connect("ftp://" + Server("explicit") + "/pub", error);
  ASSERT_EQ(connection, 0);
  int calls = 0;
  EXPECT_FALSE(
      ftp::bFtpGet(connection, "a.cab", Local("out"), StopAtTheSecond, ftp::kFtpTransferBinary, &calls, &error));
  EXPECT_EQ(calls, 2) << "no report after the stop";
  // A caller tells a stop from a failure by this: both return false, but only a failure sets the
  // error object.
  EXPECT_FALSE(error.bIsError()) << "a stop asked for is no error";
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

int32_t StopAtOnce(uint32_t, uint32_t, void* user) {
  ++*static_cast<int*>(user);
  return 0;
}

// The stop comes at the very first report, with most of the file still to be sent. The same
// connection must then be able to fetch the same file in full, so the transfer broken off may not
// leave the session unusable.
TEST_F(FtpClient, AProgressAnswerOfZeroStopsTheGet) {
  CXError error;
  const int32_t connection = Connect("ftp://" + Server("explicit") + "/pub", error);
  ASSERT_EQ(connection, 0);
  int calls = 0;
  EXPECT_FALSE(ftp::bFtpGet(connection, "a.cab", Local("out"), StopAtOnce, ftp::kFtpTransferBinary, &calls, &error));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  EXPECT_TRUE(ftp::bFtpGet(connection, "a.cab", Local("out"), nullptr, ftp::kFtpTransferBinary, nullptr, &error))
      << "the connection serves the next get";
}

// A local file that cannot take the whole transfer: the file-size limit of
// this process stops the writes.
TEST_F(FtpClient, AFailedLocalWriteIsNamedAndLeavesNoFile) {
  CXError error;
  const int32_t connection = Connect("ftp://" + Server("explicit") + "/pub", error);
  ASSERT_EQ(connection, 0);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with an error that the client can report, so this has to come before
  // the limit is lowered.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  // Half of 150,000 is 75,000 bytes: the first block of 64,000 fits and the second cannot be
  // written whole. Only the soft limit is lowered, because a process without privileges could not
  // raise its hard limit again.
  small.rlim_cur = kPackageSize / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, so that the limit and the signal handler are restored
  // first. Both apply to the whole process and would otherwise affect any file written after this
  // point.
  const bool fetched =
      ftp::bFtpGet(connection, "a.cab", Local("out"), nullptr, ftp::kFtpTransferBinary, nullptr, &error);
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(fetched);
  EXPECT_EQ(uint32_t(error.nCode), ftp::kErrorWrite);
  // The message must contain the full local path, so the user can see which file could not be
  // written.
  EXPECT_NE(MessageOf(error).find(Local("out")), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/VersionResources.h"
#include "tools/fixturekit/LauncherBlockWriter.h"

namespace {

namespace fs = std::filesystem;

// The program itself, started as a user starts it, with a framework that is
// nowhere to be found.
TEST(LauncherProgram, AMissingFrameworkEndsWithItsMessageAndAFailureExitCode) {
  const fs::path dir = fs::temp_directory_path() / ("kp-launcher-program-" + std::to_string(getpid()));
  fs::create_directories(dir / "empty");
  fixture::Bytes program;
  ASSERT_TRUE(fixture::ReadFileBytes(KP_FRAMEWORK_DIR "/appcentre200", program));
  fixture::LauncherRecord record;
  record.applicationName = u"Table.exe";
  const fixture::Bytes tail =
      fixture::WriteLauncherResources(program.size(), {{"INFOEXE", 124, fixture::WriteLauncherRecord(record)}});
  program.insert(program.end(), tail.begin(), tail.end());
  const fs::path file = dir / "table";
  ASSERT_TRUE(fixture::WriteFileBytes(file.string(), program));
  fs::permissions(file, fs::perms::owner_all);
  const std::string command = "KP_DEVICE_ROOT=" + dir.string() + " KP_FRAMEWORK_DIR=" + (dir / "empty").string() +
                              " " + file.string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255) << output;
  EXPECT_NE(output.find("Unable to find kp200vm.dll DLL."), std::string::npos) << output;
  fs::remove_all(dir);
}

// The program file carries its version block, in French, as the system
// shows it.
TEST(LauncherProgram, CarriesItsVersionBlock) {
  std::vector<platform::VersionValue> values;
  ASSERT_TRUE(platform::ReadFileVersionValues(KP_FRAMEWORK_DIR "/appcentre200", &values));
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"CompanyName", u"Morvane"},
      {u"FileDescription", u"Centre de contr\u00f4le des applications mobiles"},
      {u"ProductName", u"appcentre200"},
      {u"FileVersion", u"20.0.2.0"},
      {u"ProductVersion", u"20.0.2.0"},
      {u"KVVersion", u"20.0"},
  };
  ASSERT_EQ(values.size(), expected.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i].translation, 0x040C04B0u) << i;
    EXPECT_EQ(values[i].name, expected[i].first) << i;
    EXPECT_EQ(values[i].value, expected[i].second) << i;
  }
}

}  // namespace

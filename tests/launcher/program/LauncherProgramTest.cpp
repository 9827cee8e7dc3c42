#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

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

}  // namespace

#pragma once
// Runs an application end to end as the launcher runs it: the fixture kit
// writes the library container, kpack makes the program and the program
// runs headless with the framework's kp200vm.so, its trace lines on its
// standard output. Each test gets a folder of its own under the temporary
// folder, and its program a name of its own (a program runs once at a time
// by its name).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/fixturekit/ApplicationWriter.h"

class CPackedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kp-packedrun-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "App");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Packs the application and runs it; its standard output in *output,
  // its exit status answered (-1 when it could not run). The project file
  // gets the extra lines given.
  int nRun(const fixture::ApplicationSpec& spec, std::string* output, const std::string& projectLines = "") {
    const std::string name(spec.name.begin(), spec.name.end());
    std::string error;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    if (bytes.empty() || !fixture::WriteFileBytes((root_ / "App" / (name + ".kvl")).string(), bytes)) return -1;
    std::ofstream((root_ / "App" / "project.ini").string())
        << "[APPLICATION]\nNAME=" << name << "\nCONTAINER=" << name << ".kvl\nFRAMEWORK=x\n" << projectLines;
    std::ofstream((root_ / "App" / "settings.kx").string())
        << "[RUN]\n" << runSettings_ << "[FRAMEWORK]\nVMPATH=" KP_FRAMEWORK_DIR "/kp200vm.so\n";
    const std::string app = (root_ / "App").string();
    const std::string pack = KP_FRAMEWORK_DIR "/kpack '" + app + "' '" + app + "/" + name + "' > /dev/null";
    if (std::system(pack.c_str()) != 0) return -1;
    const std::string run = "KP_DEVICE_ROOT='" + root_.string() + "' '" + app + "/" + name + "' 2>&1";
    FILE* pipe = popen(run.c_str(), "r");
    if (!pipe) return -1;
    char line[512];
    while (fgets(line, sizeof line, pipe)) *output += line;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path root_;
  // The [RUN] section of the program's settings: without a user interface
  // unless a test opens windows.
  std::string runSettings_ = "NO_USER_INTERFACE=1\n";
};

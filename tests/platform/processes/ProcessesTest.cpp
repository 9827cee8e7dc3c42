/*
 * Starts real child processes and checks their exit codes, arguments, open descriptors, waiting,
 * termination and start errors. For several cases the child is this same program: OwnProgram finds
 * its path, and the initializer of kHelperRan, which runs before main, sees the helper flag, acts
 * on it and ends the process. RunToEnd wraps the usual order of start, wait, read exit code,
 * close.
 */
#include "platform/Processes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/LastError.h"
#include "platform/Threads.h"

namespace platform {
namespace {

constexpr char kHelperFlag[] = "--kp-process-helper";
const std::string kUnsafeArgument = "two words; exit 9 $(false) `false` *";

// This test program doubles as the child: started with kHelperFlag it acts
// before the tests run. "exit N" ends with N; "sleep" waits to be killed;
// "check" ends with 0 when it got exactly the one unsafe argument unchanged;
// "closed N" ends with 0 when it has no descriptor N.
std::vector<std::string> OwnArguments() {
  // The kernel ends each argument with a zero byte, so "a\0\0b\0" yields "a", an empty argument
  // and "b". Reading it here works before main has been given its arguments.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// Must stay below kUnsafeArgument: globals of one source file are initialized in order, and the
// "check" branch reads that string.
const bool kHelperRan = [] {
  std::vector<std::string> arguments = OwnArguments();
  // An ordinary test run leaves here. Past this line each path ends the process or sleeps, so a
  // helper does not start the tests.
  if (arguments.size() < 3 || arguments[1] != kHelperFlag) return false;
  if (arguments[2] == "exit" && arguments.size() == 4) _exit(std::stoi(arguments[3]));
  if (arguments[2] == "sleep") {
    for (;;) pause();
  }
  if (arguments[2] == "check") _exit(arguments.size() == 4 && arguments[3] == kUnsafeArgument ? 0 : 1);
  // F_GETFD fails on a number that is no open descriptor, so a negative result means nothing was
  // inherited.
  if (arguments[2] == "closed" && arguments.size() == 4) _exit(fcntl(std::stoi(arguments[3]), F_GETFD) < 0 ? 0 : 1);
  _exit(100);
}();

std::string OwnProgram() {
  char path[4096];
  // readlink adds no terminator, so the string is built from the returned length; a failure gives
  // an empty path.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return std::string(path, length > 0 ? length : 0);
}

uint32_t RunToEnd(const std::string& program, const std::vector<std::string>& arguments) {
  ObjectHandle process = StartProcess(program, arguments);
  EXPECT_NE(process, kNoObject);
  EXPECT_EQ(WaitForObject(process, 5000), 0u);
  // Starting from kStillActive keeps a failed query from looking like exit code 0.
  uint32_t exitCode = kStillActive;
  EXPECT_TRUE(GetProcessExitCode(process, &exitCode));
  CloseObject(process);
  return exitCode;
}

TEST(ProcessTest, GivesTheExitCodeOfTheChild) {
  EXPECT_EQ(RunToEnd("/bin/true", {}), 0u);
  EXPECT_EQ(RunToEnd("/bin/false", {}), 1u);
  EXPECT_EQ(RunToEnd(OwnProgram(), {kHelperFlag, "exit", "7"}), 7u);
}

TEST(ProcessTest, PassesArgumentsWithoutAShell) {
  EXPECT_EQ(RunToEnd(OwnProgram(), {kHelperFlag, "check", kUnsafeArgument}), 0u);
}

TEST(ProcessTest, ChildInheritsNoOpenFile) {
  int fd = open("/proc/self/exe", O_RDONLY);  // inheritable: no O_CLOEXEC
  ASSERT_GE(fd, 3);
  EXPECT_EQ(RunToEnd(OwnProgram(), {kHelperFlag, "closed", std::to_string(fd)}), 0u);
  close(fd);
}

TEST(ProcessTest, WaitTimesOutAndTerminateSetsTheExitCode) {
  uint32_t pid = 0;
  ObjectHandle process = StartProcess(OwnProgram(), {kHelperFlag, "sleep"}, &pid);
  ASSERT_NE(process, kNoObject);
  EXPECT_GT(pid, 0u);
  EXPECT_EQ(WaitForObject(process, 30), kWaitTimedOut);
  uint32_t exitCode = 0;
  EXPECT_TRUE(GetProcessExitCode(process, &exitCode));
  EXPECT_EQ(exitCode, kStillActive);
  EXPECT_TRUE(TerminateProcess(process, 55));
  EXPECT_EQ(WaitForObject(process, 5000), 0u);
  EXPECT_TRUE(GetProcessExitCode(process, &exitCode));
  EXPECT_EQ(exitCode, 55u);
  EXPECT_TRUE(TerminateProcess(process, 1));  // already ended: nothing to do
  CloseObject(process);
}

TEST(ProcessTest, ReportsProgramsThatCannotStart) {
  EXPECT_EQ(StartProcess("/nonexistent/program", {}), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  // A file without execute rights, then one with them that is no program.
  char path[] = "/tmp/kp-process-test-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Neither a binary header nor a #! line, so the kernel cannot run it once the mode allows the
  // attempt.
  ASSERT_EQ(write(fd, "data\n", 5), 5);
  close(fd);
  chmod(path, 0644);
  EXPECT_EQ(StartProcess(path, {}), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  chmod(path, 0755);
  EXPECT_EQ(StartProcess(path, {}), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorBadExeFormat);
  unlink(path);
  EXPECT_EQ(StartProcess("", {}), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  uint32_t exitCode = 0;
  EXPECT_FALSE(GetProcessExitCode(kNoObject, &exitCode));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

}  // namespace
}  // namespace platform

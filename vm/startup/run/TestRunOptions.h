#pragma once
// The test-run options the run road uses, read from the options text of a
// launch block: words "/KEY=value" (a value in double quotes may hold
// blanks), "/KEY" alone for the flags. Other words are passed over.
#include <cstdint>
#include <string>

struct STestRunOptions {
  std::u16string go;       // GO: the element the test run starts with
  std::u16string test;     // TEST: the test to run
  std::u16string dllTest;  // DLLTEST: the folder of the test runner's library
  std::u16string opt;      // OPT: the launch block's name
  int32_t kvFile = 0;      // KVFILE
  bool et = false;         // ET
};

// The KVFILE value that asks for the test runner.
constexpr int32_t kTestRunnerFile = 17;

STestRunOptions ParseTestRunOptions(const std::u16string& text);

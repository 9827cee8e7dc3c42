#pragma once
// What the archive tests share: a fresh device root per test, host paths of
// device files, the outside archivers (zip, unzip, 7z, Python's zipfile)
// run on them, and mixed test data.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "common/text/Utf8.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace archive_fixtures {

using Bytes = std::string;

// Text-like and random bytes mixed, reproducible from the seed.
inline Bytes MixedBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes;
  bytes.reserve(size);
  static const char kWords[] = "the quick brown fox jumps over the lazy dog 0123456789\n";
  while (bytes.size() < size) {
    if (random() % 3 == 0) {
      for (int i = 0; i < 64 && bytes.size() < size; ++i) bytes.push_back(char(random()));
    } else {
      bytes.append(kWords, std::min(sizeof(kWords) - 1, size - bytes.size()));
    }
  }
  return bytes;
}

class ArchiveTest : public TemporaryDeviceRoot {
 protected:
  // u"\\a\\b.zip" on the device for "a/b.zip" on the host.
  static std::u16string Device(const std::string& relative) {
    std::u16string path = u"\\" + Utf8ToUtf16(relative);
    for (char16_t& c : path)
      if (c == u'/') c = u'\\';
    return path;
  }
  void WriteHost(const std::string& relative, const Bytes& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }
  Bytes ReadHost(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The exit code of a shell command run in the root, its output silenced.
  int Run(const std::string& command) const {
    const std::string line = "cd '" + root_ + "' && " + command + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Python's zipfile: tests every entry (with the password) and answers 0
  // when all is well.
  int PythonTest(const std::string& archive, const std::string& password = "") const {
    const std::string pwd = password.empty() ? "None" : "b'" + password + "'";
    return Run("python3 -c \"import zipfile,sys; z=zipfile.ZipFile('" + archive + "'); z.setpassword(" + pwd +
               "); sys.exit(0 if z.testzip() is None else 1)\"");
  }
};

}  // namespace archive_fixtures

// The component loaded, attached, given its object and unloaded again and
// again through the machine's component manager: the component object is
// initialised and terminated each time, and nothing stays behind (leaks
// are LeakSanitizer's to see; threads are counted here).
#include <gtest/gtest.h>

#include <dirent.h>

#include "common/text/Utf8.h"
#include "tests/support/MachineComponentManagerTest.h"

namespace {

constexpr uint32_t kCommunication = 10;

size_t nThreads() {
  size_t n = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) n += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return n;
}

using LoadLoop = MachineComponentManagerTest;

TEST_F(LoadLoop, TwoHundredLoadsAndUnloads) {
  size_t threadsAfterFirst = 0;
  for (int round = 0; round < 200; ++round) {
    CXError error;
    void* library = m_manager->pclGetLibrary(kCommunication, false, 0, &error);
    ASSERT_NE(library, nullptr) << "round " << round << ": " << error.nCode;
    ASSERT_NE(m_manager->hGetLoadedModule(kCommunication), nullptr);
    ASSERT_TRUE(m_manager->bUnloadAll()) << round;
    ASSERT_EQ(m_manager->hGetLoadedModule(kCommunication), nullptr) << round;
    if (round == 0) threadsAfterFirst = nThreads();
  }
  EXPECT_LE(nThreads(), threadsAfterFirst) << "no thread left by the rounds";
}

}  // namespace

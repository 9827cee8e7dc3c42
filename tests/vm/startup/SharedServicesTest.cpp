// The services every library takes from the machine at attach: its text
// service (12) and its string allocator (13), asked through the machine's
// Execution export of kp200vm.so loaded by file name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "common/component/ProtocolRecords.h"

namespace {

TEST(SharedServices, TheTextServiceAndTheStringAllocatorAreHandedOut) {
  void* handle = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto execution = reinterpret_cast<ExecutionFn>(dlsym(handle, "Execution"));
  ASSERT_NE(execution, nullptr);
  EXPECT_NE(execution(kExecGetService, kServiceTextService, 0), 0u);
  EXPECT_NE(execution(kExecGetService, kServiceStringAllocator, 0), 0u);
}

}  // namespace

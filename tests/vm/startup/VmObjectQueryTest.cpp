// The virtual machine's object query as a component reaches it: by its
// exported name, from kp200vm.so loaded by file name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "vm/code/containers/ContainerOperations.h"

namespace {

using QueryFn = void* (*)(uint32_t, uintptr_t, uintptr_t) noexcept;

TEST(VmObjectQuery, HandsOutNewContainersAndNothingForUnknownIds) {
  void* handle = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto query = reinterpret_cast<QueryFn>(dlsym(handle, "pQueryProxy"));
  ASSERT_NE(query, nullptr);
  for (uint32_t id : {13u, 113u}) {
    auto* first = static_cast<ILibraryContainer*>(query(id, 0, 0));
    auto* second = static_cast<ILibraryContainer*>(query(id, 0, 0));
    ASSERT_NE(first, nullptr) << id;
    EXPECT_NE(first, second) << "each request makes a new container";
    first->Destroy();
    second->Destroy();
  }
  EXPECT_EQ(query(9999, 0, 0), nullptr);
}

TEST(VmObjectQuery, ExecutionAnswersTheServiceTable) {
  void* handle = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  using ExecutionFn = uintptr_t (*)(uint32_t, uintptr_t, uintptr_t) noexcept;
  auto execution = reinterpret_cast<ExecutionFn>(dlsym(handle, "Execution"));
  ASSERT_NE(execution, nullptr);
  EXPECT_EQ(execution(3053, 8, 0), 20u);   // the machine's version
  EXPECT_EQ(execution(3053, 99, 0), 0u);   // outside the table
  EXPECT_EQ(execution(1234, 8, 0), 0u);    // not a service request
}

}  // namespace

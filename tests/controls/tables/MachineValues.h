#pragma once
// The machine's value operations bound into the control library, as when
// the library is attached: totals convert, add and divide through them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "common/component/ValueOperationBinding.h"

class MachineValues {
 public:
  void Bind() {
    machine_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(machine_, nullptr);
    ASSERT_TRUE(BindConversionFromVm(machine_, 2, 1));
    ASSERT_TRUE(BindCalcFromVm(machine_, 2, 1));
  }
  void Unbind() {
    BindCalcFromVm(nullptr, 2, 1);
    BindConversionFromVm(nullptr, 2, 1);
    if (machine_) dlclose(machine_);
    machine_ = nullptr;
  }

 private:
  void* machine_ = nullptr;
};

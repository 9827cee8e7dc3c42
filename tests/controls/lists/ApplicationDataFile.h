#pragma once
// The engine's file "Note" (EngineDataFile.h) as the application's data
// source, with the machine's conversions and comparisons bound for the
// library's values, as the library finds them in a running application.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "common/component/ValueOperationBinding.h"
#include "controls/objectmodel/application/Application.h"
#include "tests/controls/lists/EngineDataFile.h"

namespace enginefile {

class ApplicationDataFile {
 public:
  void Start(int32_t records) {
    file.Start(records);
    ASSERT_NE(file.context, nullptr);
    pTheApplication()->SetDefaultDataSource(file.context);
    machine_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(machine_, nullptr);
    ASSERT_TRUE(BindConversionFromVm(machine_, 2, 1)) << "the machine's conversions";
    ASSERT_TRUE(BindCalcFromVm(machine_, 2, 1)) << "the machine's comparisons";
  }
  void Stop() {
    BindCalcFromVm(nullptr, 2, 1);
    BindConversionFromVm(nullptr, 2, 1);
    if (machine_) dlclose(machine_);
    machine_ = nullptr;
    if (CApplication* application = pTheApplication()) application->SetDefaultDataSource(nullptr);
    file.Stop();
  }

  EngineDataFile file;

 private:
  void* machine_ = nullptr;
};

}  // namespace enginefile

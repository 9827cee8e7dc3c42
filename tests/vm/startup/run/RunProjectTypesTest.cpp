// The running project's type context is the machine's default one, so code
// that runs outside any code instance of the project finds its classes.
#include <gtest/gtest.h>

#include "vm/code/project/Project.h"
#include "vm/startup/run/RunProject.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

class CNoComponents final : public IComponentElementSource {
 public:
  bool bLoadComponentElementTables(int32_t, uint32_t, void*, SComponentEntry*, CXError*) noexcept override {
    return false;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return nullptr; }
  CComponentBase* pManagerLibraryObject(int32_t) noexcept override { return nullptr; }
  int32_t nPlatformCode() noexcept override { return 0; }
  const char16_t* pszPlatformName() noexcept override { return nullptr; }
};

TEST(RunProjectTypes, TheMainProjectsTypeContextIsTheDefaultWhileTheProjectLives) {
  CNoComponents components;
  {
    CRunProject run;
    int stackMark = 0;
    ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
    ASSERT_NE(run.pProject(), nullptr);
    EXPECT_EQ(pDefaultTypeContext(), &run.pProject()->TypeContext());
  }
  EXPECT_EQ(pDefaultTypeContext(), nullptr) << "taken back before the project goes";
}

}  // namespace

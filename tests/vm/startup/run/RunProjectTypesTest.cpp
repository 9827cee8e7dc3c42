// The running project's type context is the machine's default one, so code
// that runs outside any code instance of the project finds its classes.
#include <gtest/gtest.h>

#include "vm/code/project/Project.h"
#include "vm/startup/run/RunProject.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "tests/vm/variables/NoComponents.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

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

// Objects of a class named at run time: the name popped, a new object of
// the class the running code's types know by it pushed with its one
// reference, and an unknown or missing name refused with 1081.
#include "vm/native/objects/NamedClassObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/Source/InterpreterHarness.h"
#include "tests/vm/types/instances/KnownClassTypes.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

using namespace testclasses;

class NamedClassObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddVariable(classes[0], u"A", 0);
    Finish(classes[0]);
    m_pSaved = pDefaultTypeContext();
    SetDefaultTypeContext(&types);
  }
  void TearDown() override {
    h.context.PopN(h.context.nStackDepth());
    SetDefaultTypeContext(m_pSaved);
    Free(classes);
  }

  std::vector<CClassDescription*> classes{NewClass(u"Point")};
  CKnownClass types{classes[0]};
  CInterpreterHarness h;
  IValueTypeContext* m_pSaved = nullptr;
};

TEST_F(NamedClassObjectsTest, AnObjectOfTheNamedClassIsPushed) {
  struct SCase {
    const char* pszWhat;
    bool bWide;
    const char* pszName;
    bool bDone;
  } const cases[] = {
      {"wide text", true, "Point", true},
      {"8-bit text", false, "point", true},
      {"unknown class", true, "Size", false},
      {"empty name", true, "", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    const std::u16string wide(c.pszName, c.pszName + std::char_traits<char>::length(c.pszName));
    ASSERT_TRUE(c.bWide ? h.context.bPushString(wide.c_str(), nullptr) : h.context.bPushAnsiString(c.pszName, nullptr));
    EXPECT_EQ(PushObjectOfNamedClass(&h.context), c.bDone);
    if (!c.bDone) {
      EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrNoDescription));
      EXPECT_EQ(h.context.nStackDepth(), 0u);  // the name is popped all the same
      continue;
    }
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    CInstance* pInstance = h.context.m_pStackTop[-1].pGetInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->pDescription(), classes[0]);
    EXPECT_EQ(pInstance->nObjectCount(), 1);  // the slot's own
    h.context.PopN(1);
  }
}

TEST_F(NamedClassObjectsTest, ANameIsNeeded) {
  h.context.bPushInt32(4, nullptr);
  EXPECT_FALSE(PushObjectOfNamedClass(&h.context));
  EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrNoDescription));
  h.context.m_clError.Reset();
  EXPECT_FALSE(PushObjectOfNamedClass(&h.context));  // an empty stack
  EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrNoDescription));
}

}  // namespace

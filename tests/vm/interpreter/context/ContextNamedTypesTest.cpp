// Variables declared by the name of their type through the context's
// table: an empty dynamic array of a class or of a bare type code, or an
// instance of the named class, which no typed value can hold yet; unknown
// names refused with 2411, and every reference given back.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/instances/KnownClassTypes.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/declarations/NamedTypeVariables.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace testclasses;

// Gives each test one class, Point, and a default type context that finds it. That context is a
// global setting, so the earlier one is kept in m_pSaved and put back at the end.
class ContextNamedTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddVariable(classes[0], u"X", 0);
    Finish(classes[0]);
    m_pSaved = pDefaultTypeContext();
    SetDefaultTypeContext(&types);
  }
  void TearDown() override {
    // The earlier context is put back before the classes are freed, as types refers to classes[0].
    SetDefaultTypeContext(m_pSaved);
    Free(classes);
  }
  // Calls through the interface, as a component would. The destination and the error belong to the
  // fixture and carry over from one call to the next unless the test resets them.
  bool bDeclare(const char16_t* pszName, uint16_t nCode, uint32_t nFlags) {
    const SNamedTypeDeclaration declaration{pszName, nCode, &destination, nFlags};
    return static_cast<IExecContext&>(h.context).bCreateVariableOfNamedType(&declaration, &error);
  }

  // Must stay above types, whose initializer reads classes[0]; members are initialized in the
  // order of their declaration.
  std::vector<CClassDescription*> classes{NewClass(u"Point")};
  CKnownClass types{classes[0]};
  CInterpreterHarness h;
  CTypedValue destination;
  CXError error;
  IValueTypeContext* m_pSaved = nullptr;
};

TEST_F(ContextNamedTypesTest, ArraysOfTheNamedOrBareType) {
  // The name "point" must find the class Point, so case does not matter. An empty or null name
  // leaves the type to the code alone.
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    uint16_t nCode;
    uint16_t nElementCode;
    uint32_t nParameters;
  } const cases[] = {
      {"class by name", u"point", 0, kVtClassInstance, 0},
      {"class by name and code", u"Point", kVtClassInstance, kVtClassInstance, 0},
      {"bare integer code", u"", 8, 8, 0},
      {"bare numeric code", nullptr, kTypeNumeric, kTypeNumeric, kNumericDeclaredParameters},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    ASSERT_TRUE(bDeclare(c.pszName, c.nCode, kDeclareArrayOfType));
    EXPECT_EQ(destination.nType(), kTypeElementRef);
    CArray* pArray = CArray::pFromTypedValue(destination);
    ASSERT_NE(pArray, nullptr);
    EXPECT_EQ(pArray->nElementCount(), 0u);
    EXPECT_EQ(pArray->nRefCount(), 1);  // the destination's only
    EXPECT_EQ(pArray->ElementType().nCode(), c.nElementCode);
    if (c.nElementCode == kVtClassInstance)
      EXPECT_EQ(pArray->ElementType().pDescription(), classes[0]);
    else
      EXPECT_EQ(pArray->ElementType().nParameters(), c.nParameters);
    // Empties the destination for the next case; pArray must not be used after this.
    destination.SetType(0);
  }
}

// Typed values hold no class instance: the instance made is given back and
// the destination is left as it was.
TEST_F(ContextNamedTypesTest, AnInstanceCannotBeHeldByTheDestination) {
  // The error is not 2411, so the name was found, again in another case; it is the assignment that
  // fails.
  EXPECT_FALSE(bDeclare(u"POINT", 0, 0));
  EXPECT_EQ(error.nCode, int32_t(kErrNotAssignableType));
  EXPECT_EQ(destination.nType(), 0);
}

TEST_F(ContextNamedTypesTest, UnknownOrMissingNamesAreRefused) {
  // A class name with the structure code is refused like an unknown name. An instance without a
  // name is refused too, but leaves the error at 0, so callers must test the answer and not only
  // the error.
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    uint16_t nCode;
    uint32_t nFlags;
    int32_t nError;
  } const cases[] = {
      {"array of an unknown name", u"Size", 0, kDeclareArrayOfType, 2411},
      {"array of a structure name", u"Point", kVtStructure, kDeclareArrayOfType, 2411},
      {"instance of an unknown name", u"Size", kVtClassInstance, 0, 2411},
      {"instance without a name", u"", 0, 0, 0},
      {"instance of a null name", nullptr, kVtClassInstance, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // The error is shared by all cases; a 2411 left from the case before would spoil those that
    // expect 0.
    error.Reset();
    EXPECT_FALSE(bDeclare(c.pszName, c.nCode, c.nFlags));
    EXPECT_EQ(error.nCode, c.nError);
    EXPECT_EQ(destination.nType(), 0);
  }
  EXPECT_FALSE(static_cast<IExecContext&>(h.context).bCreateVariableOfNamedType(nullptr, &error));
}

}  // namespace

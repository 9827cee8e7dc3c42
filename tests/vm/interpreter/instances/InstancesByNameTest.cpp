// The creation instructions in assembled code of every table: class
// instances made by the name of a project class (in the code or on the
// stack), with their constructor, and dynamic arrays of the sizes on the
// stack and a type written in the code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "vm/interpreter/instances/InstancesByName.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

// Ties a class to its constructor: the class carries this number in m_nCodeId and the procedure in
// nObjectLow, and the two must agree for the constructor to be found.
constexpr uint32_t kShapeElement = 40;
constexpr uint32_t kBrokenElement = 41;  // its constructor divides by zero
// Shape and Broken share this code number; the element number is what tells their constructors
// apart.
constexpr uint32_t kConstructorCode = 5;
// The kind h.result must have when the code returned a class instance; the tests check it before
// reading the slot as a CInstance pointer.
constexpr uint16_t kClassInstanceSlot = 37;
constexpr uint16_t kDynamicArraySlot = 4130;

// The project's types: they know the classes "Shape", "Broken" and "Bare".
class CShapeTypes final : public testtypes::CEmptyTypeContext {
 public:
  // The context borrows the three descriptions and frees none of them, so whoever created them
  // must free them, after this context is no longer the default one.
  CShapeTypes(CClassDescription* pShape, CClassDescription* pBroken, CClassDescription* pBare)
      : m_pShape(pShape), m_pBroken(pBroken), m_pBare(pBare) {}
  IValueTypeDescription* pFindClass(const char16_t* n) noexcept override {
    // Compares whole names, so "Shape!" or "Lib.Bare" finds nothing. The string is built from the
    // pointer directly, which therefore must not be null. An unmatched name gives null, which the
    // creation turns into error 2411.
    const std::u16string name(n);
    return name == u"Shape" ? m_pShape : name == u"Broken" ? m_pBroken : name == u"Bare" ? m_pBare : nullptr;
  }
  int32_t nStringMode() noexcept override { return 3; }


 private:
  CClassDescription* m_pShape;
  CClassDescription* m_pBroken;
  CClassDescription* m_pBare;
};

// The stream form of a value type, as raw operand bytes.
std::string InlineType(uint16_t nCode) {
  // Writes the type with the product's own Write, then spells the bytes for the assembler as a
  // length and hex digits: a stream of the two bytes 08 and 00 would become "d:2 r:0800". The
  // length comes from the stream, so the text stays right if the written form changes size.
  CBinaryStream stream(64);
  EXPECT_TRUE(CValueType(nCode, 0).Write(stream, 0, nullptr));
  std::string text = "d:" + std::to_string(stream.nSize()) + " r:";
  for (uint32_t i = 0; i < stream.nSize(); ++i) {
    // Two hex digits and the terminating zero; a byte never needs more.
    char sz[3];
    std::snprintf(sz, sizeof sz, "%02x", stream.pData()[i]);
    text += sz;
  }
  return text;
}

// Shape, whose constructor is compiled code of the project.
class InstancesByNameTest : public CRaisedErrorsTest {
 protected:
  // The order matters: the constructors are added before the project is built, the descriptions
  // exist before the type context that points to them, and the previous default context is saved
  // before it is replaced. The project is attached last, once it can answer calls.
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    InstallInstanceProcedures();
    project.Add(Constructor(u"Shape", kShapeElement, "OP_RETURN\n"));
    // Divides 1 by 0, so the constructor is found and started but fails while running, after its
    // instance has been made.
    project.Add(Constructor(u"Broken", kBrokenElement, "OP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_DIV_INT\nOP_RETURN\n"));
    ASSERT_TRUE(project.bBuild());
    shape = NewClass(u"Shape", kShapeElement);
    broken = NewClass(u"Broken", kBrokenElement);
    // The qualified call is needed: the fixture's own NewClass hides this one, takes an element
    // number and would add a constructor.
    bare = testclasses::NewClass(u"Bare");  // no constructor
    testclasses::Finish(bare);
    types = std::make_unique<CShapeTypes>(shape, broken, bare);
    m_pSavedTypes = pDefaultTypeContext();
    SetDefaultTypeContext(types.get());
    project.Attach(h.context);
  }
  // The saved context goes back first, so the default one no longer points to descriptions about
  // to be freed. The result slot is cleared before the classes too, since a test that stopped
  // early may have left an instance in it.
  void TearDown() override {
    SetDefaultTypeContext(m_pSavedTypes);
    h.result.Clear(&h.context);
    testclasses::Free({shape, broken, bare});
    CRaisedErrorsTest::TearDown();
  }
  // Describes one compiled constructor. The owner's element number and kConstructorCode together
  // identify it, and NewClass must give the class the same pair.
  static SProcedureSpec Constructor(const std::u16string& owner, uint32_t nElement, const std::string& text) {
    SProcedureSpec spec;
    spec.name = u"Constructor";
    spec.owner = owner;
    spec.nObjectLow = nElement;
    spec.nCodeId = kConstructorCode;
    spec.text = text;
    return spec;
  }
  // Counterpart of Constructor: the class gets the element number and a method with the
  // constructor's code number. Setting m_pConstructor is what makes creation run that method;
  // adding it as a method alone would not mark it as the constructor.
  static CClassDescription* NewClass(const std::u16string& name, uint32_t nElement) {
    CClassDescription* d = testclasses::NewClass(name);
    d->m_nCodeId = nElement;
    d->m_pConstructor = testclasses::AddMethod(d, u"Constructor", kConstructorCode);
    testclasses::Finish(d);
    return d;
  }
  // An indirect sign: the procedure's project entry has a module once its code has been loaded for
  // a call. It looks at Shape's entry, so it says nothing about Broken.
  bool bConstructorRan() { return project.pEntry(kShapeElement, kConstructorCode)->pModule != nullptr; }

  CProcedureProject project;
  CClassDescription* shape = nullptr;
  CClassDescription* broken = nullptr;
  CClassDescription* bare = nullptr;
  std::unique_ptr<CShapeTypes> types;
  CInterpreterHarness h;

 private:
  IValueTypeContext* m_pSavedTypes = nullptr;
};

// The operand word selects the form: 0x25 has the name in the code, 0x4A takes it from the stack,
// and 0x1025 adds a trailing selector, -1 here. Instruction 222 carries two names; the first is
// deliberately wrong ("Shape!" or "X"), so a Shape in the result proves that the second one
// decides.
TEST_F(InstancesByNameTest, EveryFormOfEveryTableBuildsTheNamedClassWithItsConstructor) {
  struct SCase {
    const char* pszWhat;
    uint32_t nVersion;
    std::string code;
  } const cases[] = {
      {"base 62", 100, "62 t:\"Shape\"\n"},
      {"base 31, name in the code", 100, "31 w:0x25 t:\"Shape\"\n"},
      {"version 7 31", 300, "31 w:0x25 t:\"Shape\"\n"},
      {"base 225, name in the code", 100, "225 w:0x25 t:\"Shape\" d:0\n"},
      {"base 225, name on the stack", 100, "OP_PUSH_TEXT_ADDR t:\"Shape\"\n225 w:0x4A\n"},
      {"base 225 with the default selector", 100, "225 w:0x1025 t:\"Shape\" d:0 d:-1\n"},
      {"version 8 225", 600, "225 w:0x25 t:\"Shape\" d:0\n"},
      {"version 8 222, both name forms", 600, "222 w:0x25 t:\"Shape!\" d:0 t:\"Shape\" d:0\n"},
      {"version 8 222, name on the stack", 600, "OP_PUSH_TEXT t:\"Shape\" d:0\n222 w:0x4A\n"},
      {"version 8 222 with the default selector", 600, "222 w:0x1025 t:\"X\" d:0 t:\"Shape\" d:0 d:-1\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // The created instance is returned as the code's value, which moves it from the stack to
    // h.result; that is why the stack must be empty afterwards and the slot must hold the single
    // count.
    h.Load(c.code + "OP_RETURN_VALUE\n", c.nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), kClassInstanceSlot);
    auto* pInstance = h.result.Get<CInstance*>();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->pDescription(), shape);
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the slot holds the only reference";
    EXPECT_EQ(pInstance->nStorageCount(), 1);
    EXPECT_TRUE(bConstructorRan());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gRaised.nCount, 0);
    // Cleared inside the loop so that the live count is back at zero for the next case; an
    // instance left over would be blamed on the wrong form.
    h.result.Clear(&h.context);
    EXPECT_EQ(shape->m_nLiveInstances.load(), 0) << "clearing the slot frees the instance";
  }
}

// Error 2411 stands for a name that finds no class, wherever the name came from, while 1050
// refuses an operand form the instruction does not know. An integer on the stack takes the 2411
// path as well.
TEST_F(InstancesByNameTest, ANameNoClassAnswersIsRaisedAndNothingIsPushed) {
  struct SCase {
    const char* pszWhat;
    uint32_t nVersion;
    std::string code;
    int32_t nError;
  } const cases[] = {
      {"unknown name in the code", 100, "31 w:0x25 t:\"Circle\"\n", 2411},
      {"empty name", 600, "225 w:0x25 t:\"\" d:0\n", 2411},
      {"unknown name on the stack", 600, "OP_PUSH_TEXT t:\"Circle\" d:0\n225 w:0x4A\n", 2411},
      {"a number on the stack names no class", 100, "OP_PUSH_INT32 7\n225 w:0x4A\n", 2411},
      {"an empty name on the stack", 600, "OP_PUSH_TEXT t:\"\" d:0\n225 w:0x4A\n", 2411},
      {"a form 31 does not take", 100, "31 w:0x4A\n", 1050},
      {"a form 222 does not take", 600, "222 w:0x30\n", 1050},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // gRaised outlives a run, so without this reset a case that raises nothing would still show
    // the previous case's code and pass.
    gRaised = SRaised{};
    // The extra push and return act as a probe: had the code gone on after the error, h.result
    // would hold the integer 1 instead of staying at kind 0.
    h.Load(c.code + "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n", c.nVersion);
    h.bRun();
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(h.result.nKind(), 0) << "the code stopped";
    EXPECT_FALSE(bConstructorRan());
    h.result.Clear(&h.context);
  }
}

TEST_F(InstancesByNameTest, AFailedConstructorGivesTheInstanceBackAndIsRaised) {
  // Covers both instructions that build by name; the 222 form has an empty first name, so Broken
  // again comes from the second one.
  for (const char* pszCode : {"225 w:0x25 t:\"Broken\" d:0\n", "222 w:0x1025 t:\"\" d:0 t:\"Broken\" d:0 d:-1\n"}) {
    SCOPED_TRACE(pszCode);
    gRaised = SRaised{};
    h.Load(std::string(pszCode) + "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 600);
    h.bRun();
    // At least one, not exactly one: the test leaves open how many errors are raised between the
    // failed division and the failed creation.
    EXPECT_GE(gRaised.nCount, 1);
    EXPECT_EQ(h.result.nKind(), 0) << "the code stopped";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    // The live count is kept by the description, so it shows a leaked instance even though the
    // test never got a pointer to it.
    EXPECT_EQ(broken->m_nLiveInstances.load(), 0) << "the instance was freed";
    h.result.Clear(&h.context);
  }
}

// Without a constructor the pushed slot holds the creation's one count.
TEST_F(InstancesByNameTest, AClassWithoutConstructorIsPushedWithOneCount) {
  for (const char* pszCode : {"225 w:0x25 t:\"Bare\" d:0\n", "222 w:0x25 t:\"\" d:0 t:\"Bare\" d:0\n"}) {
    SCOPED_TRACE(pszCode);
    h.Load(std::string(pszCode) + "OP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), kClassInstanceSlot);
    auto* pInstance = h.result.Get<CInstance*>();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->pDescription(), bare);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    EXPECT_EQ(pInstance->nStorageCount(), 1);
    // Read while the slot still holds the instance, so the zero after Clear shows that clearing
    // the slot freed it, and not that it was never counted.
    EXPECT_EQ(bare->m_nLiveInstances.load(), 1);
    h.result.Clear(&h.context);
    EXPECT_EQ(bare->m_nLiveInstances.load(), 0);
  }
}

// A class without a constructor whose description cannot be completed
// makes no instance: the failure is raised and the slot taken for the
// instance is given back.
TEST_F(InstancesByNameTest, AClassWithoutConstructorThatCannotBeMadeIsRaisedAndNothingIsPushed) {
  // Bears the name "Bare" so that the same code finds it, has no constructor, and reports that it
  // cannot be completed. The lookup therefore succeeds and the failure comes from making the
  // instance.
  class CUnreadableClass final : public CClassDescription {
   public:
    CUnreadableClass() : CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement) { SetName(u"Bare"); }
    bool bComplete() noexcept override { return false; }
  };
  auto* unreadable = new CUnreadableClass;
  testclasses::Finish(unreadable);
  // Stands in for the fixture's context during this test, with the unreadable class in Bare's
  // place; Shape and Broken remain borrowed from the fixture.
  CShapeTypes unreadableTypes(shape, broken, unreadable);
  SetDefaultTypeContext(&unreadableTypes);
  for (const char* pszCode : {"225 w:0x25 t:\"Bare\" d:0\n", "222 w:0x25 t:\"\" d:0 t:\"Bare\" d:0\n"}) {
    SCOPED_TRACE(pszCode);
    gRaised = SRaised{};
    h.Load(std::string(pszCode) + "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 600);
    h.bRun();
    EXPECT_GE(gRaised.nCount, 1);
    EXPECT_EQ(h.result.nKind(), 0) << "the code stopped";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(unreadable->m_nLiveInstances.load(), 0);
    h.result.Clear(&h.context);
  }
  // The fixture's context comes back before the local one goes out of scope and before its class
  // is freed; otherwise the default context would point to dead objects.
  SetDefaultTypeContext(types.get());
  testclasses::Free({unreadable});
}

// A name made of a library's name, a point and a class name is the class
// of that library: in the code and on the stack; a class of another
// library, or none, is 2411.
TEST_F(InstancesByNameTest, ALibraryAndClassNameBuildsThatLibrarysClass) {
  // The class element's code element text gives Bare its library, "Lib".
  testclasses::CLibraryReader reader(u"Lib");
  // The reader gives this Bare its library, and it must outlive the description's creation and
  // use, which the local above does.
  CClassDescription* libraryBare = testclasses::NewClass(u"Bare", {}, nullptr, &reader);
  testclasses::Finish(libraryBare);
  CShapeTypes libraryTypes(shape, broken, libraryBare);
  SetDefaultTypeContext(&libraryTypes);
  const struct {
    const char* pszName;
    int32_t nError;
  } cases[] = {{"Lib.Bare", 0}, {"Other.Bare", 2411}, {"Lib.Circle", 2411}, {"Lib.", 2411}};
  for (const auto& c : cases) {
    // Ends with the length operand and a line break, so the same text serves as the operand of 225
    // and as that of OP_PUSH_TEXT.
    const std::string name = std::string("t:\"") + c.pszName + "\" d:0\n";
    for (const std::string& code : {"225 w:0x25 " + name, "OP_PUSH_TEXT " + name + "225 w:0x4A\n"}) {
      SCOPED_TRACE(code);
      gRaised = SRaised{};
      h.Load(code + "OP_RETURN_VALUE\n", 600);
      EXPECT_EQ(h.bRun(), c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      if (c.nError == 0) {
        ASSERT_EQ(h.result.nKind(), kClassInstanceSlot);
        EXPECT_EQ(h.result.Get<CInstance*>()->pDescription(), libraryBare);
      }
      h.result.Clear(&h.context);
      EXPECT_EQ(libraryBare->m_nLiveInstances.load(), 0);
    }
  }
  SetDefaultTypeContext(types.get());
  testclasses::Free({libraryBare});
}

// Calls the creation functions directly from C++, with no code running. The returned reference
// belongs to the test, which must release it; the lookup by name hands out the description and
// reports a miss in the given error object without raising it.
TEST_F(InstancesByNameTest, ANewClassInstanceIsBuiltWithoutTouchingTheStack) {
  CInstance* pInstance = pNewClassInstance(&h.context, shape);
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->nObjectCount(), 1);
  EXPECT_TRUE(bConstructorRan());
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  CInstance::Release(pInstance, 0, nullptr, &h.context);
  CXError error;
  EXPECT_EQ(pProjectClassByName(&h.context, u"Circle", &error), nullptr);
  EXPECT_EQ(error.nCode, 2411);
  EXPECT_EQ(pProjectClassByName(&h.context, u"Shape", &error), shape);
}

TEST_F(InstancesByNameTest, ANewObjectOfANamedClassLeavesItsErrorWithTheCaller) {
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    bool bFullStack;  // no room left for the constructor's result slot
    bool bMade;
    int32_t nError;  // in the caller's error object
  } const cases[] = {
      {"a class", u"Shape", false, true, 0},
      {"no class", u"Circle", false, false, 2411},
      {"no name", u"", false, false, 2411},
      {"a full stack", u"Shape", true, false, int32_t(kErrStackExhausted)},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.pszWhat);
    if (k.bFullStack) {
      // Pushes until the stack refuses, so the constructor finds no room for its result slot. The
      // refused push leaves its own error in m_clError, which is why that object is reset below
      // before the creation.
      while (h.context.bPushInt32(0, &h.context.m_clError)) {
      }
    }
    // Taken after the stack was filled, so the later comparison holds for the full stack as well
    // as for the empty one.
    const uint32_t nDepth = h.context.nStackDepth();
    CXError error;
    h.context.m_clError.Reset();
    CInstance* pInstance = pNewObjectOfClass(&h.context, k.pszName, -1, &error);
    EXPECT_EQ(pInstance != nullptr, k.bMade);
    EXPECT_EQ(h.context.nStackDepth(), nDepth);
    // Removes the filling so that the next case starts with an empty stack; in the other cases the
    // depth is 0 and nothing is popped.
    h.context.PopN(nDepth);
    if (pInstance) {
      EXPECT_EQ(pInstance->pDescription(), shape);
      EXPECT_EQ(pInstance->nObjectCount(), 1) << "the caller holds the only reference";
      CInstance::Release(pInstance, 0, nullptr, &h.context);
    }
    EXPECT_EQ(error.nCode, k.nError);
    EXPECT_EQ(h.context.m_clError.nCode, 0) << "the caller's error object takes it";
    EXPECT_EQ(gRaised.nCount, 0) << "nothing is raised";
  }
}

// Sizes 2 and 3 are pushed in that order and b:2 announces two dimensions, so the array must be 2
// by 3: the deeper slot is dimension 0. Different sizes make a reversed order visible.
TEST_F(InstancesByNameTest, ADynamicArrayTakesItsSizesFromTheStackAndItsTypeFromTheCode) {
  struct SCase {
    const char* pszWhat;
    uint32_t nVersion;
    std::string code;
  } const cases[] = {
      {"base 98", 100, "98 b:2 " + InlineType(8) + "\n"},
      {"base 31", 100, "31 w:0x22 b:2 " + InlineType(8) + "\n"},
      {"version 8 225", 600, "225 w:0x22 b:2 " + InlineType(8) + "\n"},
      {"version 8 222", 600, "222 w:0x22 b:2 " + InlineType(8) + "\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.Load("OP_PUSH_INT32 2\nOP_PUSH_INT32 3\n" + c.code + "OP_RETURN_VALUE\n", c.nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), kDynamicArraySlot);
    auto* pArray = h.result.Get<CArray*>();
    ASSERT_NE(pArray, nullptr);
    ASSERT_EQ(pArray->nDimensions(), 2u);
    EXPECT_EQ(pArray->nSize(0), 2);
    EXPECT_EQ(pArray->nSize(1), 3);
    EXPECT_EQ(pArray->ElementType().nCode(), 8);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

TEST_F(InstancesByNameTest, EverySizeOnTheStackMustBeASizeTheArrayTakes) {
  std::string tenSizes;
  // The sizes run from 1 to 10, so a swapped pair of dimensions shows up, and the whole array
  // still has just 3,628,800 elements.
  for (int i = 0; i < 10; ++i) tenSizes += "OP_PUSH_INT32 " + std::to_string(i + 1) + "\n";
  struct SCase {
    const char* pszWhat;
    std::string sizes;
    int nDimensions;
    int32_t nError;  // 0: made; -1: any raised error
  } const cases[] = {
      {"one dimension", "OP_PUSH_INT32 3\n", 1, 0},
      {"an empty dimension", "OP_PUSH_INT32 0\n", 1, 0},
      {"ten dimensions, the most an array has", tenSizes, 10, 0},
      {"a negative size", "OP_PUSH_INT32 2\nOP_PUSH_INT32 -1\n", 2, 2329},
      {"a size that is no integer", "OP_PUSH_INT32 2\nOP_PUSH_TEXT t:\"x\" d:0\n", 2, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    h.Load(c.sizes + "31 w:0x22 b:" + std::to_string(c.nDimensions) + " " + InlineType(8) +
               "\nOP_RETURN_VALUE\n",
           100);
    const bool bRan = h.bRun();
    if (c.nError != 0) {
      EXPECT_GE(gRaised.nCount, 1);
      // A case marked -1 accepts whichever error the failed conversion raises; a positive number
      // must match exactly.
      if (c.nError > 0) {
        EXPECT_EQ(gRaised.nCode, c.nError);
      }
      EXPECT_NE(h.result.nKind(), kDynamicArraySlot);
      // Also holds when the bad size is the one on top: with 2 and -1 pushed, the valid 2 below
      // must be gone too.
      EXPECT_EQ(h.context.nStackDepth(), 0u) << "every size is popped";
      h.result.Clear(&h.context);
      continue;
    }
    ASSERT_TRUE(bRan) << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), kDynamicArraySlot);
    auto* pArray = h.result.Get<CArray*>();
    ASSERT_NE(pArray, nullptr);
    ASSERT_EQ(pArray->nDimensions(), uint32_t(c.nDimensions));
    // The first size pushed is the first dimension.
    if (c.nDimensions == 10) {
      // Element i was pushed as i + 1, so dimension 0 must be 1 and dimension 9 must be 10.
      for (int i = 0; i < 10; ++i) EXPECT_EQ(pArray->nSize(i), i + 1);
    }
    EXPECT_EQ(pArray->nRefCount(), 1) << "the slot's own";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

TEST_F(InstancesByNameTest, AnArrayWhoseTypeCannotBeReadIsRaisedAfterItsOperands) {
  // An empty type: the reader gets no byte; the code goes on after the
  // length when the error is handled, so the length is consumed.
  h.Load("OP_PUSH_INT32 4\n98 b:1 d:0\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 100);
  h.bRun();
  EXPECT_EQ(gRaised.nCount, 1);
  EXPECT_EQ(h.result.nKind(), 0);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  // Reset between the two runs, so that the 1001 below can only come from the second one.
  gRaised = SRaised{};
  h.Load("OP_PUSH_INT32 4\n98 b:0 " + InlineType(8) + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 100);
  h.bRun();
  EXPECT_EQ(gRaised.nCode, 1001) << "no dimension";
  h.result.Clear(&h.context);
}

// All counts here are refused with 1001. With b:2 and one size pushed, the second size would be
// the run's own result slot; with b:10 the read would go below the start of the stack.
TEST_F(InstancesByNameTest, DimensionCountsTheArrayCannotTakeAreRefusedBeforeAnySizeIsRead) {
  std::string elevenSizes;
  // All eleven sizes are really on the stack, so this case can be refused only for exceeding the
  // ten dimensions an array takes, not for missing operands.
  for (int i = 0; i < 11; ++i) elevenSizes += "OP_PUSH_INT32 1\n";
  struct SCase {
    const char* pszWhat;
    std::string code;
  } const cases[] = {
      {"no dimension", "OP_PUSH_INT32 4\n98 b:0 " + InlineType(8) + "\n"},
      {"more dimensions than an array has", elevenSizes + "98 b:11 " + InlineType(8) + "\n"},
      {"sizes reaching the run's result slot", "OP_PUSH_INT32 4\n98 b:2 " + InlineType(8) + "\n"},
      {"more sizes than the whole stack holds", "OP_PUSH_INT32 4\n98 b:10 " + InlineType(8) + "\n"},
      {"more sizes than the whole stack holds, form 0x22", "OP_PUSH_INT32 4\n31 w:0x22 b:10 " + InlineType(8) + "\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    h.Load(c.code + "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 100);
    h.bRun();
    EXPECT_EQ(gRaised.nCode, 1001);
    EXPECT_EQ(h.result.nKind(), 0) << "the code stopped";
    h.result.Clear(&h.context);
  }
}

}  // namespace

// A parameter passed by reference whose argument designates a variable
// object of another kind than the plain variable (an element of a dynamic
// object, the node a member path finds in a variant's tree): the procedure
// reads, assigns and steps the object itself, by the general and by the
// typed local forms, and every reference is given back.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/slots/HeldValueObject.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/slots/SlotObjects.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

constexpr uint32_t kProcedure = 3;

// A dynamic object whose first element is the object it is given.
class CDynamicObject final : public IDynamicObject {
 public:
  explicit CDynamicObject(IVariable* pElement) : m_pElement(pElement) {}
  int32_t nElementKind() const noexcept override { return kDynamicElementsFirst; }
  IVariable* pFirstElement() noexcept override {
    m_pElement->AddRef();
    return m_pElement;
  }
  IVariable* pSecondElement() noexcept override { return nullptr; }

 private:
  IVariable* m_pElement;
};

// Touch(a by reference, b): the body.
SProcedureSpec ByReference(const std::string& text) {
  SProcedureSpec spec;
  spec.name = u"Touch";
  spec.nObjectLow = kProcedure;
  spec.nMandatory = spec.nDeclared = 1;
  spec.locals = {{8, 0}, {8, 0}};
  spec.byReference = {0};
  spec.text = text;
  return spec;
}

// The object's value as an integer (0 when it is none).
int32_t nValueOf(IVariable* pObject, CExecContext* pContext) {
  CStackEntry value{};
  value.SetEmpty();
  EXPECT_TRUE(pObject->bGetPropriete(&value, pContext, nullptr, 0));
  EXPECT_EQ(value.nKind(), kTypeInt32);
  const int32_t n = value.nKind() == kTypeInt32 ? value.Get<int32_t>() : 0;
  value.Clear(pContext);
  return n;
}

class ReferenceArgumentObjectsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    InstallVariantNodeHost();
  }
};

// The argument slot (kind 138) designates the caller's object: a plain
// variable as OP_REF_LOCAL gives it, or the element of a dynamic object (a
// value object of its own kind) as the dynamic object's slot gives it.
TEST_F(ReferenceArgumentObjectsTest, TheProcedureWorksOnTheObjectItself) {
  enum EMaker { kPlainVariable, kDynamicElement };
  // What the procedure does with its parameter, for an argument of 5.
  const struct SBody {
    const char* pszWhat;
    std::string text;
    int32_t nResult;
    int32_t nAfter;  // the object's value after the call
  } bodies[] = {
      {"typed push", "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n", 5, 5},
      {"read", "OP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n", 5, 5},
      {"assign", "OP_PUSH_INT32 9\nOP_STORE_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n", 9, 9},
      {"typed increment", "OP_INC_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n", 6, 6},
      {"increment", "OP_INC_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n", 6, 6},
      {"typed decrement", "OP_DEC_LOCAL_INT32 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n", 4, 4},
      {"typed push in a sum", "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 10\nOP_ADD_INT\nOP_RETURN_VALUE\n", 15, 5},
      {"copied to another local", "OP_PUSH_LOCAL_INT32 0\nOP_STORE_LOCAL 1\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE\n",
       5, 5},
  };
  CStackEntry five{};
  five.SetInt32(5);
  for (EMaker maker : {kPlainVariable, kDynamicElement}) {
    for (const SBody& body : bodies) {
      SCOPED_TRACE(std::string(maker == kPlainVariable ? "plain variable, " : "dynamic element, ") + body.pszWhat);
      gRaised = SRaised{};
      CProcedureProject project;
      project.Add(ByReference(body.text));
      ASSERT_TRUE(project.bBuild());
      CInterpreterHarness h;
      CVariable* pLocal = h.AddLocal(kTypeInt32);
      ASSERT_TRUE(pLocal->bSetPropriete(five, nullptr, nullptr, 0));
      CVariableObject* pObject =
          maker == kPlainVariable ? static_cast<CVariableObject*>(pLocal) : CHeldValueObject::pNew(five);
      ASSERT_NE(pObject, nullptr);
      CDynamicObject dynamic(pObject);
      project.Attach(h.context);
      CExecContext& c = h.context;
      const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
      ASSERT_TRUE(c.bPushEmpty(nullptr));
      if (maker == kPlainVariable) {
        SetVariableSlot(c.m_pStackTop++, pLocal, kSlotVariableRef);
      } else {
        ASSERT_TRUE(c.bPushDynamicObject(&dynamic, nullptr));
      }
      ASSERT_TRUE(c.bPushInt32(1, nullptr));
      EXPECT_LT(c.CallProcedure(nullptr, project.pEntry(kProcedure), 1, true, 0), kCallFailed) << gRaised.nCode;
      ASSERT_EQ(c.nStackDepth(), 1u) << gRaised.nCode;
      // A sum answers a 64-bit integer.
      const CStackEntry& answer = c.m_pStackTop[-1];
      ASSERT_TRUE(answer.nKind() == kTypeInt32 || answer.nKind() == kTypeInt64) << answer.nKind();
      EXPECT_EQ(answer.nKind() == kTypeInt32 ? answer.Get<int32_t>() : answer.Get<int64_t>(), body.nResult);
      c.PopN(1);
      EXPECT_EQ(nValueOf(pObject, &c), body.nAfter);
      EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
      if (maker == kDynamicElement) {
        EXPECT_EQ(pObject->nRefCount(), 1) << "the call gives every reference back";
        pObject->Release();
      } else {
        EXPECT_EQ(pLocal->nRefCount(), 1) << "the call gives every reference back";
      }
    }
  }
}

// The local designating a dynamic object's element gives its reference
// back on every road out of the call: passed on by reference to another
// procedure, called again on the same run record, and ended by an error;
// given to a parameter by value, the element's value is copied.
TEST_F(ReferenceArgumentObjectsTest, TheObjectIsGivenBackOnEveryRoadOutOfTheCall) {
  constexpr uint32_t kInner = 4;
  const struct SRoad {
    const char* pszWhat;
    std::string text;
    int nCalls;
    int32_t nResult;  // of the last call; 0: each call raises an error
    int32_t nAfter;   // the object's value after the calls
    bool bByValue = false;
  } roads[] = {
      {"passed on by reference", CallText("OP_REF_LOCAL 0\n", 1, kInner) + "OP_RETURN_VALUE\n", 1, 6, 6},
      {"called twice", "OP_INC_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n", 2, 7, 7},
      {"an error after an assignment",
       "OP_PUSH_INT32 9\nOP_STORE_LOCAL 0\nOP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_DIV_INT\nOP_RETURN_VALUE\n", 1, 0,
       9},
      {"given by value", "OP_INC_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n", 1, 6, 5, true},
  };
  CStackEntry five{};
  five.SetInt32(5);
  for (const SRoad& road : roads) {
    SCOPED_TRACE(road.pszWhat);
    CProcedureProject project;
    SProcedureSpec touch = ByReference(road.text);
    if (road.bByValue) touch.byReference.clear();
    project.Add(touch);
    SProcedureSpec inner = ByReference("OP_INC_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n");
    inner.name = u"Inner";
    inner.nObjectLow = kInner;
    project.Add(inner);
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    CHeldValueObject* pObject = CHeldValueObject::pNew(five);
    ASSERT_NE(pObject, nullptr);
    CDynamicObject dynamic(pObject);
    project.Attach(h.context);
    CExecContext& c = h.context;
    const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
    for (int nCall = 0; nCall < road.nCalls; ++nCall) {
      gRaised = SRaised{};
      ASSERT_TRUE(c.bPushEmpty(nullptr));
      ASSERT_TRUE(c.bPushDynamicObject(&dynamic, nullptr));
      ASSERT_TRUE(c.bPushInt32(1, nullptr));
      const int32_t nStatus = c.CallProcedure(nullptr, project.pEntry(kProcedure), 1, true, 0);
      if (!road.nResult) {
        EXPECT_NE(gRaised.nCode, 0) << nStatus;
      } else if (nCall + 1 == road.nCalls) {
        EXPECT_LT(nStatus, kCallFailed) << gRaised.nCode;
        ASSERT_EQ(c.nStackDepth(), 1u) << gRaised.nCode;
        ASSERT_EQ(c.m_pStackTop[-1].nKind(), kTypeInt32);
        EXPECT_EQ(c.m_pStackTop[-1].Get<int32_t>(), road.nResult);
      }
      c.PopN(c.nStackDepth());
    }
    EXPECT_EQ(nValueOf(pObject, &c), road.nAfter);
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
    EXPECT_EQ(c.m_runRecords.nInUse(), 0u);
    EXPECT_EQ(pObject->nRefCount(), 1) << "the call gives every reference back";
    pObject->Release();
  }
}

// A member path in a variant's tree finds the member's node, whose value
// is the node itself: an integer parameter cannot be bound from it, and the
// call is refused with the conversion error, nothing kept.
TEST_F(ReferenceArgumentObjectsTest, ANodeFoundByAMemberPathIsRefusedByAnIntegerParameter) {
  const std::string member = "OP_REF_LOCAL 0\nOP_PUSH_TEXT t:\"a\" d:0\nOP_REF_INDIRECT\n";
  CProcedureProject project;
  project.Add(ByReference("OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n"));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  h.AddLocal(kTypeVariant);
  project.Attach(h.context);
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  h.Load("OP_PUSH_INT32 5\n" + member + "OP_ASSIGN_REF\n" + CallText(member, 1, kProcedure) + "OP_RETURN_VALUE\n",
         600);
  gRaised = SRaised{};
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(gRaised.nCode, int32_t(kErrVariableConversion));
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
  EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
  h.context.PopN(h.context.nStackDepth());
}

}  // namespace

// "+=", the deletion of the held object and the address of a text take a
// plain variable only: a reference to a dynamic object's element is
// refused with the instruction's own error, the element left as it was
// and its reference given back.
TEST_F(ReferenceArgumentObjectsTest, InPlaceInstructionsRefuseAnotherKindOfObject) {
  const struct {
    const char* pszWhat;
    decltype(&OpDeleteObject) pfnHandler;
    bool bAddend;
    int32_t nCode;  // 0: any error
  } cases[] = {
      {"integer +=", OpAddIntToVariable, true, kErrCompoundNotPossible},
      {"real +=", OpAddRealToVariable, true, kErrCompoundNotPossible},
      {"deletion", OpDeleteObject, false, kErrNothingToRelease},
      {"address of a text", OpAddressOfVariable, false, 0},
  };
  CStackEntry five{};
  five.SetInt32(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load("OP_RETURN\n", 600);
    CExecContext& context = h.context;
    context.m_pCodeInstance = h.code.get();
    CVariableObject* pObject = CHeldValueObject::pNew(five);
    ASSERT_NE(pObject, nullptr);
    CDynamicObject dynamic(pObject);
    if (c.bAddend) ASSERT_TRUE(context.bPushInt32(3, nullptr));
    ASSERT_TRUE(context.bPushDynamicObject(&dynamic, nullptr));
    c.pfnHandler(&context);
    EXPECT_EQ(gRaised.nCount, 1);
    if (c.nCode) EXPECT_EQ(gRaised.nCode, c.nCode);
    context.PopN(context.nStackDepth());
    EXPECT_EQ(nValueOf(pObject, &context), 5);
    EXPECT_EQ(pObject->nRefCount(), 1) << "the reference is given back";
    pObject->Release();
  }
}

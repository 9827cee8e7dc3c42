// Language objects of variables through the context's table: the object
// pushed for a variable and a source (the source converted to the
// variable's type, the variable untouched), and the value of the object
// an object reference holds.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/interpreter/slots/HeldValueObject.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

std::u16string TextOf(const CStackEntry& slot) {
  CRefString text;
  if (slot.nKind() != kTypeString || slot.nToRefString(&text, 0) != 0 || !text.pszGet()) return u"?";
  return text.pszGet();
}

int32_t nValueOf(IVariable* pVariable, CExecContext* pContext) {
  CTypedValue value;
  int32_t n = -1;
  EXPECT_TRUE(pVariable->bGetTypedValue(&value, 0, pContext, nullptr));
  EXPECT_EQ(value.nGetInt32(&n), 0);
  return n;
}

TEST(ContextVariableObjects, ThePushedObjectHoldsTheSourceAsTheVariablesType) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  CVariable* pNumber = h.AddLocal(kTypeInt32);
  CVariable* pText = h.AddLocal(kTypeString);
  CTypedValue five, twelveText, seven;
  five.SetInt32(5);
  twelveText.SetString(u"12");
  seven.SetInt32(7);
  ASSERT_TRUE(pNumber->bSetTypedValue(five, &h.context, nullptr));

  ASSERT_EQ(table.bPushVariableObject(pNumber, &twelveText), 1);
  ASSERT_EQ(table.bPushVariableObject(pText, &seven), 1);
  ASSERT_EQ(h.context.nStackDepth(), 2u);
  const struct {
    const CStackEntry& slot;
    uint16_t nKind;
  } pushed[] = {{h.context.m_pStackTop[-2], kTypeInt32}, {h.context.m_pStackTop[-1], kTypeString}};
  for (const auto& p : pushed) {
    IVariable* pObject = p.slot.pValueObjectOrNull();
    ASSERT_NE(pObject, nullptr) << "pushed as a language object";
    EXPECT_EQ(pObject->nGetKind(), kHeldValueKind);
    EXPECT_EQ(pObject->nGetTypeCode(&h.context), p.nKind);
    EXPECT_EQ(static_cast<CVariableObject*>(pObject)->nRefCount(), 1) << "the slot holds the only reference";
  }
  CStackEntry value{};
  ASSERT_TRUE(pushed[0].slot.pValueObjectOrNull()->bGetPropriete(&value, &h.context, nullptr, 0));
  EXPECT_EQ(value.Get<int32_t>(), 12);
  value.Clear(&h.context);
  ASSERT_TRUE(pushed[1].slot.pValueObjectOrNull()->bGetPropriete(&value, &h.context, nullptr, 0));
  EXPECT_EQ(TextOf(value), u"7");
  value.Clear(&h.context);
  EXPECT_EQ(nValueOf(pNumber, &h.context), 5) << "the variable itself is not written";
  EXPECT_FALSE(h.context.m_clError.bIsError());
  h.context.PopN(2);  // releases both objects (the run checks for leaks)
}

// A variable whose type no source of another kind converts to.
class CTypedNode final : public CVariableObject {
 public:
  explicit CTypedNode(uint16_t nCode) : m_nCode(nCode) {}
  int32_t nGetKind() noexcept override { return 99; }
  void GetValueType(CValueType* pOut, CExecContext*) noexcept override { *pOut = CValueType(m_nCode, 0); }
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  const uint16_t m_nCode;
};

TEST(ContextVariableObjects, ARefusedSourceLeavesNothingPushed) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  auto* pArrayVariable = new CTypedNode(kVtDynamicArray);
  CTypedValue number;
  number.SetInt32(3);
  EXPECT_EQ(table.bPushVariableObject(pArrayVariable, &number), 0);
  EXPECT_TRUE(h.context.m_clError.bIsError());
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  h.context.m_clError.Reset();
  EXPECT_EQ(table.bPushVariableObject(nullptr, &number), 0);
  EXPECT_EQ(table.bPushVariableObject(pArrayVariable, nullptr), 0);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(pArrayVariable->nRefCount(), 1);
  pArrayVariable->Release();
}

// An object a reference holds: it gives its value, refuses it, or has no
// variable interface.
class CReferencedNode final : public CVariableObject, public CElementDefaults {
 public:
  enum EMode { kGives, kRefuses, kNoInterface };
  explicit CReferencedNode(EMode nMode) : m_nMode(nMode) {}
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override { delete this; }
  void AddRef() noexcept override { CVariableObject::AddRef(); }
  int32_t Release() noexcept override { return CVariableObject::Release(); }
  IElement* pGetValueElement() noexcept override { return this; }
  int32_t nGetElementKind() noexcept override { return kElementKindVariable; }
  IVariable* piGetVariable() noexcept override {
    if (m_nMode == kNoInterface) return nullptr;
    CVariableObject::AddRef();
    return this;
  }
  bool bGetTypedValue(CTypedValue* pOut, uint32_t, CExecContext*, CXError* pError) noexcept override {
    if (m_nMode == kRefuses) {
      SetVmError(pError, kErrReadRefused);
      return false;
    }
    pOut->SetInt32(41);
    return true;
  }
  CElementValueRef valueRef{static_cast<IElement*>(this)};

 private:
  const EMode m_nMode;
};

TEST(ContextVariableObjects, TheValueOfTheReferencedObject) {
  struct SCase {
    const char* pszWhat;
    CReferencedNode::EMode nMode;
    uint32_t nAnswer;
    int32_t nError;
  } const cases[] = {
      {"gives its value", CReferencedNode::kGives, 0, 0},
      {"refuses", CReferencedNode::kRefuses, kObjectRefused, int32_t(kErrReadRefused)},
      {"no interface", CReferencedNode::kNoInterface, kNoObjectInterface, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInterpreterHarness h;
    IExecContext& table = h.context;
    auto* pNode = new CReferencedNode(c.nMode);
    CTypedValue reference, out;
    StoreElementInTypedValue(&reference, &pNode->valueRef);
    EXPECT_EQ(table.nQueryObjectInterface(7, &reference, &out, 9), c.nAnswer);
    EXPECT_EQ(h.context.m_clError.bIsError() ? h.context.m_clError.nCode : 0, c.nError);
    int32_t n = 0;
    if (c.nAnswer == 0) EXPECT_TRUE(out.nGetInt32(&n) == 0 && n == 41);
    reference.SetInt32(0);
    EXPECT_EQ(pNode->nRefCount(), 1) << "every reference given back";
    pNode->Release();
  }
}

TEST(ContextVariableObjects, NoObjectIsNoInterface) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  CTypedValue number, empty, out;
  number.SetInt32(108);  // a number, not a reference
  EXPECT_EQ(table.nQueryObjectInterface(0, &number, &out, 0), kNoObjectInterface);
  EXPECT_EQ(table.nQueryObjectInterface(0, &empty, &out, 0), kNoObjectInterface);
  EXPECT_EQ(table.nQueryObjectInterface(0, nullptr, &out, 0), kNoObjectInterface);
  EXPECT_FALSE(h.context.m_clError.bIsError());
}

// Objects of the machine behind a reference: a variable gives its value;
// an array, which cannot be read whole, refuses.
TEST(ContextVariableObjects, MachineObjectsBehindAReference) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  CVariable* pNumber = h.AddLocal(kTypeInt32);
  CTypedValue thirtyOne, reference, out;
  thirtyOne.SetInt32(31);
  ASSERT_TRUE(pNumber->bSetTypedValue(thirtyOne, &h.context, nullptr));
  CElementValueRef numberRef(static_cast<IElement*>(pNumber));
  StoreElementInTypedValue(&reference, &numberRef);
  ASSERT_EQ(table.nQueryObjectInterface(0, &reference, &out, 0), 0u);
  int32_t n = 0;
  EXPECT_TRUE(out.nGetInt32(&n) == 0 && n == 31);
  reference.SetInt32(0);
  EXPECT_EQ(pNumber->nRefCount(), 1);

  arraytest::CHeldArray array(kTypeInt32, {3});
  ASSERT_TRUE(CArray::bStoreInTypedValue(array.get(), &reference, &array.context, &array.error));
  EXPECT_EQ(table.nQueryObjectInterface(0, &reference, &out, 0), kObjectRefused);
  EXPECT_TRUE(h.context.m_clError.bIsError());
}

}  // namespace

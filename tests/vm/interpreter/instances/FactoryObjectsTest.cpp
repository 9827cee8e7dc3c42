// Objects made by the factory of a native class from assembled code (the
// native-class instruction's factory form): the instance of the made
// implementation is pushed, the description written in the code is handed
// to the factory, and the failures are raised.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/MemberlessClass.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/instances/ClassIdentities.h"
#include "vm/interpreter/instances/FactoryObjects.h"
#include "vm/interpreter/native/NativeInterfaces.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kFactoryFails = kErrVariableConversion;  // the factory's own error
int gnLiveImplementations = 0;
std::string gDescription;  // what the last factory call was given
bool gbDescriptionGiven = false;

// An implementation counted while it lives.
class CMadeObject final : public IInstanceImplementation, public IImplementationClass {
 public:
  explicit CMadeObject(CClassDescription* pClass) : m_pClass(pClass) { ++gnLiveImplementations; }
  void AddRef() noexcept override { ++m_nRefs; }
  void Release() noexcept override {
    if (--m_nRefs == 0) {
      --gnLiveImplementations;
      delete this;
    }
  }
  int32_t nInterfaceVersion() noexcept override { return 4; }
  IImplementationClass* pClass() noexcept override { return this; }
  IInstanceSite* pRegisteredSite() noexcept override { return m_pSite; }
  void RegisterSite(IInstanceSite* pSite, int32_t) noexcept override { m_pSite = pSite; }
  uint32_t nFirstWord() noexcept override { return 0; }
  uint32_t nSecondWord() noexcept override { return 0; }
  void ReleaseWith(SImplementationCallBlock*) noexcept override { Release(); }
  IElement* pElement() noexcept override { return nullptr; }
  bool bAccepts(const void* pRequester) noexcept override { return pRequester == this; }
  CClassDescription* pDescription() noexcept override { return m_pClass; }

 private:
  ~CMadeObject() = default;
  CClassDescription* m_pClass;
  IInstanceSite* m_pSite = nullptr;
  int m_nRefs = 1;
};

// A native class whose factory makes a CMadeObject, or fails when the
// description says "fail"; with bHasFactory false it has none.
class CFactoryClass final : public testclasses::CMemberlessClass, public INativeClassCalls {
 public:
  CFactoryClass(const std::u16string& name, int32_t nTypeIndex, bool bHasFactory) : m_bHasFactory(bHasFactory) {
    pDescription = testclasses::NewClass(name);
    pDescription->m_pComponentClass = this;
    pDescription->m_nOwnerComponent = 14;
    pDescription->m_nTypeIndex = nTypeIndex;
    testclasses::Finish(pDescription);
    if (bHasFactory) gpMadeClass = pDescription;
  }
  ~CFactoryClass() { testclasses::Free({pDescription}); }

  void* pNativeObject(CInstance*) noexcept override { return nullptr; }
  const SOverloadEntry* pCallOperator() noexcept override { return nullptr; }
  NativeFactoryFn pFactory() noexcept override { return m_bHasFactory ? &Make : nullptr; }

  CClassDescription* pDescription = nullptr;

 private:
  static IInstanceImplementation* Make(SNativeCallFrame* pFrame, const SFactoryParameter* pParameter,
                                       CXError* pError) {
    EXPECT_NE(pFrame->pContext, nullptr);
    gbDescriptionGiven = pParameter->pDescription != nullptr;
    gDescription.assign(reinterpret_cast<const char*>(pParameter->pDescription), pParameter->nLength);
    if (gDescription == "fail") {
      SetVmError(pError, kFactoryFails);
      return nullptr;
    }
    return new CMadeObject(gpMadeClass);
  }
  static inline CClassDescription* gpMadeClass = nullptr;
  bool m_bHasFactory;
};

constexpr uint32_t kWithFactory = 14u << 24 | 6u;
constexpr uint32_t kWithoutFactory = 14u << 24 | 7u;

class FactoryObjects : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    gnLiveImplementations = 0;
    ASSERT_TRUE(bRegisterClassIdentity(m_without.pDescription));
    ASSERT_TRUE(bRegisterClassIdentity(m_with.pDescription));
  }
  void TearDown() override {
    h.result.Clear(&h.context);
    UnregisterClassIdentity(m_with.pDescription);
    UnregisterClassIdentity(m_without.pDescription);
    EXPECT_EQ(gnLiveImplementations, 0);
    CRaisedErrorsTest::TearDown();
  }
  // Runs the factory form for the class with the length word and bytes.
  bool bMake(uint32_t nClassId, const std::string& lengthAndBytes) {
    h.Load("OP_NATIVE_CLASS b:12 d:" + std::to_string(nClassId) + " d:0 " + lengthAndBytes +
               "\nOP_RETURN_VALUE\n",
           600);
    return h.bRun();
  }

  CFactoryClass m_without{u"Plain", 7, false};
  CFactoryClass m_with{u"Made", 6, true};
  CInterpreterHarness h;
};

TEST_F(FactoryObjects, TheInstanceOfTheMadeObjectIsPushedWithTheDescriptionOfTheCode) {
  struct Case {
    const char* pszWhat;
    std::string operands;
    bool bGiven;
    std::string description;
  } const cases[] = {
      {"a description", "d:3 r:414243", true, "ABC"},
      {"no length", "d:0", false, ""},
      {"the no-description bit", "d:0x80000003", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    ASSERT_TRUE(bMake(kWithFactory, c.operands)) << gRaised.nCode;
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(gbDescriptionGiven, c.bGiven);
    EXPECT_EQ(gDescription, c.description);
    ASSERT_EQ(h.result.nKind(), CInstance::kInstanceTypeCode);
    CInstance* pInstance = h.result.pGetInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->pDescription(), m_with.pDescription);
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the result slot holds the only count";
    EXPECT_EQ(gnLiveImplementations, 1);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
    EXPECT_EQ(gnLiveImplementations, 0) << "the implementation goes with its instance";
  }
}

TEST_F(FactoryObjects, AClassThatCannotMakeTheObjectIsRaised) {
  struct Case {
    const char* pszWhat;
    uint32_t nClassId;
    std::string operands;
    int32_t nCode;
  } const cases[] = {
      {"unknown class", 14u << 24 | 99u, "d:0", 0},
      {"no factory", kWithoutFactory, "d:0", 3309},
      {"the factory fails", kWithFactory, "d:4 r:6661696c", int32_t(kFactoryFails)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    bMake(c.nClassId, c.operands);
    EXPECT_EQ(gRaised.nCount, 1);
    if (c.nCode) EXPECT_EQ(gRaised.nCode, c.nCode);
    EXPECT_NE(gRaised.nCode, 0);
    EXPECT_NE(h.result.nKind(), CInstance::kInstanceTypeCode);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gnLiveImplementations, 0);
    h.result.Clear(&h.context);
  }
}

// A reference of kind 5 to an outside object, handing out one reference
// on the object per ask.
class COutsideReference final : public IObjectReference {
 public:
  explicit COutsideReference(IInstanceImplementation* pObject) : m_pObject(pObject) {}
  int32_t nKind() noexcept override { return kReferenceOutsideObject; }
  IInstanceImplementation* pOutsideObject() noexcept override {
    if (m_pObject) m_pObject->AddRef();
    return m_pObject;
  }

 private:
  IInstanceImplementation* m_pObject;
};

TEST_F(FactoryObjects, AnOutsideObjectHasOneInstanceWhateverAsksForIt) {
  auto* pObject = new CMadeObject(m_with.pDescription);
  COutsideReference reference(pObject);
  IVariable* pFirst = pObjectFromReference(&reference);
  CInstance* pSecond = pGetInstanceOfObject(pObject, 1);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst, static_cast<IVariable*>(pSecond));
  EXPECT_EQ(pSecond->pDescription(), m_with.pDescription);
  EXPECT_EQ(pSecond->nObjectCount(), 2);
  pObject->Release();  // the maker's reference: the instance keeps the object
  EXPECT_EQ(gnLiveImplementations, 1);
  CInstance::Release(pSecond, 0, nullptr, nullptr);
  CInstance::Release(pSecond, 0, nullptr, nullptr);
  EXPECT_EQ(gnLiveImplementations, 0);
  COutsideReference none(nullptr);
  EXPECT_EQ(pObjectFromReference(&none), nullptr);
  EXPECT_EQ(pGetInstanceOfObject(nullptr, 1), nullptr);
}

}  // namespace

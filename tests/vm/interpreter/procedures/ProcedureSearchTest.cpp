#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/procedures/ProcedureSearch.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/classes/Instance.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

constexpr uint32_t kShowOfA = 10;
constexpr uint32_t kShowOfB = 11;
constexpr uint32_t kSolo = 12;
constexpr uint32_t kShapeElement = 40;
constexpr uint32_t kTripleCode = 7;  // an object method
constexpr uint32_t kMakeCode = 8;    // a class-level method
constexpr uint32_t kGhostCode = 9;   // a method whose code the store lacks
constexpr uint32_t kNotFound = 0;

SProcedureSpec Procedure(const std::u16string& name, const std::u16string& owner, uint32_t nLow,
                         uint32_t nCode = 0x00010001) {
  SProcedureSpec spec;
  spec.name = name;
  spec.owner = owner;
  spec.nObjectLow = nLow;
  spec.nCodeId = nCode;
  spec.text = "OP_RETURN\n";
  return spec;
}

// Show of the windows WinA and WinB, a global Solo, and the class Shape
// with an object method, a class-level method and a method without code.
class ProcedureSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project.Add(Procedure(u"Show", u"WinA", kShowOfA));
    project.Add(Procedure(u"Show", u"WinB", kShowOfB));
    project.Add(Procedure(u"Solo", u"", kSolo));
    project.Add(Procedure(u"Triple", u"Shape", kShapeElement, kTripleCode));
    project.Add(Procedure(u"Make", u"Shape", kShapeElement, kMakeCode));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    shape = testclasses::NewClass(u"Shape");
    shape->m_nCodeId = kShapeElement;
    testclasses::AddMethod(shape, u"Triple", kTripleCode);
    testclasses::AddMethod(shape, u"Make", kMakeCode, 2 | kMemberStatic);
    testclasses::AddMethod(shape, u"Ghost", kGhostCode);
    testclasses::Finish(shape);
    object = CInstance::pNew(shape);
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    h.context.m_SelfValue = SObjectHolder{};
    CInstance::Release(object, 0, nullptr, nullptr);
    testclasses::Free({shape});
  }
  // The low object number of what the name finds (kNotFound: nothing),
  // with the error number left.
  uint32_t nFind(const std::u16string& name, const std::u16string& owner, int32_t* pnError) {
    SProcedureLookup lookup;
    lookup.name = name;
    lookup.owner = owner;
    CXError error;
    const bool bFound = h.context.bFindProcedure(lookup, &error);
    *pnError = error.nCode;
    EXPECT_EQ(lookup.name, name);
    EXPECT_EQ(lookup.owner, owner);
    if (!bFound) return kNotFound;
    return lookup.pFound->nCodeId == 0x00010001 ? lookup.pFound->nObjectLow : lookup.pFound->nCodeId;
  }
  SObjectHolder Self() const { return SObjectHolder{kHolderClassInstance, object, nullptr, nullptr}; }

  CProcedureProject project;
  CInterpreterHarness h;
  CClassDescription* shape = nullptr;
  CInstance* object = nullptr;
};

struct SFormCase {
  const char16_t* pszName;
  const char16_t* pszOwner;
  bool bWithObject;  // the running call applies to a Shape
  uint32_t nFound;   // low number, or code number of a method
  int32_t nError;
};

TEST_F(ProcedureSearchTest, EveryWrittenFormFindsItsProcedureOrSaysWhy) {
  const SFormCase cases[] = {
      {u"Solo", u"", false, kSolo, 0},
      {u"WinA.Show", u"", false, kShowOfA, 0},
      {u"Show", u"WinB", false, kShowOfB, 0},
      {u"winb.SHOW", u"", false, kShowOfB, 0},
      // Two windows have a Show: without an owner neither is meant.
      {u"Show", u"", false, kNotFound, 1027},
      {u"", u"", false, kNotFound, 1027},
      {u"Nowhere", u"", false, kNotFound, 1027},
      {u":Triple", u"", false, kNotFound, 2413},
      {u"::Make", u"", false, kNotFound, 2413},
      {u"Shape:Triple", u"", true, kNotFound, 2412},
      {u"Nope::Triple", u"", false, kNotFound, 2404},
      {u":Triple", u"", true, kTripleCode, 0},
      {u"::Make", u"", true, kMakeCode, 0},
      {u"Shape::Make", u"", true, kMakeCode, 0},
      {u"::Triple", u"", true, kNotFound, 2412},
      {u":Nope", u"", true, kNotFound, 2404},
      {u":Ghost", u"", true, kNotFound, 2408},
      {u"Solo", u"", true, kSolo, 0},
  };
  for (const SFormCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName)));
    h.context.m_SelfValue = c.bWithObject ? Self() : SObjectHolder{};
    int32_t nError = 0;
    EXPECT_EQ(nFind(c.pszName, c.pszOwner, &nError), c.nFound);
    EXPECT_EQ(nError, c.nError);
  }
}

TEST_F(ProcedureSearchTest, AMethodFoundOnTheCurrentObjectAppliesToIt) {
  h.context.m_SelfValue = Self();
  SProcedureLookup onObject;
  onObject.name = u":Triple";
  ASSERT_TRUE(h.context.bFindProcedure(onObject, nullptr));
  EXPECT_EQ(onObject.self.pObject, object);
  // An object method named under its class without an object to run on.
  SProcedureLookup plain;
  plain.name = u"Triple";
  plain.owner = u"Shape";
  plain.nMethodMode = kMethodPlain;
  CXError error;
  EXPECT_FALSE(h.context.bFindClassMember(plain, &error));
  EXPECT_EQ(error.nCode, 2416);
  // A class-level method called plainly on what is no object of the
  // class drops it.
  plain.name = u"Make";
  plain.self = SObjectHolder{kHolderInstanceReference, object, nullptr, nullptr};
  ASSERT_TRUE(h.context.bFindClassMember(plain, &error));
  EXPECT_EQ(plain.self.pObject, nullptr);
}

TEST_F(ProcedureSearchTest, CodeRunningNestedInAMethodHasNoObjectOfItsOwn) {
  h.Load("OP_RETURN\n", 600);
  h.context.m_SelfValue = Self();
  h.context.m_pCodeInstance = h.code.get();
  int32_t nError = 0;
  EXPECT_EQ(nFind(u":Triple", u"", &nError), kNotFound);
  EXPECT_EQ(nError, 2413);
  h.context.m_pSelfCode = h.code.get();
  EXPECT_EQ(nFind(u":Triple", u"", &nError), kTripleCode);
  h.context.m_pCodeInstance = nullptr;
  h.context.m_pSelfCode = nullptr;
}

TEST_F(ProcedureSearchTest, APlainNameIsTriedUnderTheRunningCodesOwnerFirst) {
  h.Load("OP_RETURN\n", 600);
  h.block.elementName = u"WinB";
  h.context.m_pCodeInstance = h.code.get();
  int32_t nError = 0;
  EXPECT_EQ(nFind(u"Show", u"", &nError), kShowOfB);
  EXPECT_EQ(nFind(u"Solo", u"", &nError), kSolo);
  h.context.m_pCodeInstance = nullptr;
}

TEST_F(ProcedureSearchTest, NamesFoundAreCachedAndCheckedAgainstTheStore) {
  int32_t nError = 0;
  // Outside any code element the context keeps the names it resolves.
  EXPECT_EQ(nFind(u"WinA.Show", u"", &nError), kShowOfA);
  EXPECT_EQ(h.context.m_ResolvedNames.nTaken(), 1u);
  EXPECT_EQ(nFind(u"WINA.show", u"", &nError), kShowOfA);
  EXPECT_EQ(h.context.m_ResolvedNames.nTaken(), 1u);  // the same entry, case ignored
  // Class members are cached by their class.
  h.context.m_SelfValue = Self();
  EXPECT_EQ(nFind(u":Triple", u"", &nError), kTripleCode);
  EXPECT_EQ(nFind(u":Triple", u"", &nError), kTripleCode);
  EXPECT_EQ(h.context.m_NameCache.nHits(), 1u);
  // Code taken out of the store is not answered from the cache.
  project.store.RemoveEntry(project.pEntry(kShowOfA));
  EXPECT_EQ(nFind(u"WinA.Show", u"", &nError), kNotFound);
  EXPECT_EQ(nError, 1027);
  EXPECT_EQ(h.context.m_NameCache.nHits(), 1u);
}

// A change of the store's names reaches names cached before it: a nearer
// owner's procedure added, and the names of code kept only for its holders
// withdrawn.
TEST_F(ProcedureSearchTest, ACachedNameFollowsTheStoresNames) {
  constexpr uint32_t kSoloOfA = 13;
  CCodeStore& store = project.store;
  const std::shared_ptr<CCodeSource> source = project.pEntry(kSolo)->source;
  const struct {
    const char* pszChange;
    std::function<void()> change;
    uint32_t nBefore;
    uint32_t nAfter;
  } cases[] = {
      {"added", [&] { store.pNewEntry(kSoloOfA, 0, 0x00010001, u"Solo", u"WinA", source); }, kSolo, kSoloOfA},
      {"withdrawn", [&] { store.WithdrawNamesOfBuffer(source->nBufferSlot); }, kSoloOfA, kNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszChange);
    int32_t nError = 0;
    EXPECT_EQ(nFind(u"Solo", u"WinA", &nError), c.nBefore);
    c.change();
    EXPECT_EQ(nFind(u"Solo", u"WinA", &nError), c.nAfter);
    EXPECT_EQ(nError, c.nAfter == kNotFound ? 1027 : 0);
  }
}

// A request for the name as the search would make it, found as pFound.
SNameRequest Resolved(const std::u16string& name, const std::u16string& owner, CCodeEntry* pFound,
                      CCodeStore* pScope) {
  SNameRequest request;
  request.name = name;
  request.owner = owner;
  request.scope = kScopeProject;
  request.foundItem = pFound;
  request.foundLibrary = pScope;
  request.nCodeStamp = nNameResolutionStamp();
  return request;
}

TEST_F(ProcedureSearchTest, TheCodeElementsCacheIsAskedFirstAndTheContextsSharesOnlyByOption) {
  CCodeStore* pScope = h.context.pScopeFor(kScopeProject);
  CCodeModule* pElement = new CCodeModule(1, 0, 0x00010001);
  ASSERT_NE(pElement->pResolvedNames(), nullptr);
  CNameCache& element = *pElement->pResolvedNames();
  h.Load("OP_RETURN\n", 600);
  h.block.pModule = pElement;
  h.context.m_pCodeInstance = h.code.get();
  const uint32_t nSavedOptions = InterpreterHooks().nOptionWord;
  // What a cache answers is used without a search: "Alias" names nothing
  // in the store.
  element.Remember(Resolved(u"Alias", u"", project.pEntry(kSolo), pScope));
  h.context.m_ResolvedNames.Remember(Resolved(u"Alias", u"", project.pEntry(kShowOfB), pScope));
  h.context.m_ResolvedNames.Remember(Resolved(u"Other", u"", project.pEntry(kShowOfB), pScope));
  int32_t nError = 0;
  EXPECT_EQ(nFind(u"ALIAS", u"", &nError), kSolo);
  EXPECT_EQ(nFind(u"Other", u"", &nError), kShowOfB);
  // An entry found in another store is not this scope's.
  element.Remember(Resolved(u"Elsewhere", u"", project.pEntry(kSolo), nullptr));
  EXPECT_EQ(nFind(u"Elsewhere", u"", &nError), kNotFound);
  EXPECT_EQ(nError, 1027);
  const struct {
    uint32_t nOptions;
    const char16_t* pszName;
    uint32_t nContextEntries;  // after the search
  } cases[] = {
      {0, u"WinA.Show", 2},                          // the code element's cache only
      {kOptionShareResolvedNames, u"WinB.Show", 3},  // and the context's
  };
  for (const auto& c : cases) {
    InterpreterHooks().nOptionWord = c.nOptions;
    const uint32_t nElementBefore = element.nTaken();
    EXPECT_NE(nFind(c.pszName, u"", &nError), kNotFound);
    EXPECT_EQ(element.nTaken(), nElementBefore + 1);
    EXPECT_EQ(h.context.m_ResolvedNames.nTaken(), c.nContextEntries);
  }
  InterpreterHooks().nOptionWord = nSavedOptions;
  h.context.m_pCodeInstance = nullptr;
  h.block.pModule = nullptr;
  pElement->Release();
}

TEST_F(ProcedureSearchTest, ProcedureReferencesAreSharedOrOwnedByTheCaller) {
  CXError error;
  SProcedureReference* pShared = h.context.pProcedureRef({u"Solo", u"", 0}, 0, &error);
  ASSERT_NE(pShared, nullptr);
  EXPECT_EQ(pShared->pProcedure, project.pEntry(kSolo));
  EXPECT_EQ(pShared->pContext, &h.context);
  EXPECT_TRUE(pShared->bHasCode);
  EXPECT_EQ(h.context.pProcedureRef({u"solo", u"", 0}, 0, &error), pShared);
  SProcedureReference* pNew = h.context.pProcedureRef({u"Solo", u"", 0}, kRefNew, &error);
  EXPECT_NE(pNew, pShared);
  EXPECT_EQ(h.context.m_ProcedureRefs.nCount(), 2u);

  const int32_t nRefs = h.context.m_nRefCount;
  SProcedureReference* pOwned = h.context.pNewProcedureRef(u"Show", u"WinA", &error);
  ASSERT_NE(pOwned, nullptr);
  EXPECT_EQ(pOwned->anNumbers[0], kShowOfA);
  EXPECT_EQ(h.context.m_nRefCount, nRefs + 1);
  FreeProcedureReference(pOwned);
  EXPECT_EQ(h.context.m_nRefCount, nRefs);

  // A method's reference holds its object until it is freed.
  h.context.m_SelfValue = Self();
  SProcedureReference* pMethod = h.context.pNewProcedureRefFor({u":Triple", nullptr, 0}, &error);
  ASSERT_NE(pMethod, nullptr);
  EXPECT_EQ(pMethod->object.pObject, object);
  EXPECT_EQ(object->nObjectCount(), 2);
  FreeProcedureReference(pMethod);
  EXPECT_EQ(object->nObjectCount(), 1);

  EXPECT_EQ(h.context.pProcedureRef({u"Nowhere", u"", 0}, 0, &error), nullptr);
  EXPECT_EQ(error.nCode, 1027);
}

TEST_F(ProcedureSearchTest, TheNumbersOfANamedProcedure) {
  CXError error;
  SProcedureReference* pReference = nullptr;
  uint32_t nCode = 0;
  ASSERT_TRUE(h.context.bProcedureRefByName(u"Show", u"WinB", &pReference, &error, &nCode));
  EXPECT_EQ(pReference->anNumbers[0], kShowOfB);
  EXPECT_EQ(nCode, 0x00010001u);
  uint32_t anNumbers[3] = {};
  uint32_t nEvent = 0;
  bool bHasCode = false;
  ASSERT_TRUE(h.context.bProcedureNumbers(u"Solo", u"", anNumbers, &nEvent, &error, &bHasCode));
  EXPECT_EQ(anNumbers[0], kSolo);
  EXPECT_EQ(anNumbers[2], 0x00010001u);
  EXPECT_EQ(nEvent, 0x00010001u);
  EXPECT_TRUE(bHasCode);
  EXPECT_FALSE(h.context.bProcedureNumbers(u"Show", u"", anNumbers, &nEvent, &error, &bHasCode));
  EXPECT_EQ(error.nCode, 1027);
}

}  // namespace

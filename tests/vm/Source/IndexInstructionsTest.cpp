// The index instructions on an array local: an element read, assigned and
// referred to at two indexes (the first the deepest), and the failures that
// stop the run before anything is popped; indexes of every kind handed to a
// dynamic array and to associative arrays as they lie on the stack.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/vm/Source/InterpreterHarness.h"
#include "tests/vm/Source/RaisedErrors.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/Source/Instructions.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"

namespace {

using composite::ArrayType;
using IndexInstructionsTest = CRaisedErrorsTest;

// The element (i, j) of local 0 pushed and read.
std::string Read(const char* pszI, const char* pszJ) {
  return std::string("OP_PUSH_LOCAL 0\nOP_PUSH_INT32 ") + pszI + "\nOP_PUSH_INT32 " + pszJ + "\nOP_INDEX_READ b:2\n";
}

TEST_F(IndexInstructionsTest, AnArraysElementIsReadAssignedAndReferredTo) {
  const struct SCase {
    const char* what;
    std::string text;
    int32_t nResult;
  } cases[] = {
      {"assigned, read back", "OP_PUSH_INT32 7\nOP_PUSH_LOCAL 0\nOP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_INDEX_ASSIGN b:2\n" +
                                  Read("2", "1"),
       7},
      {"assigned, the transposed element untouched",
       "OP_PUSH_INT32 7\nOP_PUSH_LOCAL 0\nOP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_INDEX_ASSIGN b:2\n" + Read("1", "2"), 0},
      {"referred to, assigned through the reference",
       "OP_PUSH_INT32 4\nOP_PUSH_LOCAL 0\nOP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_INDEX_REF b:2\nOP_ASSIGN_REF\n" +
           Read("1", "3"),
       4},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CValueType type = ArrayType(kVtDynamicArray, {2, 3});
    {
      CInterpreterHarness h;
      h.AddTypedLocal(type);
      h.Load(c.text + "OP_RETURN_VALUE", 600);
      EXPECT_TRUE(h.bRun()) << gRaised.nCode;
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
    type.Release();
  }
}

TEST_F(IndexInstructionsTest, AFailedIndexingIsRaised) {
  std::string eleven = "OP_PUSH_LOCAL 0\n";
  for (int i = 0; i < 11; ++i) eleven += "OP_PUSH_INT32 1\n";
  const struct SCase {
    const char* what;
    std::string text;
    int32_t nError;
  } cases[] = {
      {"eleven indexes", eleven + "OP_INDEX_READ b:11\n", 1151},
      {"a value without elements", "OP_PUSH_INT32 5\nOP_PUSH_INT32 1\nOP_INDEX_READ b:1\n", 1151},
      // The conversion of an empty slot to an integer fails.
      {"an index that is no number", "OP_PUSH_LOCAL 0\nOP_PUSH_EMPTY\nOP_INDEX_READ b:1\n", 1021},
      {"more indexes than the stack holds", "OP_PUSH_INT32 1\nOP_INDEX_ASSIGN b:2\n", int32_t(kErrInvalidInstruction)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CValueType type = ArrayType(kVtDynamicArray, {2, 3});
    {
      CInterpreterHarness h;
      h.AddTypedLocal(type);
      h.Load(c.text + "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 600);
      EXPECT_FALSE(h.bRun());
      EXPECT_EQ(gRaised.nCode, c.nError);
    }
    type.Release();
  }
}

// One index instruction (one index) run alone on a stack the test fills
// with copies of the test's slots.
class CIndexRun {
 public:
  // False when the instruction raised.
  bool bRun(const char* pszInstruction, OpcodeFn pfnHandler) {
    h.Load(std::string(pszInstruction) + " b:1\nOP_RETURN", 600);
    h.context.m_pCodeInstance = h.code.get();
    h.code->m_pContext = &h.context;
    ++h.code->m_pIp;
    const int nRaised = gRaised.nCount;
    pfnHandler(&h.context);
    return gRaised.nCount == nRaised;
  }
  void Push(const CStackEntry& slot) { h.context.m_pStackTop++->Duplicate(slot); }
  void PushInt(int32_t n) { h.context.m_pStackTop++->SetInt32(n); }
  uint32_t nDepth() const { return h.context.nStackDepth(); }
  CStackEntry& Top() { return h.context.m_pStackTop[-1]; }
  ~CIndexRun() { h.context.PopN(h.context.nStackDepth()); }

  CInterpreterHarness h;
};

// The element read through the index, or through a reference to it; 7
// written to it directly or through a reference. *pnValue is what was read,
// else the element read back after the write.
enum EAccess { kRead, kWrite, kRefRead, kRefWrite };
bool bAccess(EAccess eAccess, const CStackEntry& holder, const CStackEntry& index, int32_t* pnValue,
             uint32_t* pnPoppedOnError) {
  CIndexRun run;
  if (eAccess == kWrite) run.PushInt(7);
  run.Push(holder);
  run.Push(index);
  const uint32_t nPushed = run.nDepth();
  const bool bRef = eAccess == kRefRead || eAccess == kRefWrite;
  const bool bDone = eAccess == kRead  ? run.bRun("OP_INDEX_READ", OpIndexRead)
                     : eAccess == kWrite ? run.bRun("OP_INDEX_ASSIGN", OpIndexAssign)
                                         : run.bRun("OP_INDEX_REF", OpIndexRef);
  if (!bDone) {
    *pnPoppedOnError = nPushed - run.nDepth();
    return false;
  }
  EXPECT_EQ(run.nDepth(), eAccess == kWrite ? 0u : 1u);
  if (eAccess == kRead) {
    *pnValue = run.Top().Get<int32_t>();
    return true;
  }
  if (bRef) {
    IVariable* pElement = run.Top().pValueObjectOrNull();
    EXPECT_NE(pElement, nullptr);
    if (!pElement) return false;
    CStackEntry value;
    CXError error;
    if (eAccess == kRefWrite) {
      value.SetInt32(7);
      EXPECT_TRUE(pElement->bSetPropriete(value, &run.h.context, &error, 0)) << error.nCode;
    } else {
      EXPECT_TRUE(pElement->bGetPropriete(&value, &run.h.context, &error, 0)) << error.nCode;
      *pnValue = value.Get<int32_t>();
      value.Clear(&run.h.context);
      return true;
    }
  }
  uint32_t nUnused = 0;
  return bAccess(kRead, holder, index, pnValue, &nUnused);
}

// The array of each row is a dynamic array of three integers, an array of
// integers by text keys {"a": 10, "b": 20}, or one by integer keys
// {100: 30}; the slot of an associative array borrows it (the test keeps
// it). The index slot goes to the array as it lies on the stack: a
// dynamic array reads it as an integer, an associative array as its key; a
// missing key reads as the default value and is added when written. A
// failure pops nothing. Afterwards the entries are counted and the array
// holds no more references than before.
TEST_F(IndexInstructionsTest, IndexesOfEveryKindReachTheArrayAsTheyLie) {
  enum EArray { kDynamic, kByText, kByInteger };
  CStackEntry two = IntEntry(2), text2 = TextEntry(u"2"), four = IntEntry(4), x = TextEntry(u"x"), b = TextEntry(u"b"),
              z = TextEntry(u"z"), five = IntEntry(5), hundred = IntEntry(100);
  const int32_t kRange = int32_t(kErrArrayIndexRange), kBelow = int32_t(kErrArrayNegative);
  const int32_t kNotConvertible = 1021;
  // An index of a kind no array takes: an array.
  CExecContext context;
  const int32_t nOne = 1;
  CArray* pIndexArray = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
  ASSERT_TRUE(pIndexArray->bInitDimensions(1, &nOne, kArrayWorkingCopy, nullptr, &context, nullptr));
  CStackEntry wrong{};
  wrong.SetRaw(kVtDynamicArray, &pIndexArray, sizeof pIndexArray, 1);
  const struct SCase {
    const char* what;
    EArray eArray;
    EAccess eAccess;
    const CStackEntry& index;
    int32_t nResult;  // or the error raised
    bool bRaised;
    uint32_t nEntries;  // of an associative array after the run
  } cases[] = {
      {"dynamic, integer, read", kDynamic, kRead, two, 0, false, 0},
      {"dynamic, integer, written", kDynamic, kWrite, two, 7, false, 0},
      {"dynamic, integer, referred to and assigned", kDynamic, kRefWrite, two, 7, false, 0},
      {"dynamic, text of a number, written", kDynamic, kWrite, text2, 7, false, 0},
      {"dynamic, past the bounds, read", kDynamic, kRead, four, kRange, true, 0},
      {"dynamic, past the bounds, written", kDynamic, kWrite, four, kRange, true, 0},
      {"dynamic, past the bounds, referred to", kDynamic, kRefRead, four, kRange, true, 0},
      // A text of no number reads as 0, below the first index.
      {"dynamic, text of no number, read", kDynamic, kRead, x, kBelow, true, 0},
      {"dynamic, text of no number, written", kDynamic, kWrite, x, kBelow, true, 0},
      {"dynamic, text of no number, referred to", kDynamic, kRefRead, x, kBelow, true, 0},
      {"text keys, key, read", kByText, kRead, b, 20, false, 2},
      {"text keys, key, written", kByText, kWrite, b, 7, false, 2},
      {"text keys, key, referred to and read", kByText, kRefRead, b, 20, false, 2},
      {"text keys, key, referred to and assigned", kByText, kRefWrite, b, 7, false, 2},
      {"text keys, missing key, read", kByText, kRead, z, 0, false, 2},
      {"text keys, missing key, written", kByText, kWrite, z, 7, false, 3},
      {"text keys, missing key, referred to and read", kByText, kRefRead, z, 0, false, 2},
      {"text keys, missing key, referred to and assigned", kByText, kRefWrite, z, 7, false, 3},
      // An integer index is the key of its text.
      {"text keys, integer, written", kByText, kWrite, five, 7, false, 3},
      {"integer keys, integer, read", kByInteger, kRead, hundred, 30, false, 1},
      {"integer keys, integer, referred to and assigned", kByInteger, kRefWrite, hundred, 7, false, 1},
      {"integer keys, an array as the index, read", kByInteger, kRead, wrong, kNotConvertible, true, 1},
      {"integer keys, an array as the index, written", kByInteger, kWrite, wrong, kNotConvertible, true, 1},
      {"integer keys, an array as the index, referred to", kByInteger, kRefRead, wrong, kNotConvertible, true, 1},
      {"text keys, an array as the index, written", kByText, kWrite, wrong, kNotConvertible, true, 2},
      {"dynamic, an array as the index, read", kDynamic, kRead, wrong, kNotConvertible, true, 0},
      {"dynamic, an array as the index, written", kDynamic, kWrite, wrong, kNotConvertible, true, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CStackEntry array{};
    CArray* pDynamic = nullptr;
    CAssociativeArray* pAssociative = nullptr;
    if (c.eArray == kDynamic) {
      pDynamic = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
      const int32_t nSize = 3;
      CXError error;
      ASSERT_TRUE(pDynamic->bInitDimensions(1, &nSize, kArrayWorkingCopy, nullptr, &context, &error));
      array.SetRaw(kVtDynamicArray, &pDynamic, sizeof pDynamic, 1);  // the slot's own reference
    } else {
      pAssociative = pMakeArray(8, c.eArray == kByText ? kTypeString : kTypeInt32);
      ASSERT_NE(pAssociative, nullptr);
      if (c.eArray == kByText) {
        ASSERT_TRUE(bPut(*pAssociative, TextKey(u"a"), IntEntry(10), &context));
        ASSERT_TRUE(bPut(*pAssociative, TextKey(u"b"), IntEntry(20), &context));
      } else {
        ASSERT_TRUE(bPut(*pAssociative, IntKey(100), IntEntry(30), &context));
      }
      array.SetRaw(kVtArray, &pAssociative, sizeof pAssociative, 0);
    }
    int32_t nValue = -1;
    uint32_t nPopped = 0;
    EXPECT_EQ(bAccess(c.eAccess, array, c.index, &nValue, &nPopped), !c.bRaised) << gRaised.nCode;
    if (c.bRaised) {
      EXPECT_EQ(gRaised.nCode, c.nResult);
      EXPECT_EQ(nPopped, 0u) << "a failure pops nothing";
    } else {
      EXPECT_EQ(nValue, c.nResult);
    }
    if (pDynamic) {
      EXPECT_EQ(pDynamic->nRefCount(), 1);
      array.Clear(&context);
    } else {
      EXPECT_EQ(pAssociative->nCount(), c.nEntries);
      if (c.eArray == kByText) {
        EXPECT_EQ(nGetInt(*pAssociative, TextKey(u"a"), &context), 10);
      }
      EXPECT_EQ(pAssociative->nRefCount(), 1);
      pAssociative->Release();
    }
  }
  EXPECT_EQ(pIndexArray->nRefCount(), 1);
  for (CStackEntry* p : {&text2, &x, &b, &z, &wrong}) p->Clear(&context);
}

// The values of a class's map member by text keys, {"a": 10} to begin
// with. A key that is no text, and a missing key read, are refused in the
// source's own errors.
constexpr uint32_t kErrNotAText = 7001, kErrNoSuchKey = 7002;
class CTextMap final : public IAccessorSource {
 public:
  void AddRef() noexcept override { ++nRefs; }
  void Release() noexcept override { --nRefs; }
  uint32_t nReadKey(const CTypedValue& key, CStackEntry* pOut, CCallBlock*, CXError* pError) noexcept override {
    std::u16string text;
    if (!bText(key, &text, pError)) return kCollectionFailed;
    auto it = values.find(text);
    if (it == values.end()) return nFail(pError, kErrNoSuchKey);
    pOut->SetInt32(it->second);
    return kCollectionDone;
  }
  uint32_t nWriteKey(const CTypedValue& key, const CTypedValue& value, CCallBlock*, CXError* pError) noexcept override {
    std::u16string text;
    int32_t n = 0;
    if (!bText(key, &text, pError) || value.nGetInt32(&n) != 0) return kCollectionFailed;
    values[text] = n;
    return kCollectionDone;
  }
  std::map<std::u16string, int32_t> values{{u"a", 10}};
  int32_t nRefs = 1;

 private:
  static uint32_t nFail(CXError* pError, uint32_t nCode) noexcept {
    pError->nLevel = kErrorLevelError;
    pError->nCode = int32_t(nCode);
    return kCollectionFailed;
  }
  static bool bText(const CTypedValue& key, std::u16string* pText, CXError* pError) noexcept {
    CRefString text;
    if (key.nLowType() != kTypeString || key.nGetRefString(&text) != 0) return nFail(pError, kErrNotAText) == 0;
    *pText = text.pszGet() ? text.pszGet() : u"";
    return true;
  }
};

// A class instance indexed through its map member, the class's default for
// one index: the index slot reaches the member's source as it lies.
TEST_F(IndexInstructionsTest, AClassInstanceIsIndexedThroughItsMapMember) {
  CClassDescription* pOwner = testclasses::NewClass(u"Owner");
  testclasses::Finish(pOwner);
  CTextMap map;
  CCollectionMember member;
  member.m_pOwner = pOwner;
  member.m_name = u"Values";
  member.m_nKind = kCollectionMap;
  member.m_elementType = CValueType(8, 0);
  member.m_pfnAccessor = collectiontest::Give<CTextMap>;
  member.m_pAccessorData = &map;
  CCollectionMemberTable table;
  table.m_members.push_back(&member);
  RegisterCollectionMembers(pOwner, &table);
  CInstance* pInstance = CInstance::pNew(pOwner);
  CStackEntry instance{};
  SetInstanceEntry(&instance, pInstance, nullptr, kSlotInstanceReference);
  CStackEntry a = TextEntry(u"a"), z = TextEntry(u"z"), seven = IntEntry(7);
  const struct SCase {
    const char* what;
    EAccess eAccess;
    const CStackEntry& index;
    int32_t nResult;  // or the error raised
    bool bRaised;
    size_t nValues;  // in the map afterwards
  } cases[] = {
      {"a text key, read", kRead, a, 10, false, 1},
      {"a text key, written", kWrite, a, 7, false, 1},
      {"a text key, referred to and read", kRefRead, a, 10, false, 1},
      {"a text key, referred to and assigned", kRefWrite, a, 7, false, 1},
      {"a missing key, read", kRead, z, int32_t(kErrNoSuchKey), true, 1},
      {"a missing key, written", kWrite, z, 7, false, 2},
      {"an integer, read", kRead, seven, int32_t(kErrNotAText), true, 1},
      {"an integer, written", kWrite, seven, int32_t(kErrNotAText), true, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    map.values = {{u"a", 10}};
    int32_t nValue = -1;
    uint32_t nPopped = 0;
    EXPECT_EQ(bAccess(c.eAccess, instance, c.index, &nValue, &nPopped), !c.bRaised) << gRaised.nCode;
    if (c.bRaised) {
      EXPECT_EQ(gRaised.nCode, c.nResult);
      EXPECT_EQ(nPopped, 0u) << "a failure pops nothing";
    } else {
      EXPECT_EQ(nValue, c.nResult);
    }
    EXPECT_EQ(map.values.size(), c.nValues);
    EXPECT_EQ(map.nRefs, 1) << "no element kept the source";
    EXPECT_EQ(pInstance->nRefCount(), 2) << "the test's and its slot's references only";
  }
  for (CStackEntry* p : {&a, &z, &instance}) p->Clear(nullptr);
  UnregisterCollectionMembers(pOwner);
  pInstance->Release();
  testclasses::Free({pOwner});
}

// An integer element has no object to become the current object (2403):
// the element is reached and its refusal raised; an index past the bounds
// is refused by the array.
TEST_F(IndexInstructionsTest, AnArraysIntegerElementCannotBeTheCurrentObject) {
  const struct SCase {
    const char* what;
    const char* pszIndexes;
    int32_t nError;
  } cases[] = {
      {"an element inside the bounds", "OP_PUSH_INT32 2\nOP_PUSH_INT32 3\n", 2403},
      {"an element past the last row", "OP_PUSH_INT32 3\nOP_PUSH_INT32 1\n", int32_t(kErrArrayIndexRange)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CValueType type = ArrayType(kVtDynamicArray, {2, 3});
    {
      CInterpreterHarness h;
      h.AddTypedLocal(type);
      h.Load(std::string("OP_PUSH_LOCAL 0\n") + c.pszIndexes +
                 "OP_INDEX_TO_CURRENT_OBJECT b:2\nOP_PUSH_INT32 1\nOP_RETURN_VALUE",
             600);
      EXPECT_FALSE(h.bRun());
      EXPECT_EQ(gRaised.nCode, c.nError);
      EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    }
    type.Release();
  }
}

// An associative array local pushed on the stack: the slot holds its own
// reference, which it gives back when the element read replaces it, and
// which keeps the array alive once the local has let it go.
TEST_F(IndexInstructionsTest, AnAssociativeArrayLocalIsHeldByItsSlot) {
  const struct SCase {
    const char* what;
    std::string text;
    bool bArrayReturned;
  } cases[] = {
      {"an element read at a text key", "OP_PUSH_LOCAL 0\nOP_PUSH_TEXT t:\"b\" d:0\nOP_INDEX_READ b:1\n", false},
      {"the array returned", "OP_PUSH_LOCAL 0\n", true},
      {"the slot copied, the copy indexed, the first returned",
       "OP_PUSH_LOCAL 0\nOP_DUP_AT b:0\nOP_PUSH_TEXT t:\"a\" d:0\nOP_INDEX_READ b:1\nOP_POP\n", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CAssociativeArray* pDeclared = pMakeArray(8, kTypeString);
    ASSERT_NE(pDeclared, nullptr);
    CValueType type;
    ASSERT_TRUE(bMakeAssociativeType(pDeclared, &type));
    pDeclared->Release();
    CStackEntry kept{};
    CAssociativeArray* pArray = nullptr;
    {
      CInterpreterHarness h;
      h.AddTypedLocal(type);
      pArray = pStoredAssociativeArray(h.pLocalStorage(0));
      ASSERT_NE(pArray, nullptr);
      ASSERT_TRUE(bPut(*pArray, TextKey(u"a"), IntEntry(10), &h.context));
      ASSERT_TRUE(bPut(*pArray, TextKey(u"b"), IntEntry(20), &h.context));
      h.Load(c.text + "OP_RETURN_VALUE", 600);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      EXPECT_EQ(h.context.nStackDepth(), 0u);
      EXPECT_EQ(pArray->nRefCount(), c.bArrayReturned ? 2 : 1);
      kept.Move(h.result);
    }
    // The local has given its reference back.
    if (c.bArrayReturned) {
      ASSERT_EQ(kept.nKind(), kVtArray);
      ASSERT_EQ(kept.pPointer(), pArray);
      EXPECT_EQ(pArray->nRefCount(), 1);
      EXPECT_EQ(pArray->nCount(), 2u);
    } else {
      EXPECT_EQ(kept.Get<int32_t>(), 20);
    }
    kept.Clear(nullptr);
    type.Release();
  }
}

}  // namespace

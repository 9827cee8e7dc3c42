// The index instructions on an array local: an element read, assigned and
// referred to at two indexes (the first the deepest), and the failures that
// stop the run before anything is popped; indexes of every kind handed to a
// dynamic array and to associative arrays as they lie on the stack.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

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

// One index into a one-dimensional dynamic array of plain numbers takes the
// direct road when the value has the element's own code; any other value
// is converted as an element variable would; the bounds are the same.
TEST_F(IndexInstructionsTest, PlainNumberElementsAtOneIndexAreReadAndWrittenInPlace) {
  const struct SCase {
    const char* what;
    uint16_t nElement;
    std::string value;  // pushed before the assignment
    const char* pszIndex;
    uint16_t nReadCode;
    double dRead;
    int32_t nError;  // raised instead, or 0
  } cases[] = {
      {"an integer", 8, "OP_PUSH_INT32 -7\n", "3", 8, -7, 0},
      {"a 64-bit integer", 9, "OP_PUSH_INT32 9\nOP_CONVERT_TOP w:9\n", "1", 9, 9, 0},
      {"a real", 12, "OP_PUSH_INT32 5\nOP_CONVERT_TOP w:12\n", "2", 12, 5, 0},
      {"an integer into reals, converted", 12, "OP_PUSH_INT32 4\n", "2", 12, 4, 0},
      {"a real into integers, converted", 8, "OP_PUSH_INT32 6\nOP_CONVERT_TOP w:12\n", "1", 8, 6, 0},
      {"index 0, below the base", 8, "OP_PUSH_INT32 1\n", "0", 0, 0, kErrArrayNegative},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    auto* pDescription = new CArrayDescription;
    pDescription->SetElementType(CValueType(c.nElement, 0));
    const int32_t nSize = 3;
    ASSERT_TRUE(pDescription->bSetDimensions(1, &nSize, nullptr));
    CValueType type = composite::TypeWith(kVtDynamicArray, pDescription);
    {
      CInterpreterHarness h;
      h.AddTypedLocal(type);
      const std::string index = std::string("OP_PUSH_INT32 ") + c.pszIndex + "\n";
      h.Load(c.value + "OP_PUSH_LOCAL 0\n" + index + "OP_INDEX_ASSIGN b:1\nOP_PUSH_LOCAL 0\n" + index +
                 "OP_INDEX_READ b:1\nOP_RETURN_VALUE",
             600);
      const bool bRan = h.bRun();
      if (c.nError) {
        EXPECT_FALSE(bRan);
        EXPECT_EQ(gRaised.nCode, c.nError);
      } else {
        ASSERT_TRUE(bRan) << gRaised.nCode;
        ASSERT_EQ(h.result.nCode(), c.nReadCode);
        const double dRead = c.nReadCode == 8   ? h.result.Get<int32_t>()
                             : c.nReadCode == 9 ? double(h.result.Get<int64_t>())
                                                : h.result.Get<double>();
        EXPECT_EQ(dRead, c.dRead);
        EXPECT_EQ(h.context.nStackDepth(), 0u);
      }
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
// reference, which it gives back when the element read replaces it or the
// element is assigned, and which keeps the array alive once the local has
// let it go.
TEST_F(IndexInstructionsTest, AnAssociativeArrayLocalIsHeldByItsSlot) {
  const struct SCase {
    const char* what;
    std::string text;
    bool bArrayReturned;
  } cases[] = {
      {"an element read at a text key", "OP_PUSH_LOCAL 0\nOP_PUSH_TEXT t:\"b\" d:0\nOP_INDEX_READ b:1\n", false},
      {"an element written at a key the code builds, then read",
       "OP_PUSH_INT32 20\nOP_PUSH_LOCAL 0\nOP_PUSH_TEXT t:\"k\" d:0\nOP_PUSH_INT32 1\nOP_CONVERT_TOP w:16\nOP_ADD_STR\n"
       "OP_INDEX_ASSIGN b:1\nOP_PUSH_LOCAL 0\nOP_PUSH_TEXT t:\"k1\" d:0\nOP_INDEX_READ b:1\n",
       false},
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

// A value object with elements of its own at one or two integer indexes
// ({2}: 20, {1, 3}: 13); it refuses index 0 without an error of its own,
// any other in its own error. It notes which of its element operations it
// was asked for. Its element is a cell variable on the value.
constexpr int32_t kErrNoCell = 7003;
class CCell final : public CVariableObject {
 public:
  explicit CCell(int32_t* pValue) noexcept : m_pValue(pValue) {}
  int32_t nGetKind() noexcept override { return 97; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept override {
    pOut->SetInt32(*m_pValue);
    return true;
  }
  bool bSetPropriete(const CStackEntry& value, CExecContext*, CXError*, uint32_t) noexcept override {
    *m_pValue = value.Get<int32_t>();
    return true;
  }
  void DeleteThis(bool bFree) noexcept override {
    if (bFree) delete this;
  }

 private:
  int32_t* m_pValue;
};

class CCellsObject final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 98; }
  IVariable* pGetSubElement(const CStackEntry& indexes, CExecContext*, CXError* pError) noexcept override {
    asked += "element ";
    int32_t* pCell = pCellAt(indexes, pError);
    return pCell ? new CCell(pCell) : nullptr;
  }
  bool bSetMember(const CStackEntry& value, const CStackEntry& indexes, CExecContext*,
                  CXError* pError) noexcept override {
    asked += "store ";
    int32_t* pCell = pCellAt(indexes, pError);
    if (pCell) *pCell = value.Get<int32_t>();
    return pCell;
  }
  bool bGetMember(CStackEntry* pOut, const CStackEntry& indexes, CExecContext*, CXError* pError) noexcept override {
    asked += "read ";
    int32_t* pCell = pCellAt(indexes, pError);
    if (pCell) pOut->SetInt32(*pCell);
    return pCell;
  }
  // Lives on the test's stack: the last release only notes it.
  void DeleteThis(bool) noexcept override { bDeleted = true; }

  std::map<std::vector<int32_t>, int32_t> cells{{{2}, 20}, {{1, 3}, 13}};
  std::string asked;
  bool bDeleted = false;

 private:
  // One index slot, or a list of them.
  int32_t* pCellAt(const CStackEntry& indexes, CXError* pError) noexcept {
    const bool bList = indexes.nCode() == kSlotList;
    const uint32_t n = bList ? indexes.Get<uint32_t>(4) : 1;
    const CStackEntry* p = bList ? indexes.Get<const CStackEntry*>() : &indexes;
    std::vector<int32_t> key;
    for (uint32_t i = 0; i < n; ++i) key.push_back(p[i].Get<int32_t>());
    auto it = cells.find(key);
    if (it != cells.end()) return &it->second;
    if (key == std::vector<int32_t>{0}) return nullptr;  // refused without saying why
    pError->nLevel = kErrorLevelError;
    pError->nCode = kErrNoCell;
    return nullptr;
  }
};

// Each kind of slot asked for its element at index 2 (the slot operations
// with integer indexes, its indexed access, and the index instructions):
// the arrays and the value object give 20 (written: 7), the others their
// error, which the instructions raise without popping anything. A value
// object answers through its own operations (element access, store, read),
// and every count taken is given back.
TEST_F(IndexInstructionsTest, EachKindOfSlotAnswersForItsElementAtAnIndex) {
  CExecContext context;
  // 34: a fixed array over storage the test keeps.
  CValueType fixedType(kVtFixedArray, 0);
  auto* pDescription = new CArrayDescription;
  pDescription->SetElementType(CValueType(kTypeInt32, 0));
  const int32_t nSize = 3;
  ASSERT_TRUE(pDescription->bSetDimensions(1, &nSize, nullptr));
  fixedType.SetDescription(pDescription);
  pDescription->Release();
  int32_t anStorage[3] = {10, 20, 30};
  // 4130: a dynamic array of three integers.
  CArray* pDynamic = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
  ASSERT_TRUE(pDynamic->bInitDimensions(1, &nSize, kArrayWorkingCopy, nullptr, &context, nullptr));
  CCellsObject object;
  const uint32_t kNoAutomation = uint32_t(kErrNoAutomationObject), kNoInstance = 2401;
  const struct SRow {
    const char* what;
    uint16_t nCode;
    uint32_t nElementError;   // the slot operations and the instructions; 0: the element
    uint32_t nAccessorError;  // the indexed access; 0: the accessor of the element
  } rows[] = {
      {"fixed array", kVtFixedArray, 0, 0},
      {"structure", kVtStructure, 1151, 1132},
      {"class instance", kVtClassInstance, 1151, 1132},
      {"automation object", kVtAutomation, 1151, kNoAutomation},
      {"automation object, other handle code", kVtAutomationVariant, 1151, kNoAutomation},
      // The instance's own element access answers: here, that it has none.
      {"instance reference without an instance", kSlotInstanceReference, kNoInstance, kNoInstance},
      {"dynamic array", kVtDynamicArray, 0, 0},
      {"value object", kSlotValueObject, 0, 0},
      {"string", kTypeString, 1151, 1132},
  };
  const CStackEntry two = IntEntry(2);
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    object.asked.clear();
    CStackEntry slot{};
    slot.SetEmpty();
    void* pObject = nullptr;  // no object: a structure, a class instance, an automation handle, an instance
    if (row.nCode == kVtFixedArray) pObject = anStorage;
    if (row.nCode == kVtDynamicArray) pObject = pDynamic;
    if (row.nCode == kSlotValueObject) pObject = static_cast<IVariable*>(&object);
    if (row.nCode == kTypeString) {
      slot = TextEntry(u"abc");
    } else {
      slot.SetRaw(row.nCode, &pObject, sizeof pObject, 0);
    }
    if (row.nCode == kVtFixedArray) slot.m_type = fixedType;

    const int32_t nIndex = 2;
    CXError error;
    IVariable* pElement = slot.pGetArrayElement(1, &nIndex, &context, &error);
    EXPECT_EQ(uint32_t(error.nCode), row.nElementError);
    ASSERT_EQ(pElement != nullptr, row.nElementError == 0);
    if (pElement) pElement->Release();
    CXError accessorError;
    IVariable* pAccessor = slot.pGetIndexedAccessor(two, &context, &accessorError);
    EXPECT_EQ(uint32_t(accessorError.nCode), row.nAccessorError);
    ASSERT_EQ(pAccessor != nullptr, row.nAccessorError == 0);
    if (pAccessor) pAccessor->Release();
    CXError setError;
    EXPECT_EQ(slot.bSetArrayElement(IntEntry(7), 1, &nIndex, &context, &setError), row.nElementError == 0);
    EXPECT_EQ(uint32_t(setError.nCode), row.nElementError);
    CStackEntry copy{};
    copy.Duplicate(slot);
    CXError readError;
    EXPECT_EQ(copy.bReadArrayElement(1, &nIndex, &context, &readError), row.nElementError == 0);
    EXPECT_EQ(uint32_t(readError.nCode), row.nElementError);
    if (row.nElementError == 0) {
      EXPECT_EQ(copy.nKind(), kTypeInt32);
      EXPECT_EQ(copy.Get<int32_t>(), 7) << "the value stored above, read in place of the array";
    } else {
      EXPECT_EQ(copy.nKind(), slot.nKind()) << "the slot is unchanged";
    }
    copy.Clear(&context);
    if (row.nCode == kSlotValueObject) {
      EXPECT_EQ(object.asked, "element element store read ") << "its own operations, one each";
    }

    for (const EAccess eAccess : {kRead, kWrite, kRefRead}) {
      SCOPED_TRACE(eAccess);
      anStorage[1] = 20;
      object.cells[{2}] = 20;
      pDynamic->bSetElementValue(1, IntEntry(20), &context, nullptr);
      gRaised = SRaised{};
      int32_t nValue = -1;
      uint32_t nPopped = 0;
      EXPECT_EQ(bAccess(eAccess, slot, two, &nValue, &nPopped), row.nElementError == 0) << gRaised.nCode;
      if (row.nElementError == 0) {
        EXPECT_EQ(nValue, eAccess == kWrite ? 7 : 20);
      } else {
        EXPECT_EQ(uint32_t(gRaised.nCode), row.nElementError);
        EXPECT_EQ(nPopped, 0u) << "a failure pops nothing";
      }
    }
    slot.Clear(&context);
    EXPECT_EQ(object.nRefCount(), 1);
    EXPECT_EQ(pDynamic->nRefCount(), 1);
  }
  EXPECT_FALSE(object.bDeleted);
  pDynamic->Release(&context);
  fixedType.Release();
}

// A value object's element at two indexes goes to it as one list; one it
// has no cell for is refused in its own error, and a value object slot
// without its object gives no element, reported by the store and the
// read as an array never dimensioned.
TEST_F(IndexInstructionsTest, AValueObjectAnswersForItsOwnIndexes) {
  CExecContext context;
  CCellsObject object;
  IVariable* pObject = &object;
  object.AddRef();
  CStackEntry slot{};
  slot.SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);  // the slot's own reference
  const CStackEntry indexes[] = {IntEntry(1), IntEntry(3)};
  CXError error;
  ASSERT_TRUE(slot.bSetArrayElement(IntEntry(8), 2, indexes, &context, &error)) << error.nCode;
  EXPECT_EQ((object.cells[{1, 3}]), 8);
  CStackEntry copy{};
  copy.Duplicate(slot);
  EXPECT_EQ(object.nRefCount(), 3);
  ASSERT_TRUE(copy.bReadArrayElement(2, indexes, &context, &error)) << error.nCode;
  EXPECT_EQ(copy.Get<int32_t>(), 8);
  EXPECT_EQ(object.nRefCount(), 2) << "the read released the copy's reference";
  EXPECT_EQ(object.asked, "store read ");

  const CStackEntry missing[] = {IntEntry(9)};
  CXError refused;
  EXPECT_FALSE(slot.bReadArrayElement(1, missing, &context, &refused));
  EXPECT_EQ(refused.nCode, kErrNoCell);
  EXPECT_EQ(slot.pPointer(), pObject) << "a failed read leaves the slot";
  EXPECT_EQ(object.nRefCount(), 2);

  void* pNone = nullptr;
  CStackEntry none{};
  none.SetRaw(kSlotValueObject, &pNone, sizeof pNone, 0);
  CXError noneError;
  EXPECT_EQ(none.pGetArrayElement(1, missing, &context, &noneError), nullptr);
  EXPECT_EQ(noneError.nCode, 0);
  for (const bool bStore : {true, false}) {
    CXError storeError;
    EXPECT_FALSE(bStore ? none.bSetArrayElement(IntEntry(1), 1, missing, &context, &storeError)
                        : none.bReadArrayElement(1, missing, &context, &storeError));
    EXPECT_EQ(storeError.nCode, int32_t(kErrArrayNotDimensioned));
  }
  slot.Clear(&context);
  EXPECT_EQ(object.nRefCount(), 1);
}

// A value object that refuses an element without an error of its own is
// reported as giving no element (an array never dimensioned) by every
// index instruction, which pops nothing; its count is given back.
TEST_F(IndexInstructionsTest, AValueObjectsSilentRefusalIsReportedAsNoElement) {
  CCellsObject object;
  IVariable* pObject = &object;
  CStackEntry slot{};
  slot.SetRaw(kSlotValueObject, &pObject, sizeof pObject, 0);
  const CStackEntry zero = IntEntry(0);
  for (const EAccess eAccess : {kRead, kWrite, kRefRead}) {
    SCOPED_TRACE(eAccess);
    gRaised = SRaised{};
    int32_t nValue = -1;
    uint32_t nPopped = 0;
    EXPECT_FALSE(bAccess(eAccess, slot, zero, &nValue, &nPopped));
    EXPECT_EQ(gRaised.nCode, int32_t(kErrArrayNotDimensioned));
    EXPECT_EQ(nPopped, 0u);
  }
  for (const bool bStore : {true, false}) {
    SCOPED_TRACE(bStore ? "stored" : "read");
    const int32_t nZero = 0;
    CXError error;
    EXPECT_FALSE(bStore ? slot.bSetArrayElement(IntEntry(1), 1, &nZero, nullptr, &error)
                        : slot.bReadArrayElement(1, &nZero, nullptr, &error));
    EXPECT_EQ(error.nCode, int32_t(kErrArrayNotDimensioned));
  }
  EXPECT_EQ(object.nRefCount(), 1);
}

}  // namespace

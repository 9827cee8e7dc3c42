/*
 * Checks how a sort text that names members becomes a list of storage offsets, types and
 * directions, and how a collection sorts by it. The fixture builds a structure and a derived class
 * by hand, and Parse turns the criteria, or the error number, into a short text that a table can
 * compare. A separate table covers the mapping of declared type codes by string mode. The last
 * test takes the same kind of text through an associative array's sort interface and looks at the
 * resulting key order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/members/MemberCriteriaParse.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"
#include "vm/types/instances/ObjectSlot.h"

namespace {

CVariableEntry* AddMember(CMemberScope* pScope, const char16_t* pszName, uint16_t nCode, uint32_t nOffset,
                          uint8_t nFlags = 2) {
  // The scope's list takes the raw pointer, and the tests do not delete it. The entry is returned
  // so that the caller can still complete its type, as is done for pos.
  auto* pEntry = new CVariableEntry(pScope, pszName, nFlags);
  pEntry->type.SetCode(nCode);
  pEntry->nOffset = nOffset;
  pScope->m_variables.push_back(pEntry);
  return pEntry;
}

// A value type holding one reference to its description.
CValueType TypeWith(uint16_t nCode, CKVUnknown* pDescription) {
  // The caller must call Release on the result once done with it; the type does not do so by
  // itself in these tests.
  CValueType type(nCode, 0);
  type.SetDescription(pDescription);
  return type;
}

// Widens char by char, which is right for the ASCII digits, signs and words that Parse builds.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// "offset:code+" per criterion ("-" descending), or "error N".
std::u16string Parse(const CValueType& elementType, const char16_t* pszText) {
  std::vector<SCriterion> fields;
  EXPECT_TRUE(ParseCriteria(pszText, &fields));
  std::vector<SSortCriterion> criteria;
  CXError error;
  // A text without criteria is a success with an empty list, so Parse gives an empty string for it
  // and not an "error" text.
  const uint32_t nAnswer = nParseMemberCriteria(nullptr, elementType, fields, &criteria, 0, &error);
  if (nAnswer != kCriteriaGiven) {
    EXPECT_EQ(nAnswer, kCriteriaParseFailed);
    return Wide("error " + std::to_string(error.nCode));
  }
  std::string text;
  for (const SSortCriterion& c : criteria) {
    if (!text.empty()) text += ",";
    // An offset of 8 with code 16 in descending order gives "8:16-".
    text += std::to_string(c.nOffset) + ":" + std::to_string(c.type.nCode()) + (c.bAscending ? "+" : "-");
  }
  return Wide(text);
}

// A structure: a and b (32-bit integers at 0 and 4), s (wide string at 8),
// pos (an inline structure of x and y at 12), tab (a fixed array at 20) and
// a static k. A class: Customer derived from Person (nAge at 0), with its
// own nRank after the base part and a static gTotal.
class MemberCriteriaParseTest : public ::testing::Test {
 protected:
  // POINT is filled before RECORD, whose pos refers to it, and Person exists before Customer,
  // which is derived from it. Finish then runs on the base before the derived class.
  void SetUp() override {
    m_pPoint->SetName(u"POINT");
    AddMember(m_pPoint, u"x", kTypeInt32, 0);
    AddMember(m_pPoint, u"y", kTypeInt32, 4);
    m_pPoint->m_nInstanceSize = 8;
    m_pRecord->SetName(u"RECORD");
    AddMember(m_pRecord, u"a", kTypeInt32, 0);
    AddMember(m_pRecord, u"b", kTypeInt32, 4);
    AddMember(m_pRecord, u"s", kTypeString, 8);
    AddMember(m_pRecord, u"pos", kVtStructure, 12)->type.SetDescription(m_pPoint);
    AddMember(m_pRecord, u"tab", kVtFixedArray, 20);
    // The flags 0x42 make k static. Its offset 0 is also that of a, so a lookup that ignored the
    // flags would sort by a and report no error.
    AddMember(m_pRecord, u"k", kTypeInt32, 0, 0x42);
    m_pRecord->m_nInstanceSize = 24;
    testclasses::AddVariable(m_pPerson, u"nAge", 0);
    m_pCustomer = testclasses::NewClass(u"Customer", {m_pPerson});
    testclasses::AddVariable(m_pCustomer, u"nRank", 0);
    testclasses::AddVariable(m_pCustomer, u"gTotal", 0, 0x42);
    for (CClassDescription* d : {m_pPerson, m_pCustomer}) testclasses::Finish(d);
  }
  void TearDown() override {
    // What refers to another description goes first: Customer before Person, and RECORD before
    // POINT below.
    testclasses::Free({m_pCustomer, m_pPerson});
    for (CMemberScope* p : {m_pRecord, m_pPoint}) {
      p->Clear();
      p->Release();
    }
  }
  CMemberScope* m_pPoint = new CMemberScope();
  CMemberScope* m_pRecord = new CMemberScope();
  CClassDescription* m_pPerson = testclasses::NewClass(u"Person");
  CClassDescription* m_pCustomer = nullptr;
};

TEST_F(MemberCriteriaParseTest, SortTextsBecomeCriteriaOverTheElementsStorage) {
  CValueType record = TypeWith(kVtStructure, m_pRecord);
  CValueType recordRef = TypeWith(kVtDynamicStructure, m_pRecord);
  CValueType customer = TypeWith(kVtClassInstance, m_pCustomer);
  CValueType customerRef = TypeWith(kVtClassReference, m_pCustomer);
  // Instance members start after the 24-byte data displacement; a class's
  // own members after its 4-byte base part.
  const struct {
    // Two rows bind this reference to temporaries. Brace initialisation of the array extends their
    // life to that of the array, so they are still valid in the loop.
    const CValueType& type;
    const char16_t* pszText;
    // For "pos.y" the offset is 12 for pos plus 4 for y, so 16. In a class, nRank is at 24 + 4 + 0
    // = 28 and the inherited nAge at 24 + 0 = 24. Empty parts between semicolons are skipped, a
    // plus sign means ascending like no sign, and case is ignored. One bad part fails the whole
    // text, even after a valid one.
    const char16_t* pszExpected;
  } cases[] = {
      {record, u"b", u"4:8+"},
      {record, u"-s;;+a;", u"8:16-,0:8+"},
      {record, u"pos.y;POS.X", u"16:8+,12:8+"},
      {record, u"", u""},
      {recordRef, u"-b", u"4:8-"},
      {record, u"a;CompareRows", u"error 2405"},  // no member; procedure names are not looked up
      {record, u"k", u"error 2405"},              // static: no storage in the row
      {record, u"a.x", u"error 2405"},            // a is no structure
      {record, u"pos.z", u"error 2405"},
      {record, u"tab", u"error 2318"},            // an array is not compared
      {customer, u"nRank;-nAge", u"28:8+,24:8-"},
      {customerRef, u"NAGE", u"24:8+"},
      {customer, u"gTotal", u"error 2405"},
      {CValueType(kTypeInt32, 0), u"a", u"error 2318"},
      {CValueType(kVtClassInstance, 0), u"a", u"error 2318"},  // no class description
  };
  for (const auto& c : cases) {
    const std::u16string text(c.pszText);
    EXPECT_EQ(Parse(c.type, c.pszText), c.pszExpected) << std::string(text.begin(), text.end());
  }
  // Gives back the description references taken by TypeWith, before TearDown frees the
  // descriptions.
  for (CValueType* p : {&record, &recordRef, &customer, &customerRef}) p->Release();
}

// The mode matters for the general text and character codes alone: kTypeOwnAnsiText stays 8-bit
// and kTypeTextService stays wide in the four modes. The null bit is dropped from the code, and a
// structure maps to itself.
TEST(DeclaredCodeTest, CodesMapByStringMode) {
  const struct {
    uint16_t nCode;
    int32_t nUnicode;  // string mode 3 (and 0)
    int32_t nNarrow;   // string modes 1 and 2
  } cases[] = {
      {kTypeString, kTypeString, kTypeAnsiString},      {kTypeOwnWideText, kTypeString, kTypeAnsiString},
      {kTypeWideChar, kTypeWideChar, kTypeChar},        {kTypeAnsiDateText, kTypeDateText, kTypeDateText},
      {kTypeInt32Wide, kTypeInt32, kTypeInt32},         {kTypeOwnAnsiText, kTypeAnsiString, kTypeAnsiString},
      {kTypeTextService, kTypeString, kTypeString},     {kTypeText1252Wide, kTypeString, kTypeString},
      {kTypeInt32 | kTypeNullBit, kTypeInt32, kTypeInt32}, {kVtStructure, kVtStructure, kVtStructure},
      {kTypeAnsiTimeText, kTypeTimeText, kTypeTimeText},  {134, 20, 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TypeFamily(c.nCode, 3), c.nUnicode) << c.nCode;
    EXPECT_EQ(TypeFamily(c.nCode, 0), c.nUnicode) << c.nCode;
    EXPECT_EQ(TypeFamily(c.nCode, 1), c.nNarrow) << c.nCode;
    EXPECT_EQ(TypeFamily(c.nCode, 2), c.nNarrow) << c.nCode;
  }
}

// Through the hooks installed at library start: an associative array of
// customers sorted by a member text, and its type queries.
TEST_F(MemberCriteriaParseTest, InstalledServicesSortAssociativeArraysByMembers) {
  BindOwnValueOperations();
  CValueType customer = TypeWith(kVtClassInstance, m_pCustomer);
  auto* pDescription = new CAssociativeArray(customer, kTypeString, 0, 0);
  customer.Release();
  // One reference is held on the description across the clone and given back right after it; the
  // rows go into the clone.
  pDescription->AddRef();
  CAssociativeArray* pArray = pDescription->pClone(-1);
  pDescription->Release();
  ASSERT_TRUE(pArray && pArray->bInitialise(nullptr));
  CExecContext context;
  CXError error;
  const struct {
    const char16_t* pszKey;
    int32_t nAge, nRank;
  } rows[] = {{u"p", 2, 1}, {u"q", 1, 1}, {u"r", 3, 0}, {u"s", 0, 1}};
  for (const auto& row : rows) {
    pArray->pAddKey(TextKey(row.pszKey), &context, &error);
    // The key was added just before, so the last entry is the new one; its slot is still to be
    // given an instance.
    CObjectSlot slot(pArray->pEntry(pArray->nLast())->pSlot());
    ASSERT_TRUE(slot.bNew(m_pCustomer, false, row.pszKey, nullptr, nullptr, &context, &error));
    // Member data follows the 24-byte displacement; Person's part comes first.
    uint8_t* pData = slot.pInstance()->pDataBase() + kLoadedByNameDisplacement;
    std::memcpy(pData, &row.nAge, 4);
    // nRank is at offset 0 of Customer's own part, which follows the 4 bytes of Person.
    std::memcpy(pData + 4, &row.nRank, 4);
  }
  ASSERT_EQ(KeysInOrder(*pArray), u"p,q,r,s");
  IArrayFunctions* pFunctions = pArray->pGetArrayFunctions();
  SSortRequest request;
  request.pszText = u"-NRANK;nAge";
  // Descending nRank puts p, q and s (1) before r (0). Among those three, ascending nAge gives s
  // (0), q (1), p (2), hence s,q,p,r.
  EXPECT_EQ(pFunctions->nSortByMembers(request, &context, &error), kCollectionDone);
  EXPECT_EQ(KeysInOrder(*pArray), u"s,q,p,r");
  request.pszText = u"nAge;Missing";
  // A single unknown member refuses the request, although nAge alone would be valid.
  EXPECT_EQ(pFunctions->nSortByMembers(request, &context, &error), kCollectionFailed);
  EXPECT_EQ(error.nCode, int32_t(kErrArrayMemberPath));
  EXPECT_EQ(KeysInOrder(*pArray), u"s,q,p,r");
  pFunctions->Release();

  CTypedValue answer;
  // Sets the string mode the type query reads. kTypeString then maps to kTypeAnsiString, as in the
  // mode 2 column of the table above.
  context.m_CallCompare[0] = 2;
  pArray->GetInfo(11, &answer, &context);
  int32_t nKeyCode = 0;
  answer.nGetInt32(&nKeyCode);
  EXPECT_EQ(nKeyCode, kTypeAnsiString) << "wide keys are declared 8-bit in string mode 2";
  pArray->ReleaseWithContext(&context);
}

}  // namespace

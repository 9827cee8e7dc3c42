/*
 * Sorts an associative array by a criteria text while a double stands in for the parse of that
 * text. SetUp installs the double and fills the array with a=2, b=3, c=1; nSort passes a text
 * through the array's function interface, and the parse's answer decides whether the elements are
 * reordered. gnAnswer carries the wanted answer in and gFields the received fields out, so a test
 * sets the first before a sort and reads the second after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/assocarrays/AssociativeCriteria.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"

namespace {

// The interpreter's parse, as a double: records the fields it is given and
// answers gnAnswer; with criteria it orders the whole 32-bit element in the
// direction of the first field.
uint32_t gnAnswer = kCriteriaGiven;
std::u16string gFields;

uint32_t nParseDouble(CExecContext*, const CValueType& elementType, const std::vector<SCriterion>& fields,
                      std::vector<SSortCriterion>* pCriteria, uint32_t, CXError* pError) noexcept {
  gFields.clear();
  for (const SCriterion& field : fields) gFields += (field.bAscending ? u"+" : u"-") + field.name + u";";
  if (gnAnswer == kCriteriaParseFailed) SetAssocError(pError, kErrAssocNotComparable);
  if (gnAnswer == kCriteriaGiven || gnAnswer == kCriteriaProcedure) {
    SSortCriterion criterion;
    // The criterion covers the whole element, so the field names have no effect on the order; only
    // the first field's sign does.
    criterion.type = elementType;
    criterion.bAscending = fields.empty() || fields[0].bAscending;
    pCriteria->push_back(criterion);
  }
  return gnAnswer;
}

class AssociativeCriteriaSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMemberCriteriaParser(nParseDouble);
    gnAnswer = kCriteriaGiven;
    m_pArray = pMakeArray(kTypeInt32, kTypeString);
    // Insertion order a,b,c, ascending c,a,b and descending b,a,c all differ, so each outcome can
    // be told apart.
    for (auto [key, value] : {std::pair{u"a", 2}, {u"b", 3}, {u"c", 1}})
      ASSERT_TRUE(bPut(*m_pArray, TextKey(key), IntEntry(value), &m_context));
  }
  void TearDown() override {
    m_pArray->Release();
    SetMemberCriteriaParser(nullptr);
  }
  uint32_t nSort(const char16_t* pszCriteria) {
    IArrayFunctions* pFunctions = m_pArray->pGetArrayFunctions();
    SSortRequest request;
    request.pszText = pszCriteria;
    const uint32_t nAnswer = pFunctions->nSortByMembers(request, &m_context, &m_error);
    pFunctions->Release();
    return nAnswer;
  }
  CExecContext m_context;
  CXError m_error;
  CAssociativeArray* m_pArray = nullptr;
};

TEST_F(AssociativeCriteriaSortTest, SortsByTheParsedCriteria) {
  EXPECT_EQ(nSort(u"-Total;;+Name;"), kCollectionDone);
  // The empty field between the two semicolons never reaches the parse.
  EXPECT_EQ(gFields, u"-Total;+Name;");
  EXPECT_EQ(KeysInOrder(*m_pArray), u"b,a,c");
  gnAnswer = kCriteriaProcedure;
  EXPECT_EQ(nSort(u"Total"), kCollectionDone);
  EXPECT_EQ(KeysInOrder(*m_pArray), u"c,a,b");
  for (const char16_t* pszKey : {u"a", u"b", u"c"}) EXPECT_NE(nGetInt(*m_pArray, TextKey(pszKey), &m_context), -999);
}

TEST_F(AssociativeCriteriaSortTest, ParseAnswersOtherThanCriteriaLeaveTheOrder) {
  const struct {
    uint32_t nParse;
    uint32_t nAnswer;
  } cases[] = {{kCriteriaParseFailed, kCollectionFailed}, {0, kCollectionNotSupported}, {4, kCollectionNotSupported}};
  for (const auto& c : cases) {
    gnAnswer = c.nParse;
    EXPECT_EQ(nSort(u"-Total"), c.nAnswer) << c.nParse;
    EXPECT_EQ(KeysInOrder(*m_pArray), u"a,b,c") << c.nParse;
  }
  // m_error is not cleared between the cases. The failing case runs first, and the double sets no
  // error for 0 and 4, so its code is still there.
  EXPECT_EQ(m_error.nCode, int32_t(kErrAssocNotComparable)) << "the parse's error reaches the caller";
  SetMemberCriteriaParser(nullptr);
  EXPECT_EQ(nSort(u"-Total"), kCollectionNotSupported) << "no parse installed";
}

}  // namespace

// Views on arrays stored inside another value: counting, element objects on
// the stored bytes, list assignment in place and the refusal to resize.
#include <cstring>
#include <vector>

#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayView.h"
#include "vm/variables/arrays/ArrayViewInterfaces.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

struct SViewOfThree {
  SViewOfThree() {
    pDescription->SetElementType(CValueType(8, 0));
    const int32_t nThree = 3;
    pDescription->bSetDimensions(1, &nThree, nullptr);
    pView = CArrayView::pNew(pDescription, reinterpret_cast<uint8_t*>(anStored));
    pDescription->Release();  // the view holds its own reference
  }
  ~SViewOfThree() { pView->Release(); }
  int32_t anStored[3] = {10, 20, 30};
  CArrayDescription* pDescription = new CArrayDescription;
  CArrayView* pView = nullptr;
  CExecContext context;
  CXError error;
};

TEST(ArrayView, ElementObjectsReadTheStoredBytes) {
  SViewOfThree v;
  EXPECT_EQ(v.pView->nCount(), 3);
  IElement* pElement = v.pView->pElementObject(1, &v.context, &v.error);
  ASSERT_NE(pElement, nullptr);
  IVariable* pVariable = pElement->piGetVariable();
  CStackEntry read;
  ASSERT_TRUE(pVariable->bGetPropriete(&read, &v.context, &v.error, 0));
  EXPECT_EQ(read.Get<int32_t>(), 20);
  pVariable->Release();
  pElement->Release();

  for (const int32_t nIndex : {-1, 3}) {
    CXError error;
    EXPECT_EQ(v.pView->pElementObject(nIndex, &v.context, &error), nullptr);
    EXPECT_EQ(error.nCode, kErrArrayIndexRange);
  }
}

TEST(ArrayView, ListsAreStoredInPlaceAndNeverResize) {
  SViewOfThree v;
  arraytest::CLists lists;
  ASSERT_TRUE(v.pView->bAssignList(lists.Ints({7, 8}), true, &v.context, &v.error));
  EXPECT_EQ(std::vector<int32_t>(v.anStored, v.anStored + 3), (std::vector<int32_t>{7, 8, 0}));

  EXPECT_FALSE(v.pView->bAssignList(lists.Ints({1, 2, 3, 4}), true, &v.context, &v.error));
  EXPECT_EQ(v.error.nCode, kErrArrayFixedSize);
  EXPECT_EQ(std::vector<int32_t>(v.anStored, v.anStored + 3), (std::vector<int32_t>{7, 8, 0}))
      << "a refused list leaves the stored elements";
}

TEST(ArrayView, BoundInterfacesKeepTheirOwnView) {
  SViewOfThree v;
  ICollectionInfo* pInfo = nullptr;
  IElementReader* pReader = nullptr;
  ASSERT_EQ(nBindViewInfo(v.pDescription, reinterpret_cast<uint8_t*>(v.anStored), &pInfo, &v.error), 1);
  ASSERT_EQ(nBindViewReader(v.pDescription, reinterpret_cast<uint8_t*>(v.anStored), &pReader, &v.error), 1);
  // Binding again releases the interface held before.
  ASSERT_EQ(nBindViewInfo(v.pDescription, reinterpret_cast<uint8_t*>(v.anStored), &pInfo, &v.error), 1);
  v.pView->Release();  // the bound interfaces do not depend on the first view
  v.pView = CArrayView::pNew(v.pDescription, nullptr);

  EXPECT_EQ(pInfo->nCheck(&v.error), 1);
  EXPECT_EQ(pInfo->nCount(), 3);
  arraytest::CLists lists;
  EXPECT_EQ(pInfo->nAssignList(lists.Ints({4, 5, 6}), &v.context, &v.error), kCollectionDone);
  EXPECT_EQ(std::vector<int32_t>(v.anStored, v.anStored + 3), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(pReader->nCount(), 3);
  EXPECT_EQ(pReader->pElementType()->nCode(), 8);
  IElement* pElement = pReader->pElementAt(2, &v.context, &v.error);
  ASSERT_NE(pElement, nullptr);
  IVariable* pVariable = pElement->piGetVariable();
  CStackEntry read;
  ASSERT_TRUE(pVariable->bGetPropriete(&read, &v.context, &v.error, 0));
  EXPECT_EQ(read.Get<int32_t>(), 6);
  pVariable->Release();
  pElement->Release();
  pInfo->Release();
  pReader->Release();
}

TEST(ArrayView, BindingsThatCannotServeAreRefused) {
  auto* pGrid = new CArrayDescription;
  pGrid->SetElementType(CValueType(8, 0));
  const int32_t anSizes[2] = {2, 2};
  ASSERT_TRUE(pGrid->bSetDimensions(2, anSizes, nullptr));
  int32_t anStored[4] = {};
  IElementReader* pReader = nullptr;
  CXError oneDimension;
  EXPECT_EQ(nBindViewReader(pGrid, reinterpret_cast<uint8_t*>(anStored), &pReader, &oneDimension), 0);
  EXPECT_EQ(oneDimension.nCode, kErrArrayOneDimension);
  EXPECT_EQ(pReader, nullptr);
  pGrid->Release();

  CXError resize;
  EXPECT_EQ(nBindViewResizing(&resize), 0);
  EXPECT_EQ(resize.nCode, kErrArrayFixedSize);
  ICollectionInfo* pInfo = nullptr;
  CXError missing;
  EXPECT_EQ(nBindViewInfo(nullptr, nullptr, &pInfo, &missing), 0);
  EXPECT_EQ(missing.nCode, kErrArrayNotDimensioned);
}

}  // namespace

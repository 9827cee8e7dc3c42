// A component writes into and reads from a language array through the face
// the machine makes for the call: it sizes the array and stores integers at
// positions in storage order, which the array then holds as its own
// elements, and reads them back, as integers or as typed values, with the
// size of each dimension.
#include <gtest/gtest.h>

#include <vector>

#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/componenttypes/ArrayArguments.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

constexpr uint32_t kComponent = 9;
constexpr uint16_t kInteger = 8;

class ArrayArgumentWritesTest : public ::testing::Test {
 protected:
  // A face over a new integer array of the sizes.
  IArrayArgument* Face(std::vector<int32_t> sizes) {
    m_array = pNewArray(kArrayWorkingCopy, CValueType(kInteger, 0));
    EXPECT_TRUE(m_array->bInitDimensions(uint32_t(sizes.size()), sizes.data(), kArrayWorkingCopy, nullptr,
                                         &h.context, nullptr));
    m_slot.SetRaw(kVtDynamicArray, &m_array, sizeof m_array, 0);
    CXError error;
    auto* face = static_cast<IArrayArgument*>(pArrayArgumentFace(&h.context, kComponent, m_slot, &error));
    EXPECT_NE(face, nullptr) << error.nCode;
    return face;
  }
  int32_t Element(uint32_t position) {
    CStackEntry value{};
    CXError error;
    int32_t answer = -1;
    if (m_array->bGetElementValue(position, &value, &h.context, &error) && value.nCode() == kInteger)
      answer = *static_cast<const int32_t*>(value.pValue());
    value.Clear(&h.context);
    return answer;
  }
  void TearDown() override {
    h.context.ReleaseCallTemporaries();
    if (m_array) m_array->Release(nullptr);
  }

  CInterpreterHarness h;
  CArray* m_array = nullptr;
  CStackEntry m_slot{};
};

TEST_F(ArrayArgumentWritesTest, AOneDimensionArrayIsSizedAndFilled) {
  IArrayArgument* face = Face({2});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->nDimensionCount(), 1);
  const int32_t count = 5;
  CXError error;
  ASSERT_TRUE(face->bResize(1, &count, &error)) << error.nCode;
  EXPECT_EQ(face->nElementCount(), 5);
  EXPECT_EQ(m_array->nCount(), 5u) << "the array itself is resized";
  EXPECT_TRUE(face->bStoreInteger(0, 7, &error));
  EXPECT_TRUE(face->bStoreInteger(4, int32_t(0xFFFFFFFFu), &error)) << "the last position";
  EXPECT_EQ(Element(0), 7);
  EXPECT_EQ(Element(4), -1) << "all 32 bits are kept";
  EXPECT_EQ(Element(1), 0) << "a new element is 0";
}

TEST_F(ArrayArgumentWritesTest, ATwoDimensionArrayIsSizedByBothDimensionsInStorageOrder) {
  IArrayArgument* face = Face({1, 1});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->nDimensionCount(), 2);
  const int32_t sizes[2] = {2, 3};
  CXError error;
  ASSERT_TRUE(face->bResize(2, sizes, &error)) << error.nCode;
  EXPECT_EQ(face->nElementCount(), 6);
  ASSERT_TRUE(face->bStoreInteger(1 * 3 + 2, 42, &error));
  const int32_t indices[2] = {1, 2};
  CXError read;
  const uint8_t* element = m_array->pElementAt(2, indices, 0, &h.context, &read);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(*reinterpret_cast<const int32_t*>(element), 42) << "position i * b + j is element (i, j)";
}

TEST_F(ArrayArgumentWritesTest, ATwoDimensionArrayGivesItsSizesAndItsElementsAsIntegers) {
  IArrayArgument* face = Face({3, 2});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->nDimensionSize(0), 3);
  EXPECT_EQ(face->nDimensionSize(1), 2);
  EXPECT_EQ(face->nDimensionSize(2), 0) << "a dimension it lacks";
  EXPECT_EQ(face->nDimensionSize(-1), 0);
  CXError error;
  ASSERT_TRUE(face->bStoreInteger(2 * 2 + 1, -7, &error));
  int32_t value = 0;
  EXPECT_TRUE(face->bElementInteger(5, &value, &error)) << "element (2, 1), the last";
  EXPECT_EQ(value, -7);
  EXPECT_TRUE(face->bElementInteger(0, &value, &error));
  EXPECT_EQ(value, 0);
  for (const int32_t position : {6, -1}) {
    CXError read;
    EXPECT_FALSE(face->bElementInteger(position, &value, &read)) << position;
    EXPECT_EQ(read.nCode, int32_t(kErrArrayIndexRange)) << position;
  }
}

TEST_F(ArrayArgumentWritesTest, AnElementIsReadAsATypedValueOfItsOwnType) {
  IArrayArgument* face = Face({2});
  ASSERT_NE(face, nullptr);
  CXError error;
  ASSERT_TRUE(face->bStoreInteger(1, 42, &error));
  CTypedValue value;
  ASSERT_TRUE(face->bElementValue(1, &value, &error)) << error.nCode;
  EXPECT_EQ(value.nLowType(), kInteger);
  int32_t number = 0;
  EXPECT_EQ(value.nGetInt32(&number), 0);
  EXPECT_EQ(number, 42);
  for (const int32_t position : {2, -1}) {
    CXError read;
    EXPECT_FALSE(face->bElementValue(position, &value, &read)) << position;
    EXPECT_EQ(read.nCode, int32_t(kErrArrayIndexRange)) << position;
  }
}

TEST_F(ArrayArgumentWritesTest, WritesTheArrayCannotTakeGiveItsError) {
  IArrayArgument* face = Face({3});
  ASSERT_NE(face, nullptr);
  const int32_t sizes[2] = {2, 2};
  CXError error;
  EXPECT_FALSE(face->bResize(2, sizes, &error)) << "another dimension count";
  EXPECT_EQ(error.nCode, int32_t(kErrArrayRedimCount));
  EXPECT_EQ(m_array->nCount(), 3u) << "the array keeps its size";
  for (const int32_t position : {3, -1}) {
    CXError stored;
    EXPECT_FALSE(face->bStoreInteger(position, 1, &stored)) << position;
    EXPECT_EQ(stored.nCode, int32_t(kErrArrayIndexRange)) << position;
  }
  EXPECT_EQ(Element(2), 0) << "nothing was stored";
}

TEST_F(ArrayArgumentWritesTest, AnArrayOfFixedSizeTakesStoresButKeepsItsSize) {
  auto* shape = new CArrayDescription;
  shape->SetElementType(CValueType(kInteger, 0));
  const int32_t three = 3;
  ASSERT_TRUE(shape->bSetDimensions(1, &three, nullptr));
  int32_t data[3] = {1, 2, 3};
  int32_t* storage = data;
  CStackEntry slot{};
  slot.SetRaw(kVtFixedArray, &storage, sizeof storage, 0);
  slot.m_type.SetDescription(shape);
  shape->Release();
  CXError error;
  auto* face = static_cast<IArrayArgument*>(pArrayArgumentFace(&h.context, kComponent, slot, &error));
  ASSERT_NE(face, nullptr) << error.nCode;
  EXPECT_TRUE(face->bResize(1, &three, &error)) << "its own size";
  const int32_t four = 4;
  EXPECT_FALSE(face->bResize(1, &four, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrArrayFixedSize));
  EXPECT_TRUE(face->bStoreInteger(2, 42, &error));
  EXPECT_EQ(data[2], 42);
  EXPECT_EQ(data[0], 1);
  int32_t value = 0;
  EXPECT_TRUE(face->bElementInteger(1, &value, &error));
  EXPECT_EQ(value, 2);
  EXPECT_EQ(face->nDimensionSize(0), 3) << "one dimension of all its elements";
  EXPECT_EQ(face->nDimensionSize(1), 0);
  h.context.ReleaseCallTemporaries();
  slot.Clear(&h.context);
}

}  // namespace

// The native access interface: 0-based typed getters and setters that serve
// only their own element type, dimensioning, and index checks of the
// variable-argument forms.
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayNativeAccess.h"

using namespace arraytest;

namespace {

// The interface of an array, held for the scope.
struct SNative {
  explicit SNative(CArray& array) : p(static_cast<IArrayNativeAccess*>(array.pQuery39())) {}
  ~SNative() { p->Release(); }
  IArrayNativeAccess* operator->() const { return p; }
  IArrayNativeAccess* p;
};

TEST(ArrayNativeAccess, DimensionsAndTypedElementsWithZeroBasedIndices) {
  CHeldArray array(8);
  SNative native(*array);
  EXPECT_EQ(native->nGetElementKind(), kElementKindArrayNative);
  ASSERT_TRUE(native->bDimensionV(0, &array.context, &array.error, 2, 2, 3));
  EXPECT_EQ(native->nDimensions(), 2);
  EXPECT_EQ(native->nSize(1), 3);
  EXPECT_EQ(native->nLineCount(), -1);
  const int32_t cell[2] = {1, 2};
  ASSERT_TRUE(native->bSetInt32(42, &array.error, 2, cell));
  int32_t n = 0;
  ASSERT_TRUE(native->bGetInt32V(&n, &array.error, 2, 1, 2));
  EXPECT_EQ(n, 42);
  EXPECT_EQ(array.Ints()[5], 42);  // row 1, column 2 of a 2 x 3 array
  EXPECT_EQ(native->pAddress(2, cell, &array.error), array->pData() + 5 * 4);

  // Out of range, wrong index counts (also more than ten) and other types fail.
  EXPECT_FALSE(native->bGetInt32V(&n, &array.error, 2, 2, 0));
  EXPECT_EQ(array.error.nCode, kErrArrayIndexRange);
  EXPECT_FALSE(native->bGetInt32V(&n, &array.error, 1, 0));
  EXPECT_EQ(array.error.nCode, kErrArrayIndexCount);
  EXPECT_EQ(native->pAddressV(&array.error, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(array.error.nCode, kErrArrayIndexCount);
  double d = 0;
  array.error.Reset();
  EXPECT_FALSE(native->bGetReal(&d, &array.error, 2, cell));
  EXPECT_TRUE(array.error.bIsError());
}

TEST(ArrayNativeAccess, TextsRealsAndTypedValues) {
  CHeldArray texts(16, {2});
  SNative textAccess(*texts);
  ASSERT_TRUE(textAccess->bSetWideTextV(u"hello", &texts.error, 1, 1));
  CRefString text;
  ASSERT_TRUE(textAccess->bGetTextV(&text, &texts.error, 1, 1));
  EXPECT_EQ(std::u16string(text.pszGet()), u"hello");
  CTypedValue value;
  value.SetInt32(-5);
  ASSERT_TRUE(textAccess->bSetValueV(value, &texts.context, &texts.error, 1, 0));  // converted to text
  EXPECT_EQ(texts.Texts(), (std::vector<std::u16string>{u"-5", u"hello"}));

  CHeldArray reals(12, {1});
  SNative realAccess(*reals);
  ASSERT_TRUE(realAccess->bSetRealV(2.5, &reals.error, 1, 0));
  double d = 0;
  ASSERT_TRUE(realAccess->bGetRealV(&d, &reals.error, 1, 0));
  EXPECT_EQ(d, 2.5);
  CTypedValue read;
  ASSERT_TRUE(realAccess->bGetValueV(&read, &reals.context, &reals.error, 1, 0));
  EXPECT_EQ(read.nType(), 12);
  EXPECT_TRUE(realAccess->bCheckOneDimension(&reals.error));
}

}  // namespace

// The ideographic declarations that write the element type before its
// container ("整数型的列表型"): the container's type over the element type.
#include <optional>

#include "common/text/Utf8.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/types/AssocArrayTypes.h"
#include "compiler/types/TypeDescriptors.h"
#include "tests/compiler/types/IdeographicDeclarationFixture.h"

namespace {

class PostposedContainerTypesTest : public IdeographicDeclarationFixture {};


TEST_F(PostposedContainerTypesTest, TheContainerHoldsTheElementType) {
  const struct {
    const char16_t* source;
    int32_t kind;
    uint16_t element;
  } rows[] = {
      {u"名单 是 整数型的列表型", CContainerTypeDesc::kList, 8},
      {u"名单 是 整数型 的 列表型", CContainerTypeDesc::kList, 8},
      {u"栈 是 字符串型的栈型", CContainerTypeDesc::kStack, 16},
      {u"队 是 浮点型的队列型", CContainerTypeDesc::kQueue, 12},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const auto type = DeclaredType(row.source);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(FirstErrorNumber(messages), 0);
    EXPECT_EQ(type->code, kTypeCodeContainer);
    ASSERT_TRUE(type->container);
    EXPECT_EQ(type->container->kind, row.kind);
    EXPECT_EQ(type->container->elementType.code, row.element);
  }
}

TEST_F(PostposedContainerTypesTest, AnArrayTakesItsDimensionsFromTheBracketsAfterItsName) {
  const auto dynamic = DeclaredType(u"t 是 整数型的数组型");
  ASSERT_TRUE(dynamic.has_value());
  EXPECT_EQ(dynamic->code, kTypeCodeDynamicArray);
  ASSERT_TRUE(dynamic->array);
  EXPECT_EQ(dynamic->array->elementType.code, 8);

  // An element type written the same way: an array of lists.
  const auto nested = DeclaredType(u"t 是 整数型的列表型的数组型");
  ASSERT_TRUE(nested.has_value());
  EXPECT_EQ(nested->code, kTypeCodeDynamicArray);
  ASSERT_TRUE(nested->array);
  EXPECT_EQ(nested->array->elementType.code, kTypeCodeContainer);

  const auto fixed = DeclaredType(u"t 是 整数型的固定长度数组型[3, 4]");
  ASSERT_TRUE(fixed.has_value());
  EXPECT_EQ(FirstErrorNumber(messages), 0);
  EXPECT_EQ(fixed->code, kTypeCodeFixedArray);
  ASSERT_TRUE(fixed->array);
  EXPECT_EQ(fixed->array->elementType.code, 8);
  ASSERT_EQ(fixed->array->dimensionCount, 2u);
  EXPECT_EQ(fixed->array->sizes[0], 3);
  EXPECT_EQ(fixed->array->sizes[1], 4);
}

// Its parameters in brackets after its name, as the array declaration
// takes them: the options, the default value, the key type.
TEST_F(PostposedContainerTypesTest, AnAssociativeArrayTakesItsParametersFromTheBrackets) {
  const auto plain = DeclaredType(u"表 是 整数型的关联数组型");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(FirstErrorNumber(messages), 0);
  EXPECT_EQ(plain->code, kTypeCodeAssociative);
  ASSERT_TRUE(plain->associative);
  EXPECT_EQ(plain->associative->elementType.code, 8);
  EXPECT_EQ(plain->associative->keyType, kTypeCodeWideText);

  const auto keyed = DeclaredType(u"表 是 字符串型的关联数组型(0, \"\", 8)");
  ASSERT_TRUE(keyed.has_value());
  EXPECT_EQ(FirstErrorNumber(messages), 0);
  ASSERT_TRUE(keyed->associative);
  EXPECT_EQ(keyed->associative->elementType.code, 16);
  EXPECT_EQ(keyed->associative->keyType, 8);
}

TEST_F(PostposedContainerTypesTest, ADescriptionDescribesAnItemOrALink) {
  const struct {
    const char16_t* source;
    uint16_t type;
  } rows[] = {
      {u"d 是 字段的描述型", 54},
      {u"d 是 链接的描述型", 55},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const auto type = DeclaredType(row.source);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(FirstErrorNumber(messages), 0);
    EXPECT_EQ(type->code, row.type);
  }
}

// Each refusal is reported once, and the variable gets the error type.
TEST_F(PostposedContainerTypesTest, APairThatFormsNoTypeIsRefusedOnce) {
  const struct {
    const char16_t* source;
    int32_t message;
  } rows[] = {
      {u"t 是 整数型的固定长度数组型", kErrArrayWithoutDimensions},
      {u"t 是 整数型的未知容器型", kErrUnknownType},
      {u"t 是 整数型的日期型", kErrInvalidLiteral},
      {u"t 是 整数型的描述型", kErrInvalidLiteral},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const auto type = DeclaredType(row.source);
    EXPECT_EQ(FirstErrorNumber(messages), row.message);
    size_t errors = 0;
    for (size_t i = 0; i < messages.nHeldCount(); ++i) errors += messages.pHeld(i)->bIsError() ? 1 : 0;
    EXPECT_EQ(errors, 1u);
    if (type) EXPECT_EQ(type->code, kTypeCodeError);
  }
}

}  // namespace

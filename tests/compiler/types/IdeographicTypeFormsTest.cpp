// The ideographic declarations whose type word is a name, with a modifier
// word before it and a length clause: integers and reals take a size in
// bytes, texts a length, and every word that does not fit the type is
// refused where it stands.
#include "common/text/Utf8.h"
#include "tests/compiler/types/IdeographicDeclarationFixture.h"

namespace {

class IdeographicTypeFormsTest : public IdeographicDeclarationFixture {};

TEST_F(IdeographicTypeFormsTest, TheWordsAroundTheNameShapeTheType) {
  const struct {
    const char16_t* source;
    uint16_t code;
    uint32_t parameter;
  } rows[] = {
      {u"n 是 整数型", 8, 0},
      {u"n 是 4 字节 的 整数型", 8, 0},
      {u"n 是 2 字节 的 整数型", 7, 0},
      {u"n 是 8 字节 的 整数型", 9, 0},
      {u"n 是 无符号 整数型", 4, 0},
      {u"n 是 1 字节 的 无符号 整数型", 2, 0},
      {u"n 是 系统 整数型", 14, 0},
      {u"r 是 浮点型", 12, 0},
      {u"r 是 4 字节 的 浮点型", 11, 0},
      {u"b 是 10 字节 的 缓冲区型", 28, 10},
      {u"s 是 字符串型", 16, 0},
      {u"s 是 长度是 10 的 字符串型", 16, 10},
      {u"s 是 长度是 5 的 补全空格 字符串型", 22, 5},
      {u"s 是 长度是 5 的 ASCIIZ 字符串型", 23, 5},
      {u"d 是 日期型", 24, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const auto type = DeclaredType(row.source);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(FirstErrorNumber(messages), 0);
    EXPECT_EQ(type->code, row.code);
    EXPECT_EQ(type->parameter, row.parameter);
  }
}

TEST_F(IdeographicTypeFormsTest, AWordThatDoesNotFitTheTypeIsRefused) {
  const struct {
    const char16_t* source;
    int32_t message;
  } rows[] = {
      {u"n 是 4 字节 的 系统 整数型", kErrInvalidLiteral},
      {u"n 是 4 位 的 整数型", kErrInvalidLiteral},
      {u"n 是 长度是 4 的 整数型", kErrInvalidLiteral},
      {u"n 是 补全空格 整数型", kErrInvalidLiteral},
      {u"r 是 无符号 浮点型", kErrInvalidLiteral},
      {u"b 是 无符号 缓冲区型", kErrInvalidLiteral},
      {u"s 是 4 字节 的 字符串型", kErrInvalidLiteral},
      {u"s 是 无符号 字符串型", kErrInvalidLiteral},
      {u"d 是 无符号 日期型", kErrInvalidLiteral},
      {u"d 是 长度是 4 的 日期型", kErrInvalidLiteral},
      {u"n 是 无符号 未知型", kErrUnknownType},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    DeclaredType(row.source);
    EXPECT_EQ(FirstErrorNumber(messages), row.message);
  }
}

}  // namespace

// A dynamic array's descriptor is marked when its head asks for it, or,
// written without "dynamique", when the generator's flags mark dynamic
// arrays.
#include "common/text/Utf8.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/types/TypeDescriptors.h"
#include "tests/compiler/types/IdeographicDeclarationFixture.h"

namespace {

class DynamicArrayMarkingTest : public IdeographicDeclarationFixture {};

TEST_F(DynamicArrayMarkingTest, TheFlagsMarkOnlyArraysWrittenWithoutDynamic) {
  const struct {
    const char16_t* source;
    uint32_t flags;
    bool marked;
  } rows[] = {
      {u"t est un tableau de 3 entiers", 0, false},
      {u"t est un tableau de 3 entiers", kGeneratorMarkedArrays, true},
      {u"t est un tableau dynamique de 3 entiers", kGeneratorMarkedArrays, false},
      {u"t est un tableau dynamique de 3 entiers", 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source) + " flags " + std::to_string(row.flags));
    const auto type = DeclaredType(row.source, row.flags);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(FirstErrorNumber(messages), 0);
    EXPECT_EQ(type->code, kTypeCodeDynamicArray);
    ASSERT_TRUE(type->array);
    EXPECT_EQ((type->array->flags & 1) != 0, row.marked);
  }
}

}  // namespace

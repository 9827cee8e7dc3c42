// The built-in type names and the family names, each giving its type code
// (the family's sub-kind in the parameter), with case and accents ignored
// and the 8-bit forms of the text, date and time codes when asked for.
#include "common/text/NameKey.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/TypeNames.h"
#include "tests/compiler/codegen/GeneratorFixture.h"

namespace {

class TypeNamesTest : public GeneratorFixture {};

TEST_F(TypeNamesTest, NamesGiveTheirTypes) {
  struct Row {
    const char16_t* name;
    bool ansi;
    uint16_t code;
    uint32_t parameter;
  };
  const Row rows[] = {
      {u"DUREES", false, 27, 0},   {u"donnees", false, 52, 2},  {u"Pile", false, 52, 5},
      {u"Stack", false, 52, 6},    {u"File", false, 52, 7},     {u"Fichier", false, 53, 0},
      {u"数组型", false, 4130, 0}, {u"固定长度数组型", false, 34, 0}, {u"Date", false, 24, 0},
      {u"Date", true, 128, 0},     {u"Heure", true, 129, 0},    {u"字符型", true, 17, 0},
      {u"字符型", false, 81, 0},   {u"数据源型", true, 134, 0}, {u"字符串型", true, 16, 0},
      {u"Liste", false, 52, 9},    {u"List", false, 52, 10},    {u"Data", false, 52, 3},
      {u"controls", false, 138, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name)));
    CNameKey key;
    key.source = row.name;
    CCompiledType type;
    ASSERT_TRUE(bTypeByFamilyName(generator, key, &type, 0, row.ansi));
    EXPECT_EQ(type.code, row.code);
    EXPECT_EQ(type.parameter, row.parameter);
  }
}

TEST_F(TypeNamesTest, OtherNamesGiveNoTypeAndLeaveTheTypeAsItWas) {
  for (const char16_t* name : {u"Client", u"", u"Dat", u"Dates2"}) {
    CNameKey key;
    key.source = name;
    CCompiledType type;
    type.Set(7, 3);
    EXPECT_FALSE(bTypeByFamilyName(generator, key, &type, 0, false));
    EXPECT_EQ(type.code, 7);
    EXPECT_EQ(type.parameter, 3u);
  }
}

}  // namespace

// The drawing component's language tables as the machine reads them: the
// 47 functions with their syntaxes in order, the constants, the type
// descriptors and the names block, and the answers of InfoComposante.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/elements/DrawingNames.h"
#include "drawing/elements/ElementTables.h"

namespace {

// One syntax as "result(parameter,...)" in hex, with a '!' when it has a handler.
std::string Describe(const DrawingSyntax& syntax) {
  // A signature is a run of 32-bit words: the result type, the parameter types, then a zero that
  // ends the list. The words 1F, 1007C, 7F, 0 become "1F(1007C,7F)", so a failed comparison shows
  // readable types instead of addresses.
  const auto* signature = reinterpret_cast<const uint32_t*>(syntax.signature);
  // Large enough for the longest piece: a comma, eight hex digits and the terminator take 10
  // characters.
  char text[16];
  std::snprintf(text, sizeof text, "%X(", signature[0]);
  std::string out = text;
  // Relies on the closing zero; a signature without one would be read past its end.
  for (const uint32_t* p = signature + 1; *p != 0; ++p) {
    std::snprintf(text, sizeof text, p == signature + 1 ? "%X" : ",%X", *p);
    out += text;
  }
  out += ")";
  if (syntax.handler) out += "!";
  return out;
}

std::vector<std::string> Syntaxes(uint32_t element) {
  // Elements are numbered from 1 but the table is indexed from 0.
  const DrawingElementRecord& record = FunctionTable()[element - 1];
  // word28 holds the address of the element's syntax array as a plain number.
  const auto* syntaxes = reinterpret_cast<const DrawingSyntax*>(record.word28);
  std::vector<std::string> out;
  // The top byte of id is the number of syntaxes: 0x043D0000 for element 1 gives 4.
  for (uint32_t i = 0; i < record.id >> 24; ++i) out.push_back(Describe(syntaxes[i]));
  return out;
}

TEST(ElementTablesTest, EveryFunctionHasItsNumberIdFlagsAndSyntaxCount) {
  // Both lists are in table order, entry i belonging to element i + 1, so a new function must be
  // added at the same place in each.
  const uint32_t counts[kFunctionCount] = {4, 4, 1, 3, 2, 2, 4, 3, 3, 3, 3, 4, 4, 3, 3, 3, 3, 2, 3, 3, 4, 5, 1, 6,
                                           4, 7, 4, 4, 2, 2, 1, 1, 4, 1, 2, 2, 2, 2, 2, 5, 1, 1, 1, 9, 1, 2, 3};
  const uint32_t flags[kFunctionCount] = {
      0xC3228018, 0xC1028200, 0xC1228200, 0xC1228200, 0xC1228200, 0xC1228200, 0xC1228200, 0xC1028000,
      0xC1028000, 0xC1028000, 0xC1228000, 0xC1028000, 0xC1028000, 0xC1028000, 0xC1028000, 0xC1028200,
      0xC1028200, 0xC1028200, 0xC1228200, 0xC1028000, 0xC1028000, 0xC1028000, 0xC1228000, 0xC1228200,
      0xC1028000, 0xC1028000, 0xC3028000, 0xC1028200, 0xC1228200, 0xC1228000, 0xC1228000, 0xC1228000,
      0xC1228000, 0xC1228000, 0xC1228200, 0xC1228200, 0xC1228200, 0xC1228000, 0xC1228000, 0xC3228618,
      0xC3228618, 0xC3228618, 0xC3228218, 0xC1228000, 0xC3228600, 0xC3228600, 0xC3228600};
  const DrawingElementRecord* table = FunctionTable();
  ASSERT_NE(table, nullptr);
  for (uint32_t i = 0; i < kFunctionCount; ++i) {
    EXPECT_EQ(table[i].name, i + 1);
    EXPECT_EQ(table[i].flags, flags[i]) << i + 1;
    EXPECT_EQ(table[i].word20, 1u);
    // Syntax count, then 61, then the index from 0: element 3 has one syntax and gives 1 << 24 |
    // 0x3D << 16 | 2 = 0x013D0002.
    EXPECT_EQ(table[i].id, counts[i] << 24 | 61u << 16 | i) << i + 1;
    // The three words joined by OR are 0 only if each of them is 0.
    EXPECT_EQ(table[i].word4 | table[i].word8 | table[i].word12, 0u);
    const auto* syntaxes = reinterpret_cast<const DrawingSyntax*>(table[i].word28);
    for (uint32_t s = 0; s < counts[i]; ++s) {
      uint32_t parameters = 0;
      // Starts one word in, because the first word is the result and not a parameter.
      for (auto* p = reinterpret_cast<const uint32_t*>(syntaxes[s].signature) + 1; *p; ++p) ++parameters;
      // The low seven bits of the flags repeat the parameter count. The mask drops the marks above
      // them: 0x85 for the first syntax of element 21 counts as 5.
      EXPECT_EQ(syntaxes[s].flags & 0x7F, parameters) << i + 1 << "/" << s;
    }
  }
}

TEST(ElementTablesTest, SyntaxesKeepTheirTypesOrderAndFlags) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Syntaxes(1), (V{"0(7A,70)!", "0(7A,70,8)!", "0(1C,70,8)!", "0(1C,70)!"}));
  // No '!' here: these syntaxes are listed in the table but carry no handler.
  EXPECT_EQ(Syntaxes(2), (V{"1006F(1F)", "1006F(1F,208)", "1006F(1F,208,8)", "1006F(1F,208,8,8)"}));
  // The first and third syntaxes read the same yet are separate entries, so entries must not be
  // merged or reordered by their types.
  EXPECT_EQ(Syntaxes(8), (V{"E(1007C)!", "E(1007C,8)!", "E(1007C)!"}));
  EXPECT_EQ(Syntaxes(14), (V{"0(8,8,8,8)!", "0(8,8,8,8,8)!", "0(8,8,8,8,8,8)!"}));
  EXPECT_EQ(Syntaxes(16), (V{"0(8,8,8,8,8,8,8,8)!", "0(8,8,8,8,8,8,8,8,8)!", "0(8,8,8,8,8,8,8,8,8,8)!"}));
  EXPECT_EQ(Syntaxes(19), (V{"0(8,8)!", "0(8,8,8)!", "0(8,8,8,8)!"}));
  EXPECT_EQ(Syntaxes(9), (V{"0()!", "0(1007C)!", "0(42)!"}));
  EXPECT_EQ(Syntaxes(20), (V{"0(8,8,8083)!", "0(8,8,8083,8)!", "0(8,8,8083,8,1)!"}));
  EXPECT_EQ(Syntaxes(21), (V{"0(8,8,8,8,8)!", "0(64)!", "0(64,8)!", "0(64,8,8)!"}));
  EXPECT_EQ(Syntaxes(22), (V{"0(7A)!", "0(7A,8)!", "0(7A,8,8)!", "0(7A,8,8,8)!", "0(41)!"}));
  EXPECT_EQ(Syntaxes(23), (V{"0(8)!"}));
  // Six syntaxes from 6 to 11 parameters, each adding one more 8 at the end.
  EXPECT_EQ(Syntaxes(24), (V{"0(8,8,8,8,8,8)!", "0(8,8,8,8,8,8,8)!", "0(8,8,8,8,8,8,8,8)!", "0(8,8,8,8,8,8,8,8,8)!",
                             "0(8,8,8,8,8,8,8,8,8,8)!", "0(8,8,8,8,8,8,8,8,8,8,8)!"}));
  EXPECT_EQ(Syntaxes(25), (V{"1F(1007C,7F)!", "1F(1007C,7F,8)!", "1(42,7F)!", "1(42,7F,8)!"}));
  EXPECT_EQ(Syntaxes(26), (V{"1F(1007C,7F)!", "1F(1007C,7F,8)!", "1F(1007C,7F)!", "1F(1007C,7F,8)!",
                             "1F(1007C,7F,8,8)!", "1(42,7F)!", "1(42,7F,8)!"}));
  // Compares the described text, so the two elements need equal syntaxes, not one shared array.
  EXPECT_EQ(Syntaxes(28), Syntaxes(25));
  EXPECT_EQ(Syntaxes(29), (V{"1(1007C,8,8,8)!", "1(1007C,8,8,8,1007C)!"}));
  EXPECT_EQ(Syntaxes(30), (V{"1(1007C,8,8)!", "1(1007C,8,8,8)!"}));
  EXPECT_EQ(Syntaxes(31), (V{"1(1007C)!"}));
  EXPECT_EQ(Syntaxes(32), (V{"1(1007C)!"}));
  EXPECT_EQ(Syntaxes(33),
            (V{"1(1007C,C)!", "1(1007C,C,8)!", "1(1007C,C,800C,800C)!", "1(1007C,C,800C,800C,8)!"}));
  EXPECT_EQ(Syntaxes(34), (V{"1(1007C)!"}));
  for (uint32_t element : {35u, 36u, 37u}) EXPECT_EQ(Syntaxes(element), (V{"1(1007C,8008)!", "1(1007C,8008,1007C)!"}));
  EXPECT_EQ(Syntaxes(38), (V{"8(1007C,8,8)!", "8(8,8)!"}));
  EXPECT_EQ(Syntaxes(39), (V{"8(1007C,8,8)!", "8(8,8)!"}));
  EXPECT_EQ(Syntaxes(42), (V{"1006F(E,8,8,8)"}));
  EXPECT_EQ(Syntaxes(43), (V{"0(1007C,C)!"}));
  // Only the ends of the nine syntaxes are spelled out, with 2 and 10 parameters; the test above
  // still checks the count in each one between.
  EXPECT_EQ(Syntaxes(44).front(), "1(1007C,1007C)!");
  EXPECT_EQ(Syntaxes(44).back(), "1(1007C,1007C,8,8,8,8,8,8,8,8)!");
  EXPECT_EQ(Syntaxes(46), (V{"1F(70,7F)", "1F(3006F,7F)"}));
  EXPECT_EQ(Syntaxes(47), (V{"0(8,8,8083)!", "0(8,8,8083,8)!", "0(8,8,8083,8,8)!"}));
  // The variable list of element 21 and the marks of the absent syntaxes of 3, 4, 5 and 7.
  const auto syntaxesOf = [](uint32_t element) {
    return reinterpret_cast<const DrawingSyntax*>(FunctionTable()[element - 1].word28);
  };
  // 5 parameters plus the mark 0x80 for the variable list; the next syntax has one parameter and
  // no mark.
  EXPECT_EQ(syntaxesOf(21)[0].flags, 0x85u);
  EXPECT_EQ(syntaxesOf(21)[1].flags, 1u);
  for (uint32_t element : {3u, 4u, 5u, 7u}) EXPECT_EQ(syntaxesOf(element)[0].flags & 0x100, 0x100u) << element;
  // Compared whole, so element 6 has 3 parameters and neither the 0x80 nor the 0x100 mark.
  EXPECT_EQ(syntaxesOf(6)[0].flags, 3u);
}

TEST(ElementTablesTest, ConstantsDescriptorsAndInfoAnswers) {
  const DrawingElementRecord* constants = ConstantTable();
  ASSERT_NE(constants, nullptr);
  // A sample of the 22 constants. The record's fields serve differently than for functions: the
  // row's id is found in word4 and its value in the field called id.
  struct Row {
    uint32_t index, id, flags, value;
  } const rows[] = {{0, 3844, 0x03200010, 1},  {4, 3848, 0x03200010, 8},          {5, 3899, 0x01000010, 0},
                    {8, 4027, 0x00200210, 0},  {15, 4141, 0x03200618, 0},         {18, 4144, 0x03200618, 2},
                    {19, 4302, 0x03200610, 0x200000}, {21, 4445, 0x01000010, 8}};
  for (const Row& row : rows) {
    // Names go on where the 47 functions stop, so the constant at index 0 is 48 and the one at
    // index 21 is 69.
    EXPECT_EQ(constants[row.index].name, 48 + row.index);
    EXPECT_EQ(constants[row.index].word4, row.id) << row.index;
    EXPECT_EQ(constants[row.index].flags, row.flags) << row.index;
    EXPECT_EQ(constants[row.index].id, row.value) << row.index;
    EXPECT_EQ(constants[row.index].word28, 0x083Du);
  }
  EXPECT_STREQ(TypeDescriptorTable()[1], "+:061:1:PNT:Couleur");
  // The name is UTF-8, with C3 B4 for the accented o. The escape ends at the n, which is not a hex
  // digit.
  EXPECT_STREQ(TypeDescriptorTable()[2], "+:061:2:PNT:Ic\xC3\xB4ne");
  EXPECT_STREQ(TypeDescriptorTable()[4], "+:061:4:PNT:Palette");
  // Must agree with the function table's length, as the answer to 24 must with the constants,
  // whose last index is 21.
  EXPECT_EQ(nDrawingInfo(34, 0), 47u);
  EXPECT_EQ(nDrawingInfo(24, 0), 22u);
  EXPECT_EQ(nDrawingInfo(32, 0), 5u);
  // The answer is the table's address as a number, so callers read the same table as FunctionTable
  // gives.
  EXPECT_EQ(nDrawingInfo(33, 0), reinterpret_cast<uintptr_t>(FunctionTable()));
  // These two queries are answered with 0.
  EXPECT_EQ(nDrawingInfo(13, 0), 0u);
  EXPECT_EQ(nDrawingInfo(5, 0), 0u);
  const auto names = DrawingNamesBlock();
  // Stops the test on a short block, before the first 7 bytes are read below.
  ASSERT_GT(names.size(), 20u);
  EXPECT_EQ(nDrawingInfo(41, 0), names.size());
  // The length is given explicitly, so the comparison needs no terminator after the mark in the
  // block.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names.data()), 7), "KPNAMES");
}

}  // namespace

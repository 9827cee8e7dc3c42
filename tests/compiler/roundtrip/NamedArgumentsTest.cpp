// Arguments given by name in calls of procedures and methods: the
// positional ones, the record made of them with the count of named slots,
// each named one entered in its slot, and the count 1; an unnamed argument
// after a named one is refused. The language suite runs such calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class NamedArgumentsTest : public CompiledModuleFixture {
 protected:
  // The block compiled for a procedure of that body, empty with the
  // message when none.
  std::vector<uint8_t> Compile(const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"P", source, nullptr, message, &block, false, &m_error);
    if (!block) return {};
    std::vector<uint8_t> bytes(block->data, block->data + block->length);
    m_link->ReleaseBlock(block);
    return bytes;
  }
  static bool bHolds(const std::vector<uint8_t>& code, const std::vector<uint8_t>& part) {
    return std::search(code.begin(), code.end(), part.begin(), part.end()) != code.end();
  }
};

TEST_F(NamedArgumentsTest, NamedArgumentsGoIntoTheCallsRecord) {
  struct Case {
    const char16_t* source;
    std::vector<std::vector<uint8_t>> parts;
  } const cases[] = {
      {u"Pose(5, <nom>: \"y\")\r\n", {{7, 87, 1, 1}, {7, 88, 0}, {163, 1, 0, 0, 0}}},
      {u"Pose(<u>: 1, <w>: 2)\r\n", {{7, 87, 0, 2}, {7, 88, 0}, {7, 88, 1}, {163, 1, 0, 0, 0}}},
      {u"x est un entier = Pose(1, 2, <k>: 3)\r\n", {{7, 87, 2, 1}, {7, 88, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source, c.source + std::char_traits<char16_t>::length(c.source)));
    std::u16string message;
    const std::vector<uint8_t> code = Compile(c.source, message);
    ASSERT_FALSE(code.empty()) << std::string(message.begin(), message.end());
    for (const std::vector<uint8_t>& part : c.parts) EXPECT_TRUE(bHolds(code, part));
  }
  // Without a named argument no record is made.
  std::u16string message;
  const std::vector<uint8_t> plain = Compile(u"Pose(5, \"y\")\r\n", message);
  ASSERT_FALSE(plain.empty());
  EXPECT_FALSE(bHolds(plain, {7, 87}));
  EXPECT_TRUE(bHolds(plain, {163, 2, 0, 0, 0}));
}

TEST_F(NamedArgumentsTest, AnUnnamedArgumentAfterANamedOneIsRefused) {
  for (const char16_t* source : {u"Pose(<nom>: 1, 2)\r\n", u"Pose(1, <u>: 1, 2, <w>: 3)\r\n"}) {
    std::u16string message;
    EXPECT_TRUE(Compile(source, message).empty());
    EXPECT_NE(message.find(u"Un paramètre sans nom ne peut pas suivre un paramètre nommé"), std::u16string::npos)
        << std::string(message.begin(), message.end());
  }
}

// The record counts its positional arguments and its named slots in a
// byte each: 255 of either are taken, 256 refused.
TEST_F(NamedArgumentsTest, TheRecordCountsAtMost255OfEach) {
  const auto call = [](int positional, int named) {
    std::u16string source = u"Pose(";
    for (int i = 0; i < positional; ++i) source += u"1, ";
    for (int i = 0; i < named; ++i) source += u"<n" + std::u16string(1, u'a' + i % 26) + u">: 1, ";
    source.resize(source.size() - 2);
    return source + u")\r\n";
  };
  const struct {
    int positional, named;
    bool compiles;
  } cases[] = {{255, 1, true}, {256, 1, false}, {0, 255, true}, {0, 256, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.positional << " positional, " << c.named << " named");
    std::u16string message;
    EXPECT_EQ(!Compile(call(c.positional, c.named), message).empty(), c.compiles);
    if (!c.compiles)
      EXPECT_NE(message.find(u"au plus 255 paramètres"), std::u16string::npos) << std::string(message.begin(), message.end());
  }
}

}  // namespace

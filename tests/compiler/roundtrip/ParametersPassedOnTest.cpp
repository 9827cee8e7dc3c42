// The parameters of the routine passed on as arguments of a call: the
// machine pushes them after the arguments before them and counts them all,
// so no count follows them and no argument may follow them; outside an
// argument list they are refused, and so is a parameter at two indexes.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class ParametersPassedOnTest : public CompiledModuleFixture {
 protected:
  std::vector<uint8_t> Compile(const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    message.clear();
    m_link->nCompileCode(u"P", source, nullptr, message, &block, false, &m_error);
    if (!block) return {};
    std::vector<uint8_t> bytes(block->data, block->data + block->length);
    m_link->ReleaseBlock(block);
    return bytes;
  }
};

// After the first argument, all the parameters (service 43 with the place
// 1), then the call; no count word (163) before the call.
TEST_F(ParametersPassedOnTest, TheParametersFollowTheArgumentsBeforeThem) {
  std::u16string message;
  const std::vector<uint8_t> code = Compile(u"PROCEDURE P(*)\r\nQ(0, MesParamètres)\r\n", message);
  ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
  const std::vector<uint8_t> all{7, 43, 1, 0};
  const auto at = std::search(code.begin(), code.end(), all.begin(), all.end());
  ASSERT_NE(at, code.end());
  EXPECT_NE(*(at + 4), 163);
}

TEST_F(ParametersPassedOnTest, MisplacedParametersAreRefused) {
  const struct {
    const char16_t* source;
    const char* message;
  } rows[] = {
      {u"PROCEDURE P(*)\r\nQ(MesParamètres, 1)\r\n", "Aucun argument ne suit les paramètres transmis (2,18)"},
      {u"PROCEDURE P(*)\r\nx = MesParamètres\r\n",
       "Les paramètres ne se transmettent que dans une liste d'arguments (2,5)"},
      {u"PROCEDURE P(*)\r\nx = MesParamètres[2 A]\r\n",
       "Les paramètres ne se transmettent que dans une liste d'arguments (2,5)"},
      {u"PROCEDURE P(*)\r\nx = MesParamètres[1, 2]\r\n",
       "Cette construction n'est pas acceptée par le compilateur dynamique (2,5)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    EXPECT_TRUE(Compile(row.source, message).empty());
    EXPECT_EQ(Utf16ToUtf8(message), row.message);
  }
}

}  // namespace

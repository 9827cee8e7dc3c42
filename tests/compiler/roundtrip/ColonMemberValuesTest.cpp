// A member after ":" on a value the designator gives, compiled by the
// run-time compiler and read back by the machine's module reader: the
// value is made the current object (a local 223, a member read by name 99
// then 58) and its member is read by name (82) or written (99); an
// Automation object's member is refused.
// Their runs are in the language suite.
#include <algorithm>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class ColonMemberValuesTest : public CompiledModuleFixture {
 protected:
  std::vector<uint8_t> Code(const std::u16string& source) { return BodyCode(u"PROC_Colon", source); }
};

bool bHas(const std::vector<uint8_t>& code, const std::vector<uint8_t>& part) {
  return std::search(code.begin(), code.end(), part.begin(), part.end()) != code.end();
}

TEST_F(ColonMemberValuesTest, TheValueIsMadeCurrentAndItsMemberReadByName) {
  const struct {
    const char16_t* source;
    std::vector<std::vector<uint8_t>> parts;  // found in the code in this order
  } rows[] = {
      // The local's object made current (223, slot 0), then Nom (82).
      {u"o est un objet dynamique\r\nx est un variant = o:Nom\r\n", {{223, 0, 0, 82}}},
      // The member f found by name (99) made current (58), then Nom.
      {u"o est un objet dynamique\r\nx est un variant = o:f:Nom\r\n", {{223, 0, 0, 99}, {58, 82}}},
      {u"o est un objet dynamique\r\no:f:Nom = 2\r\n", {{223, 0, 0, 99}, {58, 99}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = Code(row.source);
    for (const auto& part : row.parts) EXPECT_TRUE(bHas(code, part));
  }
}

// An Automation object's members are its server's: refused at the ":".
TEST_F(ColonMemberValuesTest, AnAutomationObjectsMemberIsRefusedAtTheColon) {
  std::u16string message;
  CCodeModule* module = pCompileBody(
      u"PROC_Colon", u"xl est un objet Automation \"Tableur.Application\"\r\nx est un variant = xl:Nom\r\n", message);
  EXPECT_EQ(module, nullptr);
  if (module) module->Release();
  EXPECT_EQ(Utf16ToUtf8(message), "Le membre d'un objet Automation ne se lit pas après un point (2,22)");
}

}  // namespace

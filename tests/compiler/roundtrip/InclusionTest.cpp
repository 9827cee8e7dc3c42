// EXTERNE "Element": the compiler has no element loader, so the element
// named is reported as one that cannot be loaded, at its name.
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class InclusionTest : public CompiledModuleFixture {};

TEST_F(InclusionTest, AnIncludedElementThatCannotBeLoadedIsReportedWithItsName) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"EXTERNE \"AutreCode\"", u"L'élément AutreCode ne peut pas être chargé (1,9)"},
      {u"EXTERN \"Shared\"", u"L'élément Shared ne peut pas être chargé (1,8)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Inclusion", row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

}  // namespace

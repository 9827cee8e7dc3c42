// The types the targets of the compile service refuse: for a target of
// 8-bit texts, with texts 8-bit by default, an ANSI text written as such
// (the plain text word, which gives the same type, is taken); for a target
// without Automation, the Automation objects.
#include "common/text/Utf8.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/service/TargetConfig.h"
#include "tests/compiler/types/IdeographicDeclarationFixture.h"

namespace {

class TargetRefusedTypesTest : public IdeographicDeclarationFixture {};

TEST_F(TargetRefusedTypesTest, AnAnsiTextWrittenAsSuchIsRefusedForAnEightBitTarget) {
  CTargetConfig config{&environment, 0, kTargetWindowsMobile, 0, 0, u"Edition", nullptr, nullptr};
  const struct {
    const char16_t* source;
    int32_t kind;
    uint32_t flags;
    int32_t message;
  } rows[] = {
      {u"s est une chaîne ANSI", kTargetWindowsMobile, kGeneratorAnsiTexts, kErrAnsiTextForTarget},
      {u"s 是 ANSI 字符串型", kTargetWindowsMobile, kGeneratorAnsiTexts, kErrAnsiTextForTarget},
      {u"s est une chaîne", kTargetWindowsMobile, kGeneratorAnsiTexts, 0},
      {u"s 是 长度是 5 的 字符串型", kTargetWindowsMobile, kGeneratorAnsiTexts, 0},
      {u"s est une chaîne ANSI", kTargetWindowsMobile, 0, 0},
      {u"s est une chaîne ANSI", kTargetKelvara, kGeneratorAnsiTexts, 0},
  };
  environment.targetConfig = &config;
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source) + " " + std::to_string(row.kind) + " " + std::to_string(row.flags));
    config.compileKind = row.kind;
    const auto type = DeclaredType(row.source, row.flags);
    EXPECT_EQ(FirstErrorNumber(messages), row.message);
    if (!row.message) {
      ASSERT_TRUE(type.has_value());
      EXPECT_EQ(type->code, 19);
    }
  }
  environment.targetConfig = nullptr;
}

TEST_F(TargetRefusedTypesTest, AnAutomationObjectIsRefusedForATargetWithoutAutomation) {
  CTargetConfig config{&environment, 0, kTargetWindowsMobile, 0, 0, u"Edition", nullptr, nullptr};
  const struct {
    const char16_t* source;
    int32_t kind;
    int32_t mask;
    int32_t message;
  } rows[] = {
      {u"o est un objet Automation \"Tableur.Application\"", kTargetTessaline, 0, kErrAutomationOutOfReach},
      {u"o est un objet Automation dynamique", kTargetPhp, 0, kErrAutomationOutOfReach},
      {u"o est un objet Automation dynamique", kTargetSecondTessaline, 0, kErrAutomationOutOfReach},
      {u"o est un objet Automation dynamique", kTargetKelvara, 0x40, kErrAutomationOutOfReach},
      {u"o est un objet Automation dynamique", kTargetKelvara, 0x100, kErrAutomationOutOfReach},
      {u"o est un objet Automation dynamique", kTargetWindowsMobile, 0, 0},
      {u"o est un objet Automation dynamique", kTargetTessaline, 0x1, 0},
      {u"o est un objet Automation dynamique", kTargetKelvara, 0x20, 0},
  };
  environment.targetConfig = &config;
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source) + " " + std::to_string(row.kind) + " " + std::to_string(row.mask));
    config.compileKind = row.kind;
    config.featureMask = row.mask;
    DeclaredType(row.source);
    EXPECT_EQ(FirstErrorNumber(messages), row.message);
  }
  environment.targetConfig = nullptr;
}

}  // namespace

#include "vm/startup/identity/ProjectInformation.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

std::unique_ptr<CProjectDescription> Project() {
  fixture::ProjectDescriptionSpec layout;
  layout.name = u"Sales";
  layout.folder = u"\\Projects\\Sales";
  layout.analysisPath = u"Base\\Stock.wdd";
  layout.infoString = u"About";
  layout.w[19] = 0xFFFFFFFEu;
  layout.textsByNation = {{u"Bonjour", 1}, {u"Hello", 2}};
  fixture::DescriptionElementSpec a, b, c;
  a.name = u"A"; a.kind = 4;
  b.name = u"B"; b.kind = 4; b.wordA = 1;
  c.name = u"C"; c.kind = 65538; c.wordE = 3;
  layout.elements = {a, b, c};
  fixture::DescriptionElementSpec d;
  d.name = u"D"; d.kind = 4;
  layout.components = {{u"Comp", 0, {d}, u"Comp", u""}};
  const fixture::Bytes stored = fixture::WriteProjectDescription(layout);
  auto project = std::make_unique<CProjectDescription>();
  CXError error;
  EXPECT_TRUE(project->bReadFromPart(stored.data(), static_cast<uint32_t>(stored.size()), error));
  return project;
}

TEST(ProjectInformation, ValuesByNumber) {
  auto project = Project();
  SIdentitySource identity;
  identity.programPath = u"\\Apps\\Sales.exe";
  identity.productText = u"Kelscript";
  CApplicationIdentity cache([](const std::u16string&, const std::u16string&, std::u16string&) { return false; });
  SContainerTexts container;
  container.descriptive = {u"one", u"two", u"three"};
  container.identifierPart1 = 0x1A2B3C4D;
  container.identifierPart2 = 0x5E6F;
  container.identifierPart3 = 0x0102;
  container.identifierBytes = {0xA0, 1, 2, 3, 4, 5, 6, 0xFF};
  SProjectInformationSource source{&identity, &cache, project.get(), &container, 2, u"running"};
  struct Case {
    uint32_t number;
    const char16_t* text;
  } cases[] = {
      {0, u"Sales"}, {16, u"Sales"}, {1, u"HKEY_CURRENT_USER\\SOFTWARE\\Applications Kelscript\\Sales"},
      {2, u"About"}, {3, u"Stock"}, {4, u"one"}, {7, u"two"}, {9, u"three"}, {10, u"Hello"}, {12, u"running"},
      {0x87654321u, u"1A2B3C4D5E6F0102A0010203040506FF"},
  };
  for (const Case& c : cases) {
    SProjectInformationValue value = ProjectInformation(source, c.number);
    EXPECT_EQ(value.kind, SProjectInformationValue::kText) << c.number;
    EXPECT_EQ(value.text, c.text) << c.number;
  }
  SProjectInformationValue word = ProjectInformation(source, kInfoProjectWord);
  EXPECT_EQ(word.kind, SProjectInformationValue::kInteger);
  EXPECT_EQ(word.integer, -2);
  EXPECT_EQ(ProjectInformation(source, 17).kind, SProjectInformationValue::kEmpty);
  source.container = nullptr;
  source.project = nullptr;
  for (uint32_t number : {0u, 3u, 4u, 11u, 13u, 0x87654321u})
    EXPECT_EQ(ProjectInformation(source, number).kind, SProjectInformationValue::kEmpty) << number;
}

TEST(ProjectInformation, ElementsOfAKindIncludeTheComponents) {
  auto project = Project();
  std::vector<std::u16string> names;
  auto visit = [&](const std::u16string& name, uint32_t) { names.push_back(name); };
  EnumerateProjectElements(*project, 4, 0, visit);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"D"}));  // word A set: B left out
  names.clear();
  EnumerateProjectElements(*project, 65538, 3, visit);
  EnumerateProjectElements(*project, 65538, 4, visit);
  EnumerateProjectElements(*project, 65538, 0, visit);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"C", u"C"}));
}

}  // namespace

// The running project's element lists as the context's element walk sees
// them: the kinds chosen by flag bits, the components' elements after the
// project's, the walk stopped by its visitor, a visitor that looks elements
// up meanwhile, and named elements found in the description.
#include "vm/startup/identity/ProjectElementWalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/interpreter/elements/ElementNameWalk.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

std::unique_ptr<CProjectDescription> Project() {
  fixture::ProjectDescriptionSpec layout;
  layout.name = u"Sales";
  fixture::DescriptionElementSpec win, report, query;
  win.name = u"WIN_Main"; win.kind = 4;
  report.name = u"RPT_Sales"; report.kind = 5;
  query.name = u"QRY_All"; query.kind = 4;
  layout.elements = {win, report, query};
  fixture::DescriptionElementSpec part;
  part.name = u"WIN_Part"; part.kind = 4;
  layout.components = {{u"Comp", 0, {part}, u"Comp", u""}};
  const fixture::Bytes stored = fixture::WriteProjectDescription(layout);
  auto project = std::make_unique<CProjectDescription>();
  CXError error;
  EXPECT_TRUE(project->bReadFromPart(stored.data(), static_cast<uint32_t>(stored.size()), error));
  return project;
}

std::vector<std::u16string> Walk(CProjectDescription* project, const std::u16string& parent, uint32_t kinds,
                                 size_t stopAfter = 100, bool* found = nullptr) {
  std::vector<std::u16string> names;
  const bool answer = bWalkProjectElements(project, parent, kinds, [&](const std::u16string& name) {
    names.push_back(name);
    return names.size() < stopAfter;
  });
  if (found) *found = answer;
  return names;
}

TEST(ProjectElementWalk, TheKindsOfTheFlagBits) {
  auto project = Project();
  using Names = std::vector<std::u16string>;
  EXPECT_EQ(Walk(project.get(), u"", 1u << 4), (Names{u"WIN_Main", u"QRY_All", u"WIN_Part"}));
  EXPECT_EQ(Walk(project.get(), u"", 1u << 5), (Names{u"RPT_Sales"}));
  EXPECT_EQ(Walk(project.get(), u"", (1u << 4) | (1u << 5)),
            (Names{u"WIN_Main", u"QRY_All", u"WIN_Part", u"RPT_Sales"}));
  EXPECT_TRUE(Walk(project.get(), u"", 0).empty());
}

TEST(ProjectElementWalk, TheVisitorStopsIt) {
  auto project = Project();
  EXPECT_EQ(Walk(project.get(), u"", (1u << 4) | (1u << 5), 1), (std::vector<std::u16string>{u"WIN_Main"}));
}

TEST(ProjectElementWalk, NamedElementsAreLookedUp) {
  auto project = Project();
  bool found = false;
  EXPECT_TRUE(Walk(project.get(), u"WIN_Main", 1u << 4, 100, &found).empty());
  EXPECT_TRUE(found);
  Walk(project.get(), u"WIN_Part", 1u << 4, 100, &found);
  EXPECT_TRUE(found) << "a component's element";
  Walk(project.get(), u"WIN_Other", 1u << 4, 100, &found);
  EXPECT_FALSE(found);
  Walk(nullptr, u"WIN_Main", 1u << 4, 100, &found);
  EXPECT_FALSE(found) << "no project";
  EXPECT_TRUE(Walk(nullptr, u"", 1u << 4, 100, &found).empty());
  EXPECT_TRUE(found);
}

// A visitor that looks elements up while the walk goes on does not wait
// on the description's index.
TEST(ProjectElementWalk, TheVisitorMayLookElementsUp) {
  auto project = Project();
  std::vector<std::u16string> found;
  bWalkProjectElements(project.get(), u"", 1u << 5, [&](const std::u16string& name) {
    if (project->pFindElement(true, name, kDescriptionSearchComponents)) found.push_back(name);
    return true;
  });
  EXPECT_EQ(found, (std::vector<std::u16string>{u"RPT_Sales"}));
}

// The interpreter walks the running project: installed at library start,
// and with no project running a named element is not found.
TEST(ProjectElementWalk, TheRunningProjectsWalkIsInstalledAtLibraryStart) {
  const PFProjectElementWalk installed = InstallProjectElementWalk(nullptr);
  InstallProjectElementWalk(installed);
  ASSERT_NE(installed, nullptr);
  size_t shown = 0;
  const auto visit = [&](const std::u16string&) {
    ++shown;
    return true;
  };
  EXPECT_FALSE(installed(u"WIN_Main", 1u << 4, visit));
  EXPECT_TRUE(installed(u"", 1u << 4, visit));
  EXPECT_EQ(shown, 0u);
}

}  // namespace

#include "vm/startup/requests/DensityVariants.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct SFiles {
  std::set<std::u16string> present;
  std::vector<std::u16string> asked;
  ElementFileRequest Request() {
    return [this](const std::u16string& name) {
      asked.push_back(name);
      return present.count(name) != 0;
    };
  }
};

TEST(DensityVariants, TheAskedDensityThenLowerOnes) {
  struct Case {
    uint32_t density;
    std::set<std::u16string> present;
    bool found;
    const char16_t* name;
    uint32_t densityFound;
  } cases[] = {
      {2, {u"\\img\\logo@dpi320.png"}, true, u"\\img\\logo@dpi320.png", 2},
      {4, {u"\\img\\logo@dpi160.png"}, true, u"\\img\\logo@dpi160.png", 0},
      // higher densities are not tried; the name as given is the last request
      {1, {u"\\img\\logo@dpi320.png", u"\\img\\logo@dpi480.png"}, true, u"\\img\\logo@dpi480.png", 1},
      {9, {u"\\img\\logo@dpi640.png"}, true, u"\\img\\logo@dpi640.png", 4},
      {3, {}, false, u"", 3},
  };
  for (const Case& c : cases) {
    SFiles files{c.present, {}};
    uint32_t density = c.density;
    std::u16string found;
    EXPECT_EQ(bRequestByDensity(u"\\img\\logo@dpi480.png", density, found, files.Request()), c.found);
    EXPECT_EQ(found, c.name);
    EXPECT_EQ(density, c.densityFound);
  }
}

TEST(DensityVariants, NamesWithoutAMarkAreAskedAsGiven) {
  for (const char16_t* name : {u"\\img\\logo.png", u"\\img\\a@b.png", u"\\dir@dpi160\\logo.png", u"logo@dpi16.png"}) {
    SFiles files{{name}, {}};
    uint32_t density = 2;
    std::u16string found;
    EXPECT_TRUE(bRequestByDensity(name, density, found, files.Request()));
    EXPECT_EQ(files.asked, std::vector<std::u16string>{name});
    EXPECT_EQ(density, 2u);
  }
}

TEST(DensityVariants, NoVariantFallsBackToTheName) {
  SFiles files{{u"logo@DPI240"}, {}};
  uint32_t density = 1;
  std::u16string found;
  EXPECT_TRUE(bRequestByDensity(u"logo@DPI240", density, found, files.Request()));
  EXPECT_EQ(files.asked, (std::vector<std::u16string>{u"logo@dpi240", u"logo@dpi160", u"logo@DPI240"}));
  EXPECT_EQ(found, u"logo@DPI240");
}

}  // namespace

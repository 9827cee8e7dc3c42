#include "vm/builtins/propertynodes/EventKeys.h"

#include <gtest/gtest.h>

#include "tests/vm/builtins/propertynodes/FakeTargets.h"

namespace {

TEST(EventKeys, NumbersBecomeKeysOfTheObjectsTable) {
  const struct {
    int32_t family;
    uint32_t type;
    uint32_t event;
    uint32_t expected;
  } cases[] = {
      {kTargetFamilyControl, 12, 17, 28},
      {kTargetFamilyControl, 19, 17, 17},
      {kTargetFamilyControl, 47, 33, 120},
      {kTargetFamilyControl, 86, 33, 160},
      {kTargetFamilyControl, 3, 33, 33},     // no row: the number itself
      {kTargetFamilyControl, 3, 18, 18},     // CLG before CLI
      {kTargetFamilyControl, 1, 14, 34},     // the window's row without code
      {kTargetFamilyControl, 55, 18, 32},
      {kTargetFamilyControl, 11, 24, 27},
      {kTargetFamilyControl, 3, 0x10005, 0x10005},  // a key already
      {kTargetFamilyOwnProperties, 4, 13, (5u << 16) | 13},
      {kTargetFamilyOwnProperties, 0, 16, (5u << 16) | 16},
      {kTargetFamilyOwnProperties, 0, 13, (5u << 16) | 13},
      {kTargetFamilyChartSeries, 0, 7, 0x10007},
  };
  for (const auto& c : cases) {
    FakeTarget object{u"O", c.family, c.type};
    EXPECT_EQ(nEventKey(&object, c.event), c.expected) << c.family << " " << c.type << " " << c.event;
  }
}

TEST(EventKeys, CodesAreComparedOnThreeCharactersIgnoringCase) {
  const struct {
    int32_t family;
    uint32_t type;
    const char16_t* code;
    bool found;
    uint32_t expected;
  } cases[] = {
      {kTargetFamilyControl, 16, u"clg", true, 17},
      {kTargetFamilyControl, 19, u"MOD", true, 33},
      {kTargetFamilyControl, 3, u"Entree", true, 15},
      {kTargetFamilyControl, 3, u"XYZ", false, 0},
      {kTargetFamilyControl, 3, u"EN", false, 0},
      {kTargetFamilyOwnProperties, 0, u"FIL", true, (5u << 16) | 16},
      {kTargetFamilyChartSeries, 0, u"ACC", false, 0},
  };
  for (const auto& c : cases) {
    FakeTarget object{u"O", c.family, c.type};
    uint32_t key = 0;
    CXError error;
    EXPECT_EQ(bEventKeyOfCode(&object, c.code, &key, &error), c.found);
    EXPECT_EQ(key, c.expected);
    EXPECT_EQ(error.nCode, c.found ? 0 : int32_t(kErrUnknownEventCode));
  }
}

}  // namespace

// What the switches of the integrity rules answer: a link's own states by
// side, the global state for a link without its own, and whether a kind is
// off everywhere.
#include <gtest/gtest.h>

#include "database/engine/core/IntegritySwitches.h"

namespace {

TEST(IntegritySwitches, ALinkAnswersItsOwnSideElseTheGlobalState) {
  COptionSwitchSet switches;
  switches.nSetForLinkSide(u"OrderLines", true, 2, 0);
  switches.nSetGlobal(3, 0);
  const struct {
    const char16_t* link;
    uint32_t kind;
    bool source, on;
  } cases[] = {
      {u"orderlines", 2, true, false},  // its own state, the name folded
      {u"OrderLines", 2, false, true},  // the other side kept the global state
      {u"OrderLines", 1, true, true},
      {u"Customers", 2, true, true},    // no state of its own: the global one
      {u"Customers", 3, false, false},
      {u"Customers", 4, true, true},    // kinds outside 1 to 3 are on
      {u"Customers", 0, true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(switches.bIsCheckOn(c.link, c.kind, c.source), c.on) << c.kind;
}

TEST(IntegritySwitches, AKindIsOffEverywhereOnlyWhenNoLinkKeepsItOn) {
  COptionSwitchSet switches;
  EXPECT_FALSE(switches.bIsKindOffEverywhere(2)) << "on by default";
  switches.nSetForLink(u"OrderLines", 2, 1);
  switches.nSetGlobal(2, 0);
  EXPECT_TRUE(switches.bIsKindOffEverywhere(2)) << "switching globally switches every link";
  switches.nSetForLinkSide(u"OrderLines", false, 2, 1);
  EXPECT_FALSE(switches.bIsKindOffEverywhere(2)) << "one side of one link on";
  EXPECT_FALSE(switches.bIsKindOffEverywhere(3));
  switches.nSetGlobal(4, 0);
  EXPECT_TRUE(switches.bIsKindOffEverywhere(3));
  EXPECT_FALSE(switches.bIsKindOffEverywhere(4)) << "no such kind";
}

}  // namespace

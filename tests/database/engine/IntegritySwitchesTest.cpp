// What the switches of the integrity rules answer: a link's own states by
// side, the global state for a link without its own, and whether a kind is
// off everywhere.
#include <gtest/gtest.h>

#include "database/engine/core/IntegritySwitches.h"

namespace {

TEST(IntegritySwitches, ALinkAnswersItsOwnSideElseTheGlobalState) {
  CLinkSwitches switches;
  switches.bSetForLinkSide(u"OrderLines", true, 2, false);
  switches.bSetDefault(3, false);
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
  CLinkSwitches switches;
  EXPECT_FALSE(switches.bIsKindOffEverywhere(2)) << "on by default";
  switches.bSetForLink(u"OrderLines", 2, true);
  switches.bSetDefault(2, false);
  EXPECT_TRUE(switches.bIsKindOffEverywhere(2)) << "switching globally switches every link";
  switches.bSetForLinkSide(u"OrderLines", false, 2, true);
  EXPECT_FALSE(switches.bIsKindOffEverywhere(2)) << "one side of one link on";
  EXPECT_FALSE(switches.bIsKindOffEverywhere(3));
  switches.bSetDefault(4, false);
  EXPECT_TRUE(switches.bIsKindOffEverywhere(3));
  EXPECT_FALSE(switches.bIsKindOffEverywhere(4)) << "no such kind";
}

// Each setting answers what it changed was before: the default of the
// kind, either side of the link, the one side; kind 4 whether any was on.
TEST(IntegritySwitches, EachSettingAnswersThePreviousStateOfWhatItSets) {
  CLinkSwitches switches;
  EXPECT_TRUE(switches.bSetForLinkSide(u"Buys", true, 2, false));
  EXPECT_FALSE(switches.bSetForLinkSide(u"BUYS", true, 2, true)) << "the same entry, whatever the case";
  EXPECT_TRUE(switches.bSetForLinkSide(u"Buys", false, 2, false));
  EXPECT_TRUE(switches.bSetForLink(u"Buys", 2, false)) << "the source side was on";
  EXPECT_FALSE(switches.bSetForLink(u"Buys", 2, true)) << "neither side was on";
  EXPECT_TRUE(switches.bSetDefault(3, false));
  EXPECT_FALSE(switches.bSetDefault(3, true));
  EXPECT_TRUE(switches.bSetDefault(4, false)) << "kinds 1 to 3 were on";
  EXPECT_FALSE(switches.bSetDefault(4, false));
  EXPECT_FALSE(switches.bSetForLinkSide(u"Sells", false, 4, true)) << "a new entry takes the defaults";
  EXPECT_FALSE(switches.bIsCheckOn(u"Sells", 1, true)) << "the other side kept the defaults";
  EXPECT_TRUE(switches.bIsCheckOn(u"Sells", 1, false));
}

TEST(IntegritySwitches, TheDefaultsAnswerForKindsTwoThreeAndAll) {
  CLinkSwitches switches;
  const struct {
    uint32_t kind;
    bool on;
  } fresh[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, true}, {5, false}};
  for (const auto& row : fresh) EXPECT_EQ(switches.bIsDefaultOn(row.kind), row.on) << row.kind;
  switches.bSetDefault(2, false);
  switches.bSetDefault(3, false);
  EXPECT_TRUE(switches.bIsDefaultOn(4)) << "kind 4: any of the three, kind 1 included";
  EXPECT_FALSE(switches.bIsDefaultOn(1)) << "even while its default is on";
  EXPECT_TRUE(switches.bIsCheckOn(u"Buys", 1, true));
}

}  // namespace

// The open text of a window: alias, name, positions and markers, and what
// they make of the window they open.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "controls/windows/opening/OpenText.h"
#include "controls/windows/window/Window.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

using namespace windowfixtures;
using P = WindowOpenParameters;

TEST(WindowOpenText, ItemsAndMarkersAreTakenApart) {
  const struct {
    std::u16string text;
    std::u16string name, alias;
    uint32_t flags;
    int32_t top, left;
  } cases[] = {
      {u"W,10,20", u"W", u"", P::kTop | P::kLeft, 10, 20},
      {u"A=W", u"W", u"A", P::kAlias, 0, 0},
      {u"A = W ,5", u" W", u"A", P::kAlias | P::kTop, 5, 0},  // only trailing spaces go
      {u"W,5", u"W", u"", P::kTop, 5, 0},
      {u"W,,7", u"W", u"", P::kTop | P::kLeft, 0, 7},
      {u"W\x02", u"W", u"", P::kTopmost, 0, 0},
      {u"\x01W\x05,-3", u"W", u"", P::kToTop | P::kNoActivation | P::kTop, -3, 0},
      {u"\x02W\x02", u"W\x02", u"", P::kTopmost, 0, 0},  // the first marker only
      {u"A=B=C", u"B=C", u"A", P::kAlias, 0, 0},
      {u"W,99999999999,-99999999999", u"W", u"", P::kTop | P::kLeft, INT32_MAX, INT32_MIN},
      {u"", u"", u"", 0, 0, 0},
      {u"=", u"", u"", P::kAlias, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const ParsedOpenText parsed = ParseWindowOpenText(c.text);
    EXPECT_EQ(parsed.name, c.name);
    EXPECT_EQ(parsed.parameters.alias, c.alias);
    EXPECT_EQ(parsed.parameters.flags, c.flags);
    EXPECT_EQ(parsed.parameters.top, c.top);
    EXPECT_EQ(parsed.parameters.left, c.left);
  }
}

// Every cut of a full text reads without fault and keeps its name whole
// once the name's item is complete.
TEST(WindowOpenText, EveryCutOfAFullTextIsRead) {
  const std::u16string full = u"\x01" u"Alias = WIN_Main ,12,34\x05";
  for (size_t length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    const ParsedOpenText parsed = ParseWindowOpenText(full.substr(0, length));
    if (length > full.find(u',')) {
      EXPECT_EQ(parsed.name, u" WIN_Main");
      EXPECT_EQ(parsed.parameters.alias, u"Alias");
    }
  }
}

class WindowOpenParametersTest : public WindowSuite {};

TEST_F(WindowOpenParametersTest, TheParametersBecomeThePlaceAliasAndShowingOfTheWindow) {
  uint32_t code = 0;
  CWindow* window = Load(fixture::WindowDescription(BasicWindow(7125)), &code);
  ASSERT_EQ(code, 0u);
  const int32_t left = window->nDescX;
  ApplyWindowOpenParameters(*window, ParseWindowOpenText(u"Alias=WIN_Main,33\x01\x02\x05").parameters);
  EXPECT_EQ(window->nDescY, 33);
  EXPECT_EQ(window->nDescX, left) << "only the top was given";
  EXPECT_EQ(window->nOpenPosition, CWindow::kAtStoredPosition);
  EXPECT_EQ(window->pszAliasName, u"Alias");
  EXPECT_EQ(window->nZOrder, 2) << "with both markers the topmost one wins";
  EXPECT_EQ(window->bNoActivate, 1u);

  window->nOpenPosition = CWindow::kOffsetFromParent;
  ApplyWindowOpenParameters(*window, ParseWindowOpenText(u"WIN_Main,1,2").parameters);
  EXPECT_EQ(window->nOpenPosition, CWindow::kOffsetFromParent) << "a place relative to the parent stays relative";
  EXPECT_EQ(window->nDescX, 2);
  EXPECT_EQ(window->nDescY, 1);

  window->nOpenPosition = CWindow::kScreenCentre;
  ApplyWindowOpenParameters(*window, ParseWindowOpenText(u"WIN_Main").parameters);
  EXPECT_EQ(window->nOpenPosition, CWindow::kScreenCentre) << "no position given: the place mode stays";

  // The text is outside input: its largest places open the window.
  ApplyWindowOpenParameters(*window, ParseWindowOpenText(u"WIN_Main,99999999999,-99999999999").parameters);
  EXPECT_EQ(window->nDescY, CWindow::kNoMaximumSize);
  EXPECT_EQ(window->nDescX, -CWindow::kNoMaximumSize);
  EXPECT_TRUE(window->CreateSystemWindow(false));
}

}  // namespace

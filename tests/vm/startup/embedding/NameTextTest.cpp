#include "vm/startup/embedding/NameText.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(NameText, OnlyLettersDigitsBlanksUnderscoresAndDotsMakeAName) {
  const struct {
    const char16_t* text;
    bool name;
  } cases[] = {
      {u"MySelf", true},
      {u"EDT_Name.Value", true},
      {u"Prénom 2", true},
      {u"", true},
      {u"x = 1", false},
      {u"Add(1)", false},
      {u"a-b", false},
      {u"Name\t", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(bNameLikeText(cases[i].text), cases[i].name) << "row " << i;
}

}  // namespace

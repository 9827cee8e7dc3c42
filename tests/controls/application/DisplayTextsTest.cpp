/*
 * Checks that pszCallTextProvider looks a text up by number in the current application's
 * DisplayTexts, gives an empty text without an application and for numbers 3 and 4, and shows a
 * changed entry on the next call.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/application/DisplayTexts.h"

namespace {

TEST(DisplayTexts, ReadByNumberFromTheApplication) {
  EXPECT_EQ(std::u16string(pszCallTextProvider(0)), u"") << "without an application";
  CApplication* application = new CApplication;
  SetTheApplication(application);
  const char16_t* expected[] = {u"+++++", u"#####", u"###", u"", u""};
  for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(std::u16string(pszCallTextProvider(n)), expected[n]) << n;
  application->DisplayTexts[0] = u"NaN";
  EXPECT_EQ(std::u16string(pszCallTextProvider(0)), u"NaN");
  SetTheApplication(nullptr);
  application->nReleaseReference();
}

}  // namespace

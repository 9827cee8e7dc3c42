/*
 * Checks ParseInputScript, which turns a semicolon-separated script of key and text steps into a
 * vector of InputStep and tells by its bool result whether the whole script was good. The tests go
 * from accepted scripts, through a table of refused ones, to every prefix of a good script. Each
 * call replaces what the vector held, and a refusal leaves it empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/InputScript.h"

namespace {

using platform::ui::InputStep;
using platform::ui::ParseInputScript;

TEST(InputScript, KeysAndTextsAreReadInOrder) {
  std::vector<InputStep> steps;
  ASSERT_TRUE(ParseInputScript("key 27;text ab c;key 13;", &steps));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, InputStep::Kind::kKey);
  EXPECT_EQ(steps[0].key, 27u);
  EXPECT_EQ(steps[1].kind, InputStep::Kind::kText);
  EXPECT_EQ(steps[1].text, u"ab c");
  EXPECT_EQ(steps[2].key, 13u);
  EXPECT_FALSE(steps[0].alt);
  // The vector still holds three steps from the first parse, so a size of three again shows that
  // parsing replaces them; appending would give six.
  ASSERT_TRUE(ParseInputScript("key alt+115;key alt+1;key alt+254", &steps));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, InputStep::Kind::kKey);
  EXPECT_EQ(steps[0].key, 115u);
  EXPECT_TRUE(steps[0].alt);
  EXPECT_EQ(steps[2].key, 254u);
  ASSERT_TRUE(ParseInputScript("", &steps));
  EXPECT_TRUE(steps.empty());
}

TEST(InputScript, AScriptWithAWrongStepFeedsNothing) {
  struct Case {
    const char* script;
    const char* why;
  };
  for (const Case& c : {Case{"key", "the code is missing"}, Case{"key ", "the code is empty"},
                        Case{"key 13;key", "the last step one field short"}, Case{"key 1", "fine"},
                        Case{"key 0", "below the codes"}, Case{"key 254", "fine"}, Case{"key 255", "above the codes"},
                        Case{"key 13x", "not a number"}, Case{"key -1", "negative"}, Case{"text ", "no characters"},
                        Case{"text \xC3\xA9", "not ASCII"}, Case{"tap 10 20", "an unknown step"},
                        Case{";", "an empty step"}, Case{"key alt+", "the Alt code is missing"},
                        Case{"key alt+0", "below the codes"}, Case{"key alt+255", "above the codes"},
                        Case{"key alt+13x", "not a number"}, Case{"key alt 13", "no plus"},
                        Case{"key alt+alt+13", "Alt twice"}, Case{"text alt+13", "fine"}}) {
    // One step is put in beforehand so that both outcomes are telling: a refusal has to clear it,
    // and a good script has to end with 1 step, not 2.
    std::vector<InputStep> steps{InputStep{}};
    // The word "fine" doubles as the expected result, so a row for a good script must use exactly
    // that text.
    const bool fine = std::string(c.why) == "fine";
    EXPECT_EQ(ParseInputScript(c.script, &steps), fine) << c.script << ": " << c.why;
    EXPECT_EQ(steps.size(), fine ? 1u : 0u) << c.script;
  }
}

TEST(InputScript, EveryCutOfAGoodScriptIsReadOrRefusedWhole) {
  const std::string good = "key 27;text ab;key 13";
  for (size_t size = 0; size <= good.size(); ++size) {
    std::vector<InputStep> steps;
    const bool read = ParseInputScript(std::string_view(good).substr(0, size), &steps);
    if (!read) EXPECT_TRUE(steps.empty()) << size;
    for (const InputStep& step : steps)
      if (step.kind == InputStep::Kind::kKey) EXPECT_TRUE(step.key >= 1 && step.key <= 254) << size;
  }
}

}  // namespace

// The fields of tab-separated texts.
#include <gtest/gtest.h>

#include <string>

#include "database/context/ContextTextRoutines.h"

// Runs the rows through nGetField, which counts fields from 0, and checks its answer and the
// output text. The text starts as "kept", so the rows past the last field show that a failed call
// leaves it alone.
TEST(ContextTextRoutines, FieldsOfATabSeparatedText) {
  const struct {
    const char16_t* text;
    size_t n;
    bool found;
    const char16_t* field;
  } cases[] = {
      {u"first\tsecond", 0, true, u"first"},   {u"first\tsecond", 1, true, u"second"},
      {u"first\tsecond", 2, false, u"kept"},   {u"", 0, true, u""},
      {u"", 1, false, u"kept"},                {u"a\t\tc", 1, true, u""},
      {u"a\t\tc", 2, true, u"c"},              {u"a\t", 1, true, u""},
  };
  for (const auto& c : cases) {
    std::u16string field = u"kept";
    EXPECT_EQ(nGetField(c.text, c.n, &field), c.found) << c.n;
    EXPECT_EQ(field, c.field) << c.n;
  }
}

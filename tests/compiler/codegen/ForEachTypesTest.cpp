// Which variable types take the values a FOR EACH walk gives: objects of
// the same class, the dynamic object taking any object, else the same type
// with the same parameter.
#include <gtest/gtest.h>

#include "compiler/designators/InstrList.h"
#include "compiler/statements/ForEach.h"

namespace {

TEST(ForEachTypesTest, LinkedTypesFollowTheirClassAndTheDynamicObject) {
  struct Row {
    CInstrType variable;
    CInstrType walked;
    bool same;
  };
  const Row rows[] = {
      {{8, 0}, {8, 0}, true},
      {{8 | 0x100, 0}, {8, 0}, true},  // the null mark is not compared
      {{12, 0}, {8, 0}, false},
      {{16, 0}, {16, 4}, false},
      {{37, 7}, {37, 7}, true},
      {{4133, 7}, {37, 7}, true},
      {{37, 7}, {37, 8}, false},
      {{16421, 0}, {37, 7}, true},
      {{8, 0}, {37, 7}, false},
      {{111, 3}, {111, 3}, true},
      {{4207, 3}, {111, 3}, true},
      {{111, 3}, {4207, 4}, false},
      {{16421, 0}, {111, 3}, false},
      {{4133, 2}, {4133, 2}, true},
      {{37, 2}, {4133, 2}, false},
      {{16421, 0}, {4133, 2}, true},
      {{4133, 9}, {16421, 0}, true},
      {{16421, 0}, {16421, 0}, true},
      {{37, 0}, {16421, 0}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.variable.code << "/" << row.variable.parameter << " "
                                    << row.walked.code << "/" << row.walked.parameter);
    EXPECT_EQ(bSameLinkedType(row.variable, row.walked), row.same);
  }
}

}  // namespace

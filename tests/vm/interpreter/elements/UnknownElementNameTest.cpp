// The error of a language function this run cannot call, for functions the
// machine cannot name: the components with an error of their own, and the
// general error with an empty name for the others.
#include <gtest/gtest.h>

#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

TEST(UnknownElementName, FunctionsWithoutANameGiveTheirComponentsError) {
  struct SCase {
    uint32_t nKind;
    int32_t nCode;
  } const cases[] = {
      {kComponentDatabase, int32_t(kErrComponentOfDatabase)},
      {kComponentControls, int32_t(kErrComponentOfControls)},
      {8, int32_t(kErrCallRefusedHere)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nKind);
    CExecContext context;
    ReportUnknownElementName(&context, c.nKind, 3);
    EXPECT_EQ(context.m_clError.nCode, c.nCode);
  }
}

}  // namespace

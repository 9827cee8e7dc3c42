// Arguments a frame binds through an indirection to a caller's slot: a
// variable passed by reference gives its final value back to the slot when
// the frame is released; by value, or as an extra argument, it does not.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/VariableFrame.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/frames/ArgumentIndirection.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Binds one declared 4-byte integer (type code 8) whose argument entry only points at pCaller. The
// pointing entry ends with this call, so the frame has to reach pCaller itself later; pCaller must
// therefore still exist when the frame is released. A null pCaller is the refused case.
bool bBindInt(CVariableFrame& frame, uint8_t nDeclarationFlags, CStackEntry* pCaller, CXError* pError) {
  SCodeVariable declaration;
  declaration.pszName = u"n";
  declaration.type = CValueType(8, 0);
  declaration.nStorageSize = 4;
  declaration.nDeclarationFlags = nDeclarationFlags;
  CStackEntry indirection;
  indirection.SetIndirection(pCaller);
  return frame.bBind(declaration, &indirection, nullptr, pError);
}

TEST(VariableFrameIndirection, OnlyAVariablePassedByReferenceWritesBack) {
  struct SCase {
    const char* pszWhat;
    uint8_t nDeclarationFlags;
    bool bExtra;
    int32_t nAfter;
  } const cases[] = {
      {"by reference", 1, false, 42},
      {"by value", 0, false, 5},
      {"extra argument", 0, true, 5},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CVariableFrame frame;
    CXError error;
    CStackEntry caller;
    caller.SetInt32(5);
    CStackEntry indirection;
    indirection.SetIndirection(&caller);
    // An extra argument is bound without a declaration, so the flags in its row play no part.
    ASSERT_TRUE(c.bExtra ? frame.bBindExtra(indirection, nullptr, &error)
                         : bBindInt(frame, c.nDeclarationFlags, &caller, &error))
        << error.nCode;
    // The change goes to the frame's own variable: 42 there, while the caller's slot still holds 5
    // until Release.
    CStackEntry changed;
    changed.SetInt32(42);
    ASSERT_TRUE(frame.pAt(0)->bSetPropriete(changed, nullptr, &error, 0));
    EXPECT_EQ(caller.Get<int32_t>(), 5) << "the slot is written when the frame goes";
    frame.Release(nullptr);
    // The slot must still be an integer entry, otherwise reading it as int32_t on the next line
    // would mean nothing.
    EXPECT_EQ(caller.nKind(), 8);
    EXPECT_EQ(caller.Get<int32_t>(), c.nAfter);
  }
}

TEST(VariableFrameIndirection, AnIndirectionToNothingIsRefused) {
  // The refusal does not depend on how the parameter is passed, and a failed bind must leave no
  // variable behind in the frame.
  for (uint8_t nFlags : {uint8_t(0), uint8_t(1)}) {
    CVariableFrame frame;
    CXError error;
    EXPECT_FALSE(bBindInt(frame, nFlags, nullptr, &error));
    EXPECT_EQ(error.nCode, int32_t(kErrIndirectionToNothing));
    EXPECT_EQ(frame.nCount(), 0u);
  }
}

}  // namespace

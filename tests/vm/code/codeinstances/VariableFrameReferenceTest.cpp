// A caller's variable given to a typed parameter passed by reference: one
// of the parameter's own type is accepted; one of another type is refused
// with a conversion failure instead of being converted, or copied where the
// parameter's type asks for a copy. By value, or untyped, the parameter
// takes any number.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/code/codeinstances/VariableFrame.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

TEST(VariableFrameReference, AByReferenceParameterRefusesAVariableOfAnotherType) {
  struct SCase {
    const char* pszWhat;
    uint16_t nCaller;
    uint16_t nParameter;
    uint8_t nDeclarationFlags;
    int nAnswer;  // 0 bound, 1 refused, 2 copied
  } const cases[] = {
      {"same integer type by reference", kTypeInt32, kTypeInt32, 1, 0},
      {"narrower integer by reference", kTypeInt16, kTypeInt32, 1, 1},
      {"real to integer by reference", kTypeReal64, kTypeInt32, 1, 1},
      {"integer to real by reference", kTypeInt32, kTypeReal64, 2, 1},
      {"real to integer by value", kTypeReal64, kTypeInt32, 0, 0},
      {"real to untyped by reference", kTypeReal64, kTypeCountedObject, 1, 0},
      {"wide date to 8-bit date by reference", kTypeDateText, kTypeAnsiDateText, 1, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    alignas(8) uint8_t storage[64] = {3};
    CVariable* pCaller = pAllocVariable(CValueType(c.nCaller, 0), storage, nullptr, 0);
    ASSERT_NE(pCaller, nullptr);
    CStackEntry reference{};
    SetVariableSlot(&reference, pCaller, kSlotVariableRef);
    SCodeVariable declaration;
    declaration.pszName = u"n";
    declaration.type = CValueType(c.nParameter, 0);
    declaration.nStorageSize = declaration.type.nStorageSize();
    declaration.nTypeCode = c.nParameter;
    declaration.nDeclarationFlags = c.nDeclarationFlags;
    CXError error;
    EXPECT_EQ(CVariableFrame::nReferenceBinding(declaration, reference, nullptr, &error), c.nAnswer);
    EXPECT_EQ(error.nCode, c.nAnswer == 1 ? int32_t(kErrConversionFailed) : 0);
    reference.Clear(nullptr);
    pCaller->Release();
    declaration.type.Release();
  }
}

}  // namespace

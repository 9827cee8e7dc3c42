// Conversion failure records: the types reported without their null bit,
// the place line, and nothing done without an error object.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::u16string Debug(const CXError& error) { return error.pszDebug ? error.pszDebug : u""; }

TEST(ConversionFailure, ReportsBothTypesAndThePlace) {
  CStackEntry text;
  text.SetEmpty();
  text.m_type.SetCode(uint16_t(16 | 0x100));
  CConversionFailure failure;
  failure.InitFromEntry(text, CValueType(8, 0));
  EXPECT_EQ(failure.nSourceCode(), 16);
  EXPECT_EQ(failure.nTargetCode(), 8);

  CXError error;
  failure.Report(&error, 96);
  EXPECT_EQ(error.nCode, kErrVariableConversion);
  EXPECT_NE(Debug(error).find(u"UEL = 96"), std::u16string::npos);

  CXError withoutPlace;
  ReportConversionFailure(&withoutPlace, 16, 8, 0);
  EXPECT_EQ(withoutPlace.nCode, kErrVariableConversion);
  EXPECT_EQ(Debug(withoutPlace).find(u"UEL"), std::u16string::npos);

  failure.Report(nullptr, 96);  // no error object: nothing to do, no crash
}

}  // namespace

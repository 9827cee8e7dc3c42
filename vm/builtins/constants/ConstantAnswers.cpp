#include "vm/builtins/constants/ConstantAnswers.h"

void AnswerFalse(SBuiltinCall* call, CComponentBase*, void**) { SetTruthResult(*call, false); }
void AnswerTrue(SBuiltinCall* call, CComponentBase*, void**) { SetTruthResult(*call, true); }
void AnswerZero(SBuiltinCall* call, CComponentBase*, void**) { SetIntResult(*call, 0); }
void AnswerEmptyText(SBuiltinCall* call, CComponentBase*, void**) { SetEmptyTextResult(*call); }

namespace {
constexpr int32_t kTruthSettingKind = 2;
}  // namespace

void AnswerNoSetting(SBuiltinCall* call, CComponentBase*, void** arguments) {
  if (nOptionalIntArgument(*call, arguments, 0, 0) == kTruthSettingKind) return SetTruthResult(*call, false);
  SetEmptyTextResult(*call);
}

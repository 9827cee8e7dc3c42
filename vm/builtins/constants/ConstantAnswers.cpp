#include "vm/builtins/constants/ConstantAnswers.h"

void AnswerFalse(SBuiltinCall* call, CComponentBase*, void**) { SetTruthResult(*call, false); }
void AnswerTrue(SBuiltinCall* call, CComponentBase*, void**) { SetTruthResult(*call, true); }
void AnswerZero(SBuiltinCall* call, CComponentBase*, void**) { SetIntResult(*call, 0); }
void AnswerEmptyText(SBuiltinCall* call, CComponentBase*, void**) { SetEmptyTextResult(*call); }

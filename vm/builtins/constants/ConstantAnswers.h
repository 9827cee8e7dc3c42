#pragma once
// The handlers of the functions whose answer is a constant on this
// platform, whatever their arguments.
#include "vm/builtins/frame/BuiltinFrame.h"

void AnswerFalse(SBuiltinCall* call, CComponentBase* library, void** arguments);
void AnswerTrue(SBuiltinCall* call, CComponentBase* library, void** arguments);
void AnswerZero(SBuiltinCall* call, CComponentBase* library, void** arguments);
void AnswerEmptyText(SBuiltinCall* call, CComponentBase* library, void** arguments);
// A setting this platform does not have: the empty text, or false when
// the setting asked for (first argument) is of kind 2.
void AnswerNoSetting(SBuiltinCall* call, CComponentBase* library, void** arguments);

#pragma once
// The language's timers: a procedure called every interval (hundredths of
// a second) through the host's first or second timer service, the number
// of the timer whose procedure runs, and the stop of a timer.
#include "vm/builtins/frame/BuiltinFrame.h"

// (procedure, interval[, number]): the timer's number, 0 when the procedure
// cannot be resolved or the host refuses; number -1 (the default) takes a
// new one, a number in use is stopped and reused.
void StartTimer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void StartSecondServiceTimer(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The number of the timer whose procedure runs in the calling context, -1
// when none does.
void RunningTimer(SBuiltinCall* call, CComponentBase* library, void** arguments);
// ([number]): stops the timer (without number the running one); an unknown
// number is ignored.
void StopTimer(SBuiltinCall* call, CComponentBase* library, void** arguments);

#pragma once
// Fires a timer's record as the window layer's timer service does: takes
// its call, then runs it as the timer of the record's number.
#include "vm/interpreter/calls/DeferredCalls.h"
#include "vm/variables/timers/TimerTable.h"

inline bool bFireTimer(STimerRecord* pRecord) {
  STimerCall* pCall = pTakeTimerCall(pRecord);
  return pCall && bRunTimerCall(pCall, pRecord->nNumber);
}

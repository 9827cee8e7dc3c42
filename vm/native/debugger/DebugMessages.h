/*
 * Gives the link its shared numbers as unscoped uint32_t enumerators, which pass without a cast
 * wherever a message number or a code is expected.
 */
#pragma once
// The numbers of the messages between the machine and the debugger, and the
// errors and levels the link reports.
#include <cstdint>

namespace debuglink {

// Both ends of the link must use the same numbers, so a value here cannot change alone. Gaps such
// as 7 or 25 to 28 have no name; nCheckFrameHeader refuses a received number above
// kHighestMessage.
enum : uint32_t {
  kMsgHello = 0,
  kMsgHelloAnswer = 1,
  kMsgSyncBreakpoints = 2,
  kMsgSetBreakpoint = 3,
  kMsgRemoveBreakpoint = 4,
  kMsgResume = 5,
  kMsgStop = 6,
  kMsgPause = 8,
  kMsgEndByForward = 9,
  kMsgFrameCount = 10,
  kMsgFrame = 11,
  kMsgSelectFrame = 12,
  kMsgEvaluateWatch = 13,
  kMsgAddWatch = 14,
  kMsgChangeWatch = 15,
  kMsgExpandWatch = 16,
  kMsgDeleteWatch = 17,
  kMsgClearWatches = 18,
  kMsgAutomaticCount = 19,
  kMsgAutomaticEntry = 20,
  kMsgAutomaticExpand = 21,
  kMsgVariableCount = 22,
  kMsgVariableEntry = 23,
  kMsgVariableExpand = 24,
  kMsgCodeExchange = 29,
  kMsgReloadCode = 30,
  kMsgThreadCount = 31,
  kMsgSelectedThread = 32,
  kMsgThreadDescription = 33,
  kMsgSelectThread = 34,
  kMsgSwitchThread = 35,
  kMsgOption = 36,
  kMsgMinimiseEditor = 37,
  kMsgHelloWithFlag = 38,
  kMsgFirstContact = 39,
  kMsgStatement = 43,
  kMsgExchangeWindow = 46,
  kMsgGoodbye = 47,
  kMsgEndProgram = 51,
  kMsgTrace = 53,
  kMsgErrorReport = 54,
  kMsgNoCompiler = 57,
  kMsgEndOther = 59,
  kMsgSaveValue = 62,
  kMsgValueFile = 63,
};

// Unnamed like the enum of the messages, so the compiler does not tell a code from a message
// number.
enum : uint32_t {
  kErrLinkSetup = 28250,
  kErrMessageTooLarge = 28251,
  kErrDialogue = 2102,
};

}  // namespace debuglink

#pragma once
// The instruction handlers of the opcode tables. Each takes the execution
// context alone; the loop has already moved the instruction pointer past
// the opcode byte, and the handler moves it past every operand it reads.
#include "vm/interpreter/context/ExecContext.h"

#define KP_INSTRUCTIONS(X)                                                                             \
  /* constants, stack shaping, conversions */                                                         \
  X(OpNop) X(OpPushEmpty) X(OpInvalid) X(OpPushInt32) X(OpPushTypedConst) X(OpPushRawConst)           \
  X(OpPushSlotImage) X(OpPushTextAddr) X(OpPushText) X(OpPushAnsiText) X(OpConvertTop)                \
  X(OpConvertBelowTop) X(OpDupAt) X(OpPop) X(OpPopUnused) X(OpMakeList139) X(OpMakeList146)          \
  X(OpListItem) X(OpReserveSlots) X(OpStoreDown)                                                      \
  /* variables and references */                                                                      \
  X(OpPushLocal) X(OpPushLocalInt32) X(OpPushLocalReal8) X(OpPushLocalCurrency) X(OpPushLocalAnsi)    \
  X(OpPushLocalString) X(OpStoreLocal) X(OpCopyLocal) X(OpIncLocal) X(OpDecLocal) X(OpIncLocalInt32)  \
  X(OpIncLocalReal8) X(OpIncLocalCurrency) X(OpDecLocalInt32) X(OpDecLocalReal8)                      \
  X(OpDecLocalCurrency) X(OpRefLocal) X(OpRefLocalWide) X(OpDeref) X(OpAssignRef) X(OpAddAssignRef)   \
  X(OpPushScopeVariable) X(OpSubAssignRef) X(OpIncRef) X(OpDecRef) X(OpSwapRefs) X(OpGlobalAccess) X(OpInitVar) X(OpVariable) X(OpPrepareGlobal) X(OpPrepareLocal) \
  X(OpConstructGlobal) X(OpConstructLocal) X(OpInitGlobal) X(OpInitLocal) X(OpReleaseLocal) \
  X(OpSwitchBegin) X(OpPushSwitchValue) X(OpSwitchEnd) X(OpAddIntToVariable) X(OpAddRealToVariable) \
  X(OpDeleteObject) X(OpAddressOfVariable) X(OpRangeRead) X(OpRangeRef) X(OpRangeAssign)                          \
  X(OpIndexRead) X(OpIndexAssign) X(OpIndexRef)                                                       \
  X(OpIndexToCurrentObject)                                                                           \
  X(OpMemberByNumber) X(OpMemberByKind)                                                               \
  X(OpMemberPath)                                                                                     \
  X(OpLocalToCurrentObject) X(OpRefDefaultVar) X(OpRefOwnerVar) X(OpRefWindowVar) X(OpRefSpecial)      \
  X(OpRefIndirect) X(OpRefByName) X(OpRefByText) X(OpRefByTextMode) X(OpRefByTextWide)               \
  /* the current object and members by name */                                                        \
  X(OpSelfToCurrent) X(OpSlotToCurrent) X(OpPushCurrent) X(OpPushMemberByName) X(OpPushMemberByName64) \
  X(OpPushMemberByName2) X(OpMemberByName) X(OpMemberByName64) X(OpMemberByName2)                     \
  X(OpCallMethodByName) X(OpCallMethodByName64) X(OpCallMethodByName41)                                  \
  X(OpPushStaticMember) X(OpPushStaticMember64) X(OpInstanceOf) X(OpInstanceOf2)                     \
  X(OpTopMemberByName) X(OpTopMemberByName64) X(OpTopMemberByName2)                                  \
  X(OpCallMethodByName) X(OpCallMethodByName64) X(OpCallMethodByName41)                               \
  /* members of the current object by offset */                                                       \
  X(OpGetMember) X(OpSetMember) X(OpGetMember2) X(OpSetMember2) X(OpGetMemberV7) X(OpSetMemberV7)     \
  X(OpGetMemberAlt) X(OpSetMemberAlt)                                                                 \
  /* jumps, loops, returns */                                                                         \
  X(OpJump) X(OpJumpLeaveHandler) X(OpBreak) X(OpEndLoopJump) X(OpBranchIfFalse) X(OpJumpIfZero)     \
  X(OpJumpIfNonzero) X(OpJumpIfFlagClear) X(OpJumpKind) X(OpForStart) X(OpForStartReal)               \
  X(OpForStartInt) X(OpForStepInt) X(OpForStepReal) X(OpLoopCounter) X(OpLoopAccepted) X(OpReturn)    \
  X(OpReturnValue) X(OpSetResult) X(OpForEachStart) X(OpForEachNext) X(OpLoopNext) X(OpForEachFilter) \
  X(OpLoopElement) X(OpLoopElement2) X(OpLoopPosition) X(OpLoopStoreElement)                          \
  X(OpIterationStart0) X(OpIterationStart1) X(OpIterationStart7)                                      \
  /* procedure calls */                                                                              \
  X(OpCallProcUnresolved) X(OpCallProc) X(OpCallConstructor) X(OpService)                                        \
  X(OpCallClassProcUnresolved) X(OpCallClassProcUnresolved29) X(OpCallClassProcUnresolved41)                     \
  X(OpCallClassProcUnresolvedAlt) X(OpCallClassProcUnresolvedAlt2) X(OpCallClassProc) X(OpCallClassProc64)       \
  X(OpCallByNumbers) X(OpCallByNumbersNoResult) X(OpCallCode) X(OpCallByName) X(OpCallByNameNoResult)    \
  X(OpPushRawCopy) X(OpCallFunctionResult) X(OpCallFunctionNoResult)                                 \
  X(OpSetPendingKey) X(OpSetPendingKeyAndPoll)                                                       \
  X(OpCallTable5) X(OpCallTable6) X(OpCallTable10) X(OpCallInternalProc)                             \
  X(OpExternalElementOld) X(OpExternalElementNew)                                                     \
  /* automation objects */                                                                            \
  X(OpAutomation) X(OpAutomationCreate) X(OpAutomationCreateLocal) X(OpAutomationCreateGlobal) X(OpAutomationCallId) X(OpAutomationGetId) X(OpAutomationPutId) \
  X(OpAutomationOfControl) X(OpAutomationCallName) X(OpAutomationPropertyName)                         \
  /* truth tests and logic */                                                                         \
  X(OpTestTrue) X(OpTestFalse) X(OpJumpIfFalse) X(OpJumpIfTrue) X(OpAnd) X(OpOr) X(OpAndJumpIfFalse)  \
  X(OpOrJumpIfFalse) X(OpAndBool) X(OpAndBoolJumpIfFalse) X(OpJumpUnlessCodeMask)                     \
  /* arithmetic */                                                                                    \
  X(OpNeg) X(OpAdd) X(OpSub) X(OpMul) X(OpDiv) X(OpMod) X(OpAddInt) X(OpSubInt) X(OpMulInt)           \
  X(OpDivInt) X(OpModInt) X(OpAddReal) X(OpSubReal) X(OpMulReal) X(OpDivReal) X(OpAddStr) X(OpPow)    \
  X(OpNot) X(OpNotBool) X(OpOrBool) X(OpOrBoolJumpIfFalse) X(OpNotJumpIfFalse)                        \
  X(OpNotBoolJumpIfFalse)                                                                             \
  /* comparisons */                                                                                   \
  X(OpNe) X(OpLt) X(OpLe) X(OpEq) X(OpGe) X(OpGt)                                                     \
  X(OpNeInt) X(OpLtInt) X(OpLeInt) X(OpEqInt) X(OpGeInt) X(OpGtInt)                                   \
  X(OpNeReal) X(OpLtReal) X(OpLeReal) X(OpEqReal) X(OpGeReal) X(OpGtReal)                             \
  X(OpNeStr) X(OpLtStr) X(OpLeStr) X(OpEqStr) X(OpGeStr) X(OpGtStr)                                   \
  X(OpNeJumpIfFalse) X(OpLtJumpIfFalse) X(OpLeJumpIfFalse) X(OpEqJumpIfFalse) X(OpGeJumpIfFalse)      \
  X(OpGtJumpIfFalse) X(OpNeIntJumpIfFalse) X(OpLtIntJumpIfFalse) X(OpLeIntJumpIfFalse)                \
  X(OpEqIntJumpIfFalse) X(OpGeIntJumpIfFalse) X(OpGtIntJumpIfFalse) X(OpNeRealJumpIfFalse)            \
  X(OpLtRealJumpIfFalse) X(OpLeRealJumpIfFalse) X(OpEqRealJumpIfFalse) X(OpGeRealJumpIfFalse)         \
  X(OpGtRealJumpIfFalse) X(OpNeStrJumpIfFalse) X(OpLtStrJumpIfFalse) X(OpLeStrJumpIfFalse)            \
  X(OpEqStrJumpIfFalse) X(OpGeStrJumpIfFalse) X(OpGtStrJumpIfFalse) X(OpChainedCompare) X(OpInList)   \
  /* string matching */                                                                               \
  X(OpLooseEq) X(OpVeryLooseEq) X(OpStartsWith) X(OpLooseEqStr) X(OpVeryLooseEqStr) X(OpStartsWithStr) \
  X(OpLooseEqJumpIfFalse) X(OpVeryLooseEqJumpIfFalse) X(OpStartsWithJumpIfFalse)                      \
  X(OpLooseEqStrJumpIfFalse) X(OpVeryLooseEqStrJumpIfFalse) X(OpStartsWithStrJumpIfFalse)             \
  /* bitwise operations and bit ranges; the extended string instruction */                           \
  X(OpBitwise) X(OpExtended)                                                                          \
  /* calls of language functions */                                                                    \
  X(OpCallFunction) X(OpCallFunctionEx)                                                               \
  /* the native-class instruction */                                                                  \
  X(OpNativeClass) X(OpItemSet) X(OpPushProcedureReference)                                                       \
  /* creation of class instances and dynamic arrays */                                                \
  X(OpNew) X(OpNewEx) X(OpNewEx2) X(OpNewArray) X(OpNewClassInstance) X(OpNewStructure)            \
  X(OpNewVariableOfClass)                                                                             \
  /* debugger evaluation prefix (opcode 239) and its sub-operations */                                \
  X(OpSubtable) X(OpEvalPushStaticMember) X(OpEvalPushSelf) X(OpEvalSelfToCurrent)                   \
  X(OpEvalPushSwitchValue)                                                                            \
  /* the breakpoint the debugger wrote over an opcode */                                              \
  X(OpBreakpoint)                                                                                     \
  /* exception handling */                                                                            \
  X(OpHandling) X(OpSetLocalLabel) X(OpSetWideLabel) X(OpPropagateException) X(OpEnterBlock)          \
  X(OpLeaveBlock) X(OpHandlerBegin) X(OpHandlerEnd)                                                   \
  /* translated texts of the code's element or of another one */                                    \
  X(OpPushTranslatedText) X(OpPushCodeText) X(OpPushElementText)                                      \
  /* a handler attached to an event of a sub-element */                                               \
  X(OpAddElementHandler)                                                                              \
  /* debug-only code and conditional stops */                                                         \
  X(OpDebug)                                                                                          \
  /* procedures by numbers on an object's element; a window's globals by name */                    \
  X(OpCallOnObject) X(OpCallOnObjectNoResult)                                                         \
  X(OpWindowVarByName) X(OpWindowVarByName64) X(OpWindowVarByName2)                                   \
  /* the library names resolve in, and its elements by name */                                         \
  X(OpSetResolveScope) X(OpSetResolveScope64) X(OpRefScopedElement) X(OpRefScopedElement64)            \
  /* opcodes a table does not know */                                                                 \
  X(OpUnknown)

#define KP_DECLARE_INSTRUCTION(name) KP_OPCODE_CALL void name(CExecContext* pContext) noexcept;
KP_INSTRUCTIONS(KP_DECLARE_INSTRUCTION)
#undef KP_DECLARE_INSTRUCTION

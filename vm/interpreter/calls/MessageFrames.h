#pragma once
// Message frames: when code enters a context from outside the byte code
// running there (an event, a callback, the run of an element's code), the
// context's per-call state, its stack top included, is put aside in a frame
// and the context becomes its thread's current one until the frame comes
// down. Frames are counted (at most 400) and their kinds name, in an error
// text, how the nesting came about.
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"

// Frame kinds.
enum : int32_t {
  kFrameRunInstance = 0,
  kFrameEndOfInitialisation = 1,
  kFrameLanguageCall = 2,
  kFrameBridgeCall = 3,
  kFrameElementCode = 4,
  kFrameNativeCallback = 5,
  kFrameExceptionHandler = 6,
  kFrameErrorHandler = 7,
  kFrameExternalCall = 8,
  kFrameEventProcedure = 9,
  kFrameProcedureInContext = 10,
  kFrameEvaluation = 11,
  kFrameStoredProcedure = 12,
};

constexpr int32_t kMaxMessageFrames = 400;

// The per-call state of a context as a frame keeps it.
class CCodeStore;
class CTypedValue;

struct SMessageFrame {
  CRunningCode* pCodeInstance;
  CRunningCode* pForeignInstance;
  uint32_t anCallCompare[2];
  uint32_t nCodeVersion;
  const OpcodeHandler* pOpcodeTable;
  CStackEntry* pArgBase;
  CTypedValue* pResultValue;
  CExecContext* pPrevThreadContext;
  void* pCurrentElement;
  void* pOwnerElement;
  SObjectHolder currentObject;
  SCallSave* pCallSave;
  CStackEntry* pStackTop;
  CCodeStore* pResolveScope;
  SMessageFrame* pPrevious;
  int32_t nKind;
  const void* pObject;
};

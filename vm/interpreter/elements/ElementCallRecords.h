#pragma once
// The records of a call of a language element of a component: the request
// sent along the action-handler chain, the seven-word call record the
// component's handler receives, the record of a syntax choice, and the
// answers of the status handling after the handler returned.
#include <cstdint>

#include "vm/interpreter/events/ActionRequest.h"
#include "vm/types/dictionary/ElementRecords.h"

class CComponentBase;
class CExecContext;
class CXError;

// Statuses of the action-handler operations from 4 on; every status from
// kActionFailed on is a failure.
enum : uint32_t {
  kActionDone = 0,
  kActionFailed = 0x10000,
  kActionUnsupported = 0x10001,
  // A call whose component asked for a new look-up that its road does not
  // make itself: the request holds the element found anew, which its
  // sender sends along the chain.
  kActionLookUpAgain = 0x10002,
};

// Bits of the call flags of an element call.
enum : uint32_t {
  kCallNoRetry = 0x4,                // never offer a retry for a non-fatal error
  kCallOwnErrorObject = 0x80000000,  // the caller passed its own error object
};

// Flag of an element record: its handler runs without the component lock.
constexpr uint32_t kElementWithoutLock = 0x10000;
// Overload entry flags: byte 0 holds the parameter count and bit 7 "that
// many or more"; byte 1 bit 0 marks a method (the first argument is the
// object).
constexpr uint32_t kSyntaxCountMask = 0x7f;
constexpr uint32_t kSyntaxOpenList = 0x80;
constexpr uint32_t kSyntaxMethod = 0x100;
// The syntax index that asks for a choice by the arguments, and the answer
// of a choice that found none.
constexpr uint32_t kSyntaxChoose = 255;
// The argument block holds one pointer per parameter of the chosen syntax;
// it is sized for every count the syntax's count bits can name, so a syntax
// with more parameters than components usually declare (20) cannot write
// past it.
constexpr uint32_t kArgumentBlockSize = kSyntaxCountMask + 1;

inline uint32_t nSyntaxParameterCount(const SOverloadEntry& entry) { return entry.flags & kSyntaxCountMask; }
inline const SOverloadEntry* pElementSyntaxes(const SElementRecord& record) {
  return reinterpret_cast<const SOverloadEntry*>(record.word28);
}
inline const uint32_t* pSyntaxSignature(const SOverloadEntry& entry) {
  return reinterpret_cast<const uint32_t*>(entry.signature);
}

// The request of operations 4 (element call) and 5 (method call).
struct SElementCallRequest {
  SActionRequest header;
  void* pThis;  // the class instance of a method's first argument, else null
  uint32_t nComponent;
  CComponentBase* pInterface;
  uint32_t nElement;
  const SElementRecord* pElement;
  int32_t nSyntax;
  int32_t nArgCount;  // the stack slots of the call
  uint32_t nFlags;
};

// The request of the other operations: eight parameter words.
struct SActionParams {
  SActionRequest header;
  uintptr_t p[8];
};

// The record a component's handler receives (its address); the context
// keeps the one of the running call in m_pCurrentElementCall.
struct CElementCallRecord {
  CExecContext* pContext;
  uint32_t nComponent;
  uint32_t nElement;
  uint32_t nSyntax;
  uint32_t nArgCount;
  uint32_t bLockRequired;
  uint32_t bLockHeld;
};
#if UINTPTR_MAX == 0xffffffffu
static_assert(sizeof(CElementCallRecord) == 28);
static_assert(sizeof(SElementCallRequest) == 96);
#endif

// A component's element handler: (call record, component interface,
// argument block).
using ElementHandlerFn = void (*)(CElementCallRecord* pCall, CComponentBase* pInterface, void** ppArguments);

// The record of a syntax choice at run time.
struct SSyntaxChoice {
  const SElementRecord* pElement;
  uint32_t nComponent;
  uint32_t nSyntaxCount;
  const SOverloadEntry* pSyntaxes;
  uint32_t nArgCount;
  uint32_t nChosen;  // kSyntaxChoose when none fits
};

// Answers of the status handling of an element call.
enum : int {
  kCallStatusFailed = 0,
  kCallStatusGoOn = 1,
  kCallStatusStop = 2,
  kCallStatusRetry = 3,
  kCallStatusLookUpAgain = 4,
};

// Error levels a component leaves after its handler, besides none, non-fatal
// and fatal.
enum : int32_t {
  kLevelWarningFirst = 0x10001,
  kLevelWarningLast = 0x10006,
  kLevelWarningOther = 0x20001,
  kLevelRetryCall = 0x40000001,
  kLevelStopRun = 0x40000003,
  kLevelLookUpAgain = 0x40000010,
};
inline bool bIsWarningLevel(int32_t nLevel) {
  return (nLevel >= kLevelWarningFirst && nLevel <= kLevelWarningLast) || nLevel == kLevelWarningOther;
}

#pragma once
// The bridge of a managed host program: every operation binds an argument
// frame, turns its texts into host texts and calls the host's callback at
// the operation's offset of the callback table given to RunDotNet.
#include <cstdint>

#include "vm/native/bridge/ManagedBridge.h"

class CManagedFrame;

// {frame, a, b}: the frame and two words whose meaning depends on the
// operation (see the table in HostedManagedBridge.cpp).
struct SManagedFrameTriple {
  CManagedFrame* pFrame;
  int32_t a;
  int32_t b;
};

// A method as the host receives it.
struct SManagedCallBlock {
  const char16_t* pszName;
  int32_t nArguments;
  const char16_t* pszSignature;
  uint32_t nCache;
};

struct SManagedHostCallbacks;
using ManagedClassTexts = const char16_t* const*;

// The callbacks, by their byte offset in the table.
using ManagedStaticCallFn = int32_t (*)(ManagedClassTexts, SManagedCallBlock*, SManagedFrameTriple*,
                                        const SManagedHostCallbacks*);
using ManagedStaticMemberFn = int32_t (*)(ManagedClassTexts, const char16_t*, SManagedFrameTriple*,
                                          const SManagedHostCallbacks*);
using ManagedCreateFn = ManagedHandle (*)(ManagedClassTexts, SManagedCallBlock*, SManagedFrameTriple*,
                                          const SManagedHostCallbacks*);
using ManagedCallFn = int32_t (*)(ManagedHandle, SManagedCallBlock*, SManagedFrameTriple*,
                                  const SManagedHostCallbacks*);
using ManagedMemberFn = int32_t (*)(ManagedHandle, const char16_t*, SManagedFrameTriple*,
                                    const SManagedHostCallbacks*);
using ManagedReleaseFn = void (*)(ManagedHandle, SManagedFrameTriple*);
using ManagedAddRefFn = ManagedHandle (*)(ManagedHandle);
using ManagedEqualFn = int32_t (*)(ManagedHandle, ManagedHandle);
using ManagedBinaryFn = ManagedHandle (*)(ManagedHandle, uint32_t, SManagedFrameTriple*,
                                          const SManagedHostCallbacks*);
using ManagedNotFn = ManagedHandle (*)(ManagedHandle, SManagedFrameTriple*, CManagedFrame*,
                                       const SManagedHostCallbacks*);
using ManagedToInt32Fn = int32_t (*)(ManagedHandle, int32_t*, SManagedFrameTriple*, const SManagedHostCallbacks*);

// The host's table: 30 words; the words at 4, 12, 20, 28, 36, 48, 56, 64
// and 72 are not called.
struct SManagedHostCallbacks {
  ManagedStaticCallFn pfnCallStatic;        // 0
  void* pReserved4;
  ManagedStaticMemberFn pfnGetStaticField;  // 8
  void* pReserved12;
  ManagedStaticMemberFn pfnSetStaticField;  // 16
  void* pReserved20;
  ManagedStaticMemberFn pfnGetStaticProperty;  // 24
  void* pReserved28;
  ManagedStaticMemberFn pfnSetStaticProperty;  // 32
  void* pReserved36;
  ManagedCreateFn pfnCreate;  // 40
  ManagedCallFn pfnCall;      // 44
  void* pReserved48;
  ManagedMemberFn pfnGetField;  // 52
  void* pReserved56;
  ManagedMemberFn pfnSetField;  // 60
  void* pReserved64;
  ManagedMemberFn pfnGetProperty;  // 68
  void* pReserved72;
  ManagedMemberFn pfnSetProperty;  // 76
  ManagedMemberFn pfnGetMember;    // 80
  ManagedMemberFn pfnSetMember;    // 84
  ManagedReleaseFn pfnRelease;     // 88
  ManagedAddRefFn pfnAddRef;       // 92
  ManagedEqualFn pfnEqual;         // 96
  ManagedBinaryFn pfnOr;           // 100
  ManagedBinaryFn pfnXor;          // 104
  ManagedBinaryFn pfnAnd;          // 108
  ManagedNotFn pfnNot;             // 112
  ManagedToInt32Fn pfnToInt32;     // 116
};
static_assert(sizeof(void*) != 4 || sizeof(SManagedHostCallbacks) == 120);

// The host table given to RunDotNet (null before).
const SManagedHostCallbacks* pManagedHostCallbacks() noexcept;
void SetManagedHostCallbacks(const SManagedHostCallbacks* pCallbacks) noexcept;

// A new hosted bridge over the table; null when memory runs out.
IManagedBridge* pNewHostedManagedBridge(const SManagedHostCallbacks* pCallbacks) noexcept;

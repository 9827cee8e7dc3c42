#pragma once
// COM objects created from the texts of their class and interface
// identifiers. The object system is reached through a replaceable table of
// calls; this platform has none, so by default initialising succeeds and
// every creation answers "class not registered".
#include <cstdint>

#include "common/encoding/Guid.h"

class CComObjectInstance;
class CXError;

// Results of the object system's calls.
enum : int32_t {
  kComOk = 0,
  kComFalse = 1,
  kComChangedMode = int32_t(0x80010106),
  kComClassNotRegistered = int32_t(0x80040154),
  kComNoInterface = int32_t(0x80004002),
};

// The class context of the creation function that asks for every server.
constexpr uint32_t kComAllServers = 23;

struct SComCalls {
  int32_t (*pfnInitialize)() noexcept;
  int32_t (*pfnCreateInstance)(const KGuid& classId, uint32_t nContext, const KGuid& interfaceId,
                               void** ppInterface) noexcept;
};
// Replaces the calls (null puts the platform's back).
void SetComCalls(const SComCalls* pCalls) noexcept;

// Reads a class or interface identifier: 32 hexadecimal digits once every
// "-" is removed (braces are not accepted); false with 1167 and the text.
bool bReadComIdentifier(const char16_t* pszText, KGuid* pGuid, CXError* pError) noexcept;

// 1168, the creation of an object failed, with the system's answer.
void SetCreationFailed(CXError* pError, int32_t nResult) noexcept;

// A new "COMObjet" that owns the interface of a new object (count 1), or
// null with the error set: 1171 when the object system cannot start, 1167
// for an identifier that is not 32 hexadecimal digits (dashes allowed,
// braces not), 1168 when the creation fails. The object system is started
// once per process.
CComObjectInstance* pCreateComObject(const char16_t* pszClassId, const char16_t* pszInterfaceId, uint32_t nContext,
                                     CXError* pError) noexcept;
// A new "COMObjet" that owns the interface the object's interface gives
// for the identifier (count 1), or null with the error set: 1166 when the
// object holds no interface, 1167 for an identifier that is not 32
// hexadecimal digits, 1168 with the system's answer when the interface
// refuses.
CComObjectInstance* pQueryComInterface(const CComObjectInstance* pObject, const char16_t* pszInterfaceId,
                                       CXError* pError) noexcept;
// Forgets that the object system was started (tests).
void ResetComInitialisation() noexcept;

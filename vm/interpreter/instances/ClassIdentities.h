#pragma once
// The classes the machine knows by their identity code (bits 0-23 the type
// index, bits 24-31 the owner component): the components that provide
// native classes register their descriptions here, and the creation
// instructions find them by the identity the compiled code names.
#include <cstdint>

class CClassDescription;
class CXError;

// Errors of the lookup by identity.
enum : uint32_t {
  kErrClassIdentityUnknown = 3309,  // no class of that identity (the identity in hexadecimal)
};

// Registers the class under its identity (nClassIdentity); a second
// registration of the same identity replaces the first. False for null.
bool bRegisterClassIdentity(CClassDescription* pClass) noexcept;
// Forgets the class when it is the one registered under its identity.
void UnregisterClassIdentity(CClassDescription* pClass) noexcept;
// The class registered under the identity; null with error 3309 in pError
// (when given) when none is.
CClassDescription* pClassByIdentity(uint32_t nIdentity, CXError* pError) noexcept;

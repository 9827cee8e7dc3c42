#pragma once
// Preparing an evaluation-stack slot for a parameter of a declared kind:
// the string forms, the adaptation by declared type code, the final
// conversion to the native type code, the native argument blocks of calls
// of native functions, and a slot's data as a native pointer.
#include <cstdint>

class CExecContext;
class CValueType;
class CXError;
struct CStackEntry;

// Answers of the preparation steps.
enum : int {
  kPrepareGoOn = 0,   // adaptation: continue with the conversion
  kPrepareReady = 1,  // the slot is ready
  kPrepareFailed = 2, // error set; the slot is left as far as it was changed
};

// Conversion failure kinds of the string forms and class parameters.
enum : uint32_t {
  kFailureWideToAnsiForm = 55,
  kFailureAnsiToWideForm = 56,
  kFailureNotText = 57,
  kFailureOtherClass = 127,
};

// Errors of the virtual machine's table.
enum : uint32_t {
  kErrObjectIdentityNotFound = 1177,  // with the parameter 1024
  kObjectIdentityDetail = 1024,
};

// Slot codes of texts: wide (16), 8-bit (19) and bytes (28).
inline bool bIsStringSlotCode(uint16_t nCode) { return nCode == 16 || nCode == 19 || nCode == 28; }

// What a string form records of a slot.
struct SStringForm {
  uint16_t nForm = 0;
  uint32_t nExtra = 0;
};

// The slot code of a native argument block (owned by the slot).
constexpr uint16_t kSlotNativeBlock = 125;

// nKindWord: the declared type code in its low 16 bits, a sub-kind in the
// upper 16 (for 125 the type the block's values are converted to, 0 for
// 32-bit integers; for 124 the member number). The slot is changed in
// place; the declared value type's description serves class parameters
// (111), which must have an equal type.
int nPrepareParameter(CExecContext* pContext, CStackEntry* pSlot, const CValueType& declared, uint32_t nKindWord,
                      uint32_t nFlags, uint32_t nExtra, SStringForm* pForm, CXError* pError) noexcept;
// The same for a declared type code without a description.
int nPrepareParameter(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclaredType, uint32_t nKindWord,
                      uint32_t nFlags, uint32_t nExtra, SStringForm* pForm, CXError* pError) noexcept;

// The string forms 76-80, 86 and 99: keeps or converts the slot's text and
// records the form; 76 gives the slot a private copy of its text that the
// context keeps among its temporaries.
int nToStringForm(CExecContext* pContext, CStackEntry* pSlot, uint16_t nKind, uint32_t nExtra, SStringForm* pForm,
                  CXError* pError) noexcept;

// The slot's data for a native call of that kind (18 is taken as 19, 110 as
// 16); null (error set) when the slot cannot be put in that form. An object
// slot gives its own data when it fits (103: its identity, 34 or 62), else
// converts itself first.
constexpr uint16_t kNativeIdentity = 103;
void* pSlotDataForNative(CExecContext* pContext, CStackEntry* pSlot, uint16_t nKind, CXError* pError) noexcept;

// A block of count + 1 entries of 10 bytes {value (4 bytes), type code (16
// bits), 4 zero bytes}, closed by an entry of type 0. Strings (16, 19, 28)
// go by text pointer with one reference; other values are converted to the
// element type. Null when a value does not convert (error set).
constexpr uint32_t kNativeArgumentSize = 10;
uint8_t* pBuildNativeArguments(CExecContext* pContext, const CStackEntry* pArguments, uint32_t nCount,
                               uint16_t nElementType, CXError* pError) noexcept;
// Drops the strings' references, frees the values converted into objects
// (numerics) and frees the block (null is ignored).
void FreeNativeArguments(uint8_t* pBlock) noexcept;

#pragma once
// Assignment into storage forms of a fixed size: fixed wide and 8-bit texts,
// length-prefixed and space-padded 8-bit texts, fixed buffers, one- and
// two-byte characters and packed numerics. The value is converted to the
// storage's string, buffer or numeric type and then fitted into the
// declared size. A text or buffer longer than the room is cut, reported as
// warning 1172 (when the context reports warnings) and answered 2.
//
// The n-prefixed stores answer a conversion code: 0 stored, 2 stored with
// truncation, 100 or more failed (the conversion's error is then set). The
// b-prefixed stores answer whether the value was stored.
#include <cstdint>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"

class CExecContext;
struct CStackEntry;
class CValueType;
class CXError;

enum : int {
  kStoreDone = 0,
  kStoreTruncated = 2,
};

// What every store takes: the source value (its data as stack entries hold
// it, and its code), the conversion flags, the context and the error object.
struct SStoreSource {
  const void* pData;
  uint16_t nCode;
  uint32_t nFlags = 0;
  CExecContext* pContext = nullptr;
  CXError* pError = nullptr;
};

// Zero-terminated texts of at most n characters (the storage holds n + 1).
int nStoreAnsiZ(const SStoreSource& source, void* pDestination, uint32_t nCapacity) noexcept;
int nStoreWideZ(const SStoreSource& source, void* pDestination, uint32_t nCapacity) noexcept;
// Codes 19, 16 and 28: in place when the type declares a length, else into
// a new reference-counted string or buffer held in the storage.
int nStoreAnsiString(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept;
int nStoreWideString(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept;
int nStoreBuffer(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept;
// Code 21: a length byte, then that many characters.
int nStoreLengthPrefixed(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept;
// Code 22: the characters, then spaces up to the declared length.
int nStorePaddedAnsi(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept;
// Codes 17, 81 and 13.
bool bStoreChar(const SStoreSource& source, void* pDestination) noexcept;
bool bStoreWideChar(const SStoreSource& source, void* pDestination) noexcept;
bool bStoreNumeric(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept;

// Whether the type's code has a fixed-size store (13, 16, 17, 19, 21, 22,
// 23, 28, 81).
bool bHasFixedStore(const CValueType& type) noexcept;
// The store chosen by the destination's code, answered as a conversion code
// (the b-stores give 0 or 104). Codes without a store answer 105.
int nStoreFixedForm(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept;

// A packed numeric of the type as text ("-12.50").
bool FormatPackedNumeric(const void* pStorage, const CValueType& type, std::u16string* pOut) noexcept;

// A 1-based position of the language made 0-based: -1 gives 0 (the first),
// 0 and other negative values give error 1129 and -1.
int32_t nToZeroBasedIndex(int32_t nIndex, CXError* pError) noexcept;

// A list of wide strings addressed by a 1-based index; reading or writing
// past the end extends it with empty strings.
using CStringList = std::vector<CRefString>;
bool bSetIndexedString(const SStoreSource& value, CStringList& list, int32_t nIndex) noexcept;
bool bGetIndexedString(CStackEntry* pOut, CStringList& list, int32_t nIndex, CXError* pError) noexcept;

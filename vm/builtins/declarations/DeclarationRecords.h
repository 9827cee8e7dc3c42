#pragma once
// Records of typed declarations in compiled code: a value type with a
// default value and extension attributes, and the bounds of fixed arrays.
//   declaration: version 3, then block { value type, word 1, tagged default
//                value, word 2, attribute list (versions 2 and above) };
//   array bounds: 8-bit count, that many 32-bit dimension sizes, the value
//                type.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/values/CTypedValue.h"
#include "vm/builtins/declarations/DeclarationAttributes.h"
#include "vm/types/valuetypes/ValueType.h"

class CBinaryStream;
class CXError;

// A negative dimension size in array bounds.
constexpr uint32_t kErrNegativeDimension = 2329;
// Option of bReadArrayBounds: negative dimension sizes are accepted.
constexpr uint32_t kBoundsAcceptNegative = 0x8;

struct CDeclarationRecord {
  CDeclarationRecord() noexcept { defaultValue.SetString(u""); }
  CDeclarationRecord(const CDeclarationRecord&) = delete;
  CDeclarationRecord& operator=(const CDeclarationRecord&) = delete;
  ~CDeclarationRecord() { type.Release(); }

  // Same words and value types.
  bool bEqual(const CDeclarationRecord& other) const noexcept;

  CValueType type;
  std::unique_ptr<CDeclAttributeList> pAttributes;
  int32_t nWord1 = 16;
  CTypedValue defaultValue;
  int32_t nWord2 = 0;
};

bool WriteDeclarationRecord(const CDeclarationRecord& record, CBinaryStream& stream) noexcept;
// The cursor ends after the record's block.
bool bReadDeclarationRecord(CDeclarationRecord& record, CBinaryStream& stream, uint32_t nCodePage) noexcept;

struct CArrayBounds {
  CArrayBounds() noexcept = default;
  CArrayBounds(const CArrayBounds&) = delete;
  CArrayBounds& operator=(const CArrayBounds&) = delete;
  ~CArrayBounds() { type.Release(); }

  CValueType type;
  uint32_t nElementSize = 0;
  std::vector<int32_t> dimensions;
};

bool WriteArrayBounds(const CArrayBounds& bounds, CBinaryStream& stream) noexcept;
bool bReadArrayBounds(CArrayBounds& bounds, CBinaryStream& stream, uint32_t nFlags, CXError* pError) noexcept;

#pragma once
// Records of typed declarations in compiled code: a value type with a
// default value and extension attributes, and the bounds of fixed arrays
// (ArrayBounds.h, shared with array descriptions).
//   declaration: version 3, then block { value type, word 1, tagged default
//                value, word 2, attribute list (versions 2 and above) };
#include <cstdint>
#include <memory>

#include "common/values/CTypedValue.h"
#include "vm/builtins/declarations/DeclarationAttributes.h"
#include "vm/types/valuetypes/ArrayBounds.h"
#include "vm/types/valuetypes/ValueType.h"

class CBinaryStream;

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

#pragma once
// The reader of the structure descriptions that code carries inline: the
// bytes are copied into a stream of the reader's own and read as a
// structure description (its name, then each member's name and value
// type) with the types of the library the code belongs to.
#include <cstdint>

#include "common/binarystream/BinaryStream.h"

class CMemberScope;
class CXError;
class IValueTypeContext;

class CCompiledDescriptionReader {
 public:
  // Bound to the type context that stands for the code's library and its
  // project (null: the machine's default types).
  explicit CCompiledDescriptionReader(IValueTypeContext* pLibraryTypes) noexcept;
  ~CCompiledDescriptionReader();
  CCompiledDescriptionReader(const CCompiledDescriptionReader&) = delete;
  CCompiledDescriptionReader& operator=(const CCompiledDescriptionReader&) = delete;

  // Reads the nLength bytes as written by code of that version and of that
  // character mode (1 and 2: 8-bit texts). False with the error set (1063
  // memory exhausted, else the type reader's error or 1001) and no
  // description kept.
  bool bRead(const uint8_t* pBytes, uint32_t nLength, uint32_t nCodeVersion, uint32_t nCharacterMode,
             CXError* pError) noexcept;
  // The description read; the reader keeps its own reference.
  CMemberScope* pDescription() const noexcept { return m_pDescription; }

 private:
  IValueTypeContext* m_pTypes;
  CBinaryStream m_stream;
  CMemberScope* m_pDescription = nullptr;
};

// A new reader for the library's types (see the constructor); null when
// memory is exhausted.
CCompiledDescriptionReader* NewCompiledDescription(IValueTypeContext* pLibraryTypes) noexcept;

#pragma once
// The reader of the text-triple lists of a project description: a 32-bit
// count, then per entry a sized block with three texts and, from format
// version 357 on, a 32-bit word.
#include <cstdint>

class CBinaryStream;
class CXError;

class ITextTripleTarget {
 public:
  virtual void Add(uintptr_t nContext, const char16_t* pszFirst, const char16_t* pszSecond, const char16_t* pszThird,
                   uint32_t nWord, CXError* pError) noexcept = 0;

 protected:
  ~ITextTripleTarget() = default;
};

// The first format version whose entries carry the word.
constexpr uint32_t kTripleWordVersion = 357;

// Reads the list into the target; false when the stream ends inside it or
// a block's size does not fit the data (entries before it are kept).
bool ReadTextTripleList(ITextTripleTarget& target, CBinaryStream& stream, uint32_t nVersion,
                         uintptr_t nContext) noexcept;

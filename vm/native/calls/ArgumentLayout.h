#pragma once
// The argument words of one native call, laid out from the language call's
// arguments on the evaluation stack and the types the description declares.
// Every argument is checked and converted before the first word is written
// for the native function: a call whose declared count or kinds do not
// match is refused whole. Texts reach native code as terminated copies, at
// least as long as their declared size, that the layout owns until the call
// has returned; while it lives they are blocks the machine knows (checked
// memory copies may reach them).
#include <cstdint>
#include <memory>
#include <vector>

class CApiDescription;
class CExecContext;
class CXError;
struct CStackEntry;

// Room of the argument area: 640 bytes, the first word for the result's
// high half, the rest for arguments.
constexpr uint32_t kArgumentAreaWords = 160;
constexpr uint32_t kMaxArgumentWords = kArgumentAreaWords - 1;

// Type codes of native arguments and results.
enum : uint16_t {
  kNativeNone = 0,
  kNativeBoolean = 1,
  kNativeUInt32 = 4,
  kNativeInt32 = 8,
  kNativeInt64 = 9,
  kNativeReal32 = 11,
  kNativeReal64 = 12,
  kNativeWideInt32 = 14,
  kNativeString = 16,
  kNativeChar = 17,
  kNativeAnsiString = 19,
  kNativeBuffer = 28,
  kNativeStructure = 36,
  kNativeWideText = 75,
  kNativeWord80 = 80,
  kNativeWideChar = 81,
  kNativeStructureValue = 292,
  kNativeStructureInstance = 0x1024,
};

// The arguments of one call: the window of the language call's arguments
// (the first argument lowest) and the position of the first native one.
struct SNativeArguments {
  CStackEntry* pFirst = nullptr;  // the language call's argument 1
  int32_t nCount = 0;             // the language call's arguments
  int32_t nFirstPosition = 1;     // 1-based position of the first native argument
};

class CArgumentLayout {
 public:
  CArgumentLayout() noexcept = default;
  ~CArgumentLayout() { ReleaseCopies(); }
  CArgumentLayout(const CArgumentLayout&) = delete;
  CArgumentLayout& operator=(const CArgumentLayout&) = delete;

  // Lays out the object pointer (when given), the hidden result pointer
  // (when given) and the arguments. False with the error set (2804 for an
  // argument that cannot be passed, or a count that differs from the
  // declared one; a conversion failure at 102) and no word kept.
  bool bLayOut(const CApiDescription* pDescription, const SNativeArguments& arguments, void* pObject,
               void* pHiddenResult, CExecContext* pContext, CXError* pError) noexcept;

  const uint32_t* pWords() const noexcept { return m_words; }
  uint32_t nWords() const noexcept { return m_nWords; }

 private:
  bool bPush(uint32_t nWord) noexcept;
  bool bPushArgument(CStackEntry& slot, uint16_t nDeclared, uint32_t nDeclaredSize, int32_t nPosition,
                     CExecContext* pContext, CXError* pError) noexcept;
  bool bPushNull(uint16_t nDeclared, int32_t nPosition, uint16_t nValueCode, CXError* pError) noexcept;
  bool bPushValue(const CStackEntry& slot, uint16_t nType, uint32_t nDeclaredSize, int32_t nPosition,
                  CXError* pError) noexcept;
  // A terminated copy of nBytes of text, zero-filled up to nRoom bytes and
  // two terminating zero bytes; its address as the next word.
  bool bPushCopy(const void* pText, uint32_t nBytes, uint32_t nRoom) noexcept;
  void ReleaseCopies() noexcept;

  uint32_t m_words[kMaxArgumentWords] = {};
  uint32_t m_nWords = 0;
  std::vector<std::unique_ptr<uint8_t[]>> m_copies;
};

// The type a native argument is passed as when it is not declared, from the
// value's code; 0 when such a value cannot be passed.
uint16_t nUndeclaredArgumentType(uint16_t nValueCode) noexcept;
// The declared type code of parameter i (0 when untyped or beyond the list),
// with 14, 75 and 80 taken as 8, 16 and 81.
uint16_t nDeclaredArgumentType(const CApiDescription* pDescription, int32_t i) noexcept;

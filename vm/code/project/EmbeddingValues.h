#pragma once
// Value records of the embedding API: a typed value of the language turned
// into the 58-byte record the host reads, with the texts and buffers the
// record points to kept alive until the next result, arrays turned into a
// series of records, and the copy into the host's result structure.
#include <cstdint>
#include <string>
#include <vector>

class CRefString;
class CTypedValue;

inline constexpr uint32_t kHostValueSize = 58;

// Record types.
enum : uint16_t {
  kHostNone = 0,
  kHostBoolean = 1,
  kHostInteger = 2,
  kHostInteger64 = 3,
  kHostReal = 4,
  kHostAnsiText = 5,
  kHostBuffer = 6,
  kHostWideText = 8,
};

class CHostValue {
 public:
  CHostValue() { ClearRecord(); }
  CHostValue(const CHostValue&) = delete;
  CHostValue& operator=(const CHostValue&) = delete;

  // False (type 0) for a value that has no record form.
  bool bSetFromValue(const CTypedValue& value);
  // Values 139 and 395 are arrays of typed values: one record each.
  bool bSetFromValueOrArray(const CTypedValue& value);
  void ClearRecord();
  void ClearAll();
  void SetAnsiText(const std::string& text, uint32_t flags);
  void SetWideText(const std::u16string& text, uint32_t flags);
  // A wide text from a reference-counted string (a copy is kept).
  void SetStringValue(const CRefString& string, uint32_t flags);
  // The wide form of the record's 8-bit text, made once.
  const char16_t* pWideText();

  const uint8_t* pBytes() const noexcept { return m_bytes; }
  uint16_t nType() const noexcept { return static_cast<uint16_t>(m_bytes[0] | m_bytes[1] << 8); }
  std::vector<CHostValue*>& Further() noexcept { return m_further; }
  ~CHostValue() { ClearAll(); }

  // Copies the records into the host's result structure (its version at 0,
  // the record array pointer at 6, the count at 22, the capacity at 26 from
  // version 16 on); ClearResult empties it.
  void CopyToResult(uint8_t* result) const;
  static void ClearResult(uint8_t* result);

 private:
  void SetType(uint16_t type);
  void SetU32(uint32_t offset, uint32_t value);
  void SetU64(uint32_t offset, uint64_t value);
  void SetPointer(uint32_t offset, const void* pointer);

  uint8_t m_bytes[kHostValueSize];
  std::string m_ansi;
  std::u16string m_wide;
  std::vector<uint8_t> m_buffer;
  std::vector<CHostValue*> m_further;
};

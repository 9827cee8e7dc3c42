#pragma once
// The JSON writer: JSON text in a growing 8-bit buffer, appended piece by
// piece under the caller's control. The output is plain ASCII: characters
// outside printable ASCII are escaped.
#include <atomic>
#include <string_view>

#include "xml/json/JsonInterfaces.h"
#include "xml/json/JsonNodes.h"

// The text being written, the error object given at creation (not owned) and
// the first-item flag (set while the next item is the first of its
// container, so that no separator goes before it).
class JsonTextOutput {
 public:
  explicit JsonTextOutput(CXError* error) noexcept : m_pError(error) {}

  bool bWriteValue(const CTypedValue& value) noexcept;
  void WriteString(const char16_t* text, size_t length) noexcept;
  void WriteName(const char16_t* name, size_t length) noexcept;
  bool bWriteDigits(uint64_t magnitude, bool negative) noexcept;
  bool bWriteInteger(int64_t value) noexcept;
  int32_t nBegin(char opening) noexcept;
  void End(char closing, int32_t saved) noexcept;
  void WriteSeparator() noexcept;
  // The text so far into *out, sharing its block (writing on copies it);
  // false (*out unchanged) once a piece was lost for want of room.
  bool bCopyTo(CRefString* out) const noexcept;
  CXError* pError() const noexcept { return m_pError; }

 private:
  // Room for n more bytes after the text (null when it cannot grow); the
  // bytes written there count once Commit gives their end.
  char* pRoom(size_t n) noexcept {
    return n <= m_nCapacity - m_nLength ? m_text.pText() + m_nLength : pGrow(n);
  }
  char* pGrow(size_t n) noexcept;
  // Room enough for any integer or real text.
  static constexpr size_t kMaxNumberText = 32;
  void Commit(const char* end) noexcept { m_nLength = static_cast<uint32_t>(end - m_text.pText()); }
  bool bAppend(std::string_view piece) noexcept;
  // The text quoted and escaped, after ", " when separated and before ":"
  // when named: all of it or nothing (false when the text cannot grow).
  bool bWriteQuoted(bool separated, const char16_t* text, size_t length, bool named) noexcept;
  bool bWriteNumber(const CTypedValue& value) noexcept;
  bool bWriteReal(const CTypedValue& value) noexcept;
  bool bWriteDateTime(const CTypedValue& value, uint8_t code) noexcept;
  bool bRefuse(const CTypedValue& value) noexcept;

  // The block grows by doubling. Its stored length is brought up to date
  // when the text is handed out; the room left is then none, so that the
  // next write copies the shared block.
  mutable CRefString m_text;
  uint32_t m_nLength = 0;
  mutable uint32_t m_nCapacity = 0;
  CXError* m_pError;
  bool m_bFirst = false;
  // Set once the text could not grow: it is short and never handed out.
  bool m_bShort = false;
};

// Class 564: a counted writer whose callers hold its IJsonWriter interface.
class CJsonWriter final : public CJsonCounted, public IJsonWriter {
 public:
  static CJsonWriter* pCreate(CXError* error) noexcept;
  void DestroyThis() noexcept override { delete this; }

  int32_t nVersion() noexcept override { return 2; }
  int32_t AddRef() noexcept override { return nAddRef(); }
  int32_t Release() noexcept override { return nRelease(); }
  int32_t bWriteValue(const CTypedValue* value) noexcept override;
  int32_t nBeginObject() noexcept override { return m_output.nBegin('{'); }
  void WriteName(const char16_t* name) noexcept override;
  void WriteNameString(const CRefString* name) noexcept override;
  void EndObject(int32_t saved) noexcept override { m_output.End('}', saved); }
  int32_t nBeginArray() noexcept override { return m_output.nBegin('['); }
  void WriteSeparator() noexcept override { m_output.WriteSeparator(); }
  void EndArray(int32_t saved) noexcept override { m_output.End(']', saved); }
  // Null (*out unchanged) once the text could not grow.
  CRefString* pGetText(CRefString* out) noexcept override;
  CXError* pGetError() noexcept override { return m_output.pError(); }
  int32_t bWriteString(const char16_t* text) noexcept override;
  int32_t bWriteUInt64(uint64_t value) noexcept override { return m_output.bWriteDigits(value, false); }
  int32_t bWriteInt64(int64_t value) noexcept override { return m_output.bWriteInteger(value); }
  int32_t bWriteUInt32(uint32_t value) noexcept override { return m_output.bWriteDigits(value, false); }
  int32_t bWriteInt32(int32_t value) noexcept override { return m_output.bWriteInteger(value); }

 private:
  explicit CJsonWriter(CXError* error) noexcept : m_output(error) {}
  ~CJsonWriter() = default;
  JsonTextOutput m_output;
};

// Operation 11 of a JSON value: the tree as text into *out; false (and *out
// unchanged) when a value cannot be written.
int32_t bJsonValueToText(IJsonValue* value, CRefString* out, CXError* error) noexcept;

#pragma once
// The records the dialogue with the debugger writes into and reads from
// message bodies. Sized blocks begin with a 32-bit size that counts itself;
// a reader skips to the block's end after the fields it knows. Every reader
// answers false when a field or a block reaches past what was received.
#include <cstdint>
#include <string>
#include <vector>

class CBinaryStream;

namespace debuglink {

struct SDebugCodeLocation {
  uint32_t version = 0;
  int64_t element = -1;     // 64-bit element identifier
  int32_t first = -1;       // with the identifier it names the code element
  int32_t second = -1;
  int16_t statement = -1;
  std::u16string name;
  bool operator==(const SDebugCodeLocation&) const = default;
};

// Whether two locations name the same statement of the same code: the
// codes of one element share its identifier.
inline bool bSameStatement(const SDebugCodeLocation& a, const SDebugCodeLocation& b) noexcept {
  return a.element == b.element && a.first == b.first && a.statement == b.statement;
}

// Flags of an evaluation result.
enum : uint32_t { kEvaluated = 1, kExpandable = 2, kRawCut = 4 };
// Options: bit 0 asks for the raw content.
enum : uint32_t { kOptionRawContent = 1 };

struct SEvaluationResult {
  uint32_t word = 0;
  uint32_t options = 0;
  uint32_t flags = 0;
  std::u16string text;
  std::vector<uint8_t> raw;
  uint32_t typeWord = 0;
  uint32_t typeCode = 0;
  std::vector<uint8_t> typeBytes;
  uint32_t maxRaw = 0;
  bool operator==(const SEvaluationResult&) const = default;
};

struct SExpressionRequest {
  uint32_t version = 1;
  int32_t index = -1;
  std::u16string expression;
  uint32_t word = 0;
  SEvaluationResult result;
  bool operator==(const SExpressionRequest&) const = default;
};

struct SValueFileRequest {
  uint32_t word = 0;
  std::u16string expression;
  uint32_t kind = 0;
  std::u16string fileName;
  uint32_t word2 = 0;
  uint32_t word3 = 0;
  int64_t value = 0;  // a handle for kind 2
};

struct SErrorReply {
  uint32_t version = 0;
  uint32_t words[3] = {0, 0, 0};  // kind, flag, action
  std::u16string text;
  std::vector<uint8_t> error;  // a serialised error object
  SDebugCodeLocation location;
  std::vector<SDebugCodeLocation> stack;  // from version 2 on
};

// Text fields: string records.
bool WriteText(CBinaryStream& stream, const std::u16string& text) noexcept;
bool bReadText(CBinaryStream& stream, std::u16string* text) noexcept;
// 32-bit count and the bytes; the count is checked against what remains.
bool WriteBytesField(CBinaryStream& stream, const std::vector<uint8_t>& bytes) noexcept;
bool bReadBytesField(CBinaryStream& stream, std::vector<uint8_t>* bytes) noexcept;
// Whether every fixed-size read so far found its bytes.
bool bReadsComplete(const CBinaryStream& stream) noexcept;

bool WriteCodeLocation(CBinaryStream& stream, const SDebugCodeLocation& location) noexcept;
bool ReadCodeLocation(CBinaryStream& stream, SDebugCodeLocation* location) noexcept;
bool WriteLocationList(CBinaryStream& stream, const std::vector<SDebugCodeLocation>& list) noexcept;
bool ReadLocationList(CBinaryStream& stream, std::vector<SDebugCodeLocation>* list) noexcept;
bool WriteEvaluationResult(CBinaryStream& stream, const SEvaluationResult& result) noexcept;
bool ReadEvaluationResult(CBinaryStream& stream, SEvaluationResult* result) noexcept;
bool WriteExpressionRequest(CBinaryStream& stream, const SExpressionRequest& request) noexcept;
bool ReadExpressionRequest(CBinaryStream& stream, SExpressionRequest* request) noexcept;
bool ReadValueFileRequest(CBinaryStream& stream, SValueFileRequest* request) noexcept;
bool ReadErrorReply(CBinaryStream& stream, SErrorReply* reply) noexcept;

}  // namespace debuglink

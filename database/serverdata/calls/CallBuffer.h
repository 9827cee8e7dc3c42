#pragma once
// CCallBuffer: the parameter block of calls to a server: a counted list of
// parameters, each a u32 length L and L bytes whose first byte is the
// parameter's lead byte, with a fixed encoding of typed values. The message
// buffer of the client/server protocol derives from it and reuses its
// framing, its answer index and its value encoding.
#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"

class CTypedValue;

class CCallBuffer {
 public:
  // One parameter of a loaded answer.
  struct SParameterEntry {
    uint32_t leadByte;
    uint32_t offset;  // of the lead byte from the start of the block
    uint32_t length;  // bytes after the length word, lead byte included
    const uint8_t* content;  // the byte after the lead byte
  };

  explicit CCallBuffer(uint32_t initialSize = 100000);
  virtual ~CCallBuffer();
  CCallBuffer(const CCallBuffer&) = delete;
  CCallBuffer& operator=(const CCallBuffer&) = delete;

  // Finishes the block being written (stores its count); 1.
  virtual int32_t StartAnswer();
  // Copies the bytes into the stream and indexes their parameters; 1, or 0
  // when the block is damaged (a count or a length the bytes do not hold).
  virtual int32_t LoadAnswer(const uint8_t* bytes, uint32_t n);
  // Reads the header words of a loaded answer; 1.
  virtual int32_t ReadHeader();

  CBinaryStream& Stream() noexcept { return *m_stream; }
  const CBinaryStream& Stream() const noexcept { return *m_stream; }

  // Writing: opens a parameter (its length placeholder at the cursor),
  // ends it (back-patches the length, counts it) or cancels it.
  void BeginParameter();
  int32_t EndParameter();
  int32_t CancelParameter();
  uint32_t nParameterCount() const noexcept { return m_count; }
  uint32_t nParsedCount() const noexcept { return uint32_t(m_index.size()); }
  const SParameterEntry& Entry(uint32_t n) const noexcept { return m_index[n]; }
  // Reads one parameter's length and lead byte at the cursor, records it
  // and moves past it; false when its length passes the bytes there.
  bool ReadParameterEntry();
  // The cursor on the lead byte of parameter n (onLeadByte) or on its
  // first content byte; null for a parameter the answer does not hold.
  CBinaryStream* pSeekParameter(uint32_t n, bool onLeadByte);

  // Typed values, by their type word (options bit 0: the flag word of 16
  // and 19 strings; bit 1: type 81 travels unchanged). False when the
  // value cannot travel or the stream refuses the bytes.
  static bool WriteValue(CBinaryStream& stream, const CTypedValue& value, uint32_t options);
  // False when the bytes do not hold a value (the value is then empty).
  static bool ReadValue(CBinaryStream& stream, CTypedValue* value, uint32_t options);
  // The value array: byte 15, u32 count, per element byte 15 and a value
  // (an absent array: byte 0 per element).
  static bool WriteValueArray(CBinaryStream& stream, uint32_t count, const CTypedValue* values, uint32_t options);
  // The elements read (an element that is not a value stays null).
  static bool ReadValueArray(CBinaryStream& stream, std::vector<CTypedValue>* values, uint32_t options);

 protected:
  void ClearIndex() noexcept { m_index.clear(); }
  // Indexes count parameters from the cursor; false when they do not fit.
  bool IndexParameters(uint32_t count);

  CBinaryStream* m_stream;
  std::vector<SParameterEntry> m_index;
  uint32_t m_count = 0;
  uint32_t m_parameterStart = 0;
  bool m_parameterOpen = false;
  uint32_t m_countPosition = 8;
  uint32_t m_answerWords[2] = {};
};

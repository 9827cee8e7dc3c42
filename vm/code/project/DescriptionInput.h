#pragma once
// The reading primitives of the project description format over a
// byte-buffer stream: numbers, texts (a string record, the 0 byte, or 8-bit
// text in a code page), sized blocks, counts checked against the bytes
// left, multilingual texts and blobs. Every read that passes the end of the
// data, or of the block it lies in, makes the input fail; the readers stop
// at the first failure.
#include <cstdint>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/project/DescriptionSettings.h"

class CDescriptionInput {
 public:
  explicit CDescriptionInput(CBinaryStream& stream) noexcept : m_stream(stream) {}

  bool bOk() const noexcept { return m_ok && !m_stream.bReadPastEnd(); }
  void Fail() noexcept { m_ok = false; }

  uint16_t U16() noexcept { return m_stream.ReadInt16(); }
  uint32_t U32() noexcept { return m_stream.ReadInt32(); }
  uint64_t U64() noexcept { return m_stream.ReadInt64(); }
  // Reads n 32-bit words and drops them.
  void Skip32(uint32_t n) noexcept {
    for (uint32_t i = 0; i < n && bOk(); ++i) U32();
  }

  // A text; its 8-bit form is read in the code page.
  std::u16string Text(uint32_t codePage = kCodePage1252) noexcept;
  void SkipText() noexcept { Text(); }
  // A count of items each at least minimum bytes long; a count that the
  // data cannot hold fails.
  uint32_t Count(uint32_t minimum) noexcept;
  // count × text.
  std::vector<std::u16string> Texts() noexcept;
  SMultiLangText MultiLang() noexcept;
  std::vector<uint8_t> Blob() noexcept;

  // A sized block: its end (the data after it), 0 on failure.
  uint32_t OpenBlock() noexcept;
  // Moves to the end of the block after its known fields; fields that ran
  // past it fail.
  void CloseBlock(uint32_t end) noexcept;

  CBinaryStream& Stream() noexcept { return m_stream; }

  static constexpr uint32_t kCodePage1252 = 1252;

 private:
  CBinaryStream& m_stream;
  bool m_ok = true;
};

// The code page of a nation's 8-bit texts.
uint32_t nNationCodePage(uint32_t nation) noexcept;

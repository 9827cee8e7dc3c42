#pragma once
// The pieces every field description reader shares: texts, versions checked
// against their accepted range, and the end of a sized record, all checked
// against the bytes present; a failure becomes the library's pending load
// error (only when none is pending).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"

// A text of the description: a string record, or 8-bit code page 1252 text
// of older writers. False (text left empty) when none stands at the cursor.
bool bReadDescText(CBinaryStream& stream, std::u16string& text) noexcept;
bool bWriteDescText(CBinaryStream& stream, const std::u16string& text) noexcept;

// Reads a word and answers it whatever it is; outside minimum..maximum, or
// missing, error 10014 (below) or 10084 (above) becomes pending.
int32_t nReadCheckedInt(CBinaryStream& stream, int32_t minimum, int32_t maximum) noexcept;
// Reads a version word with nReadCheckedInt; false when it was outside
// first..last or missing.
bool bReadVersion(CBinaryStream& stream, int32_t first, int32_t last, int32_t* version) noexcept;
// The same, and a version outside the range also ends the reading: the
// cursor goes to the end of the data.
bool bReadVersionOrSkip(CBinaryStream& stream, int32_t first, int32_t last, int32_t* version) noexcept;

// Puts the cursor at the end of a record of `length` bytes that started at
// `start` (length 0: nothing). A reader that went past that end, or a
// record that ends beyond the bytes present, raises error 10011 (bytes
// read, length); the cursor then stops at the data's end.
void EndRecord(CBinaryStream& stream, uint32_t start, uint32_t length) noexcept;
// The bytes from the cursor to a block's end, kept as they stand (a record
// this library passes on unread); none when that end lies before the
// cursor or past the bytes present.
std::vector<uint8_t> BytesToBlockEnd(CBinaryStream& stream, uint64_t end) noexcept;
// Writes, into the length word at `start`, the bytes from there to the
// cursor, and puts the cursor back at the end; false when a write failed.
bool bEndSizedRecord(CBinaryStream& stream, uint32_t start) noexcept;

// Words of a description in turn; false when any failed (every one is
// still tried). A word read back as a signed number.
bool bWriteInts(CBinaryStream& stream, std::initializer_list<int32_t> values) noexcept;
int32_t ReadInt(CBinaryStream& stream) noexcept;
// Reads the word at the cursor when it is `word` (a marker that older
// records lack); otherwise the cursor stays where it was.
bool bTakeWord(CBinaryStream& stream, uint32_t word) noexcept;
// The same for a word that lies in first..last (a version that older
// records lack), given in `word`.
bool bTakeWordIn(CBinaryStream& stream, int32_t first, int32_t last, int32_t* word) noexcept;

// Reads a length-prefixed block with `read` and ends it at its length.
template <class Read>
void ReadSized(CBinaryStream& stream, Read read) noexcept {
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  read();
  if (length) EndRecord(stream, start, length);
}

// Writes a length-prefixed block with `write`.
template <class Write>
bool bWriteSized(CBinaryStream& stream, Write write) noexcept {
  const uint32_t start = stream.nPosition();
  return stream.WriteInt32(0) && write() && bEndSizedRecord(stream, start);
}

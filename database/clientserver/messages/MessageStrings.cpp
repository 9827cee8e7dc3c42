/*
 * Converts strings and typed values between memory and their message forms. The connection decides
 * the encoding of versioned texts and the flags of call values, while the ANSI forms ignore it.
 * The readers of zero-terminated text go through one helper that finds the end before anything is
 * converted, and they report a missing terminator by their result instead of throwing.
 */
#include "database/clientserver/messages/MessageStrings.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/clientserver/messages/WireText.h"
#include "database/clientserver/peer/ServerPeer.h"
#include "database/serverdata/calls/CallBuffer.h"

namespace {

constexpr uint8_t kWideStringValue = 3;
constexpr uint8_t kAnsiStringValue = 1;
constexpr uint32_t kStringFlagUtf8 = 2, kStringFlagExtraWord = 1;

// The bytes up to the next 0 at the cursor; false when none is there.
bool bTerminatedBytes(CBinaryStream& stream, std::string_view* bytes) {
  // The search below works directly on the stream's memory, so the bytes must be decoded first.
  if (stream.bIsEncoded() && !stream.bDecode()) return false;
  if (stream.nRemaining() == 0) return false;
  const uint8_t* at = stream.pData() + stream.nPosition();
  // The search stops at the end of the stream, so a text without its 0 byte is refused rather than
  // read past the data.
  const void* end = std::memchr(at, 0, stream.nRemaining());
  if (!end) return false;
  *bytes = std::string_view(reinterpret_cast<const char*>(at), size_t(static_cast<const uint8_t*>(end) - at));
  // Moves past the text and its terminator: a 2-byte text at position 10 leaves the cursor at 13.
  // The returned view still points into the stream's memory, so callers convert it before touching
  // the stream again.
  stream.bSetPosition(stream.nPosition() + uint32_t(bytes->size()) + 1);
  return true;
}

void WriteTerminated(CBinaryStream& stream, const std::string& bytes) {
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.WriteByte(0);
}

// Writers and readers of call values both take their flags from here, which keeps the two
// directions in the same form for the same peer.
uint32_t StringFlags(const IServerPeer* peer, bool extraWord) {
  uint32_t flags = bPeerUsesUtf8(peer) ? kStringFlagUtf8 : 0;
  if (extraWord && peer && peer->bHasCapability(kCapStringFlagWord)) flags |= kStringFlagExtraWord;
  return flags;
}

}  // namespace

void WriteZText(const IServerPeer* peer, CBinaryStream& stream, std::u16string_view text) {
  // Cut at the first zero character, since the reader stops there and would take the rest for the
  // next field.
  WriteTerminated(stream, WireBytesOf(peer, text.substr(0, text.find(u'\0'))));
}

void WriteVersionedString(const IServerPeer* peer, CBinaryStream& stream, const char16_t* text) {
  // A null text is written like an empty one; use the optional form where the difference matters.
  WriteZText(peer, stream, text ? std::u16string_view(text) : std::u16string_view());
}

bool bReadZText(const IServerPeer* peer, CBinaryStream& stream, std::u16string* text) {
  std::string_view bytes;
  if (!bTerminatedBytes(stream, &bytes)) return false;
  *text = TextOfWireBytes(peer, bytes);
  return true;
}

bool bReadAnsiZ(CBinaryStream& stream, std::u16string* text) {
  std::string_view bytes;
  if (!bTerminatedBytes(stream, &bytes)) return false;
  *text = TextOfAnsiBytes(bytes);
  return true;
}

int32_t ReadVersionedString(const IServerPeer* peer, CBinaryStream& stream, CRefString& text) {
  std::u16string read;
  if (!bReadZText(peer, stream, &read)) return 0;
  if (read.empty()) text.Release();
  else text.nAssignWide(read.c_str(), int32_t(read.size()));
  return 1;
}

bool ReadVersionedHeapString(CBinaryStream& stream, char16_t** heap, int32_t kind) {
  std::string_view bytes;
  if (!bTerminatedBytes(stream, &bytes)) return false;
  // Any kind other than kStringUtf8Z is read as ANSI text.
  const std::u16string text = kind == kStringUtf8Z ? Utf8ToUtf16(bytes) : TextOfAnsiBytes(bytes);
  HStrAssign(heap, text.c_str());
  return true;
}

void WriteOptionalString(const IServerPeer* peer, CBinaryStream& stream, const char16_t* text) {
  stream.WriteByte(text ? 1 : 0);
  if (text) WriteVersionedString(peer, stream, text);
}

bool bReadOptionalText(const IServerPeer* peer, CBinaryStream& stream, std::u16string* text, bool* present) {
  text->clear();
  // Without a presence byte the caller's flag is left unset, so it needs a starting value, as in
  // ReadOptionalString.
  if (stream.nRemaining() < 1) return false;
  *present = stream.ReadByte() != 0;
  return !*present || bReadZText(peer, stream, text);
}

bool ReadOptionalString(const IServerPeer* peer, CBinaryStream& stream, char16_t** heap) {
  std::u16string text;
  bool present = false;
  if (!bReadOptionalText(peer, stream, &text, &present)) return false;
  // Absent and empty stay apart: an absent string frees the target, a present empty one is
  // assigned. On failure the target is not touched.
  if (!present) HStrFree(heap);
  else HStrAssign(heap, text.c_str());
  return true;
}

void WriteOptionalAnsiString(CBinaryStream& stream, const char16_t* text) {
  stream.WriteByte(text ? 1 : 0);
  if (text) WriteTerminated(stream, AnsiBytesOf(text));
}

int32_t nAssignEncoded(CRefString* target, const CRefString& wide, uint32_t codePage) {
  std::u16string text(wide.pszGet() ? wide.pszGet() : u"", wide.nWideLength());
  const bool marked = codePage != kCodePageUtf8 && (wide.nFlags() & 1) && !text.empty() && text.back() == 0xFFFF;
  // The mark is no text, so it leaves before the conversion and returns afterwards as one byte:
  // "AB" plus U+FFFF in code page 1252 becomes 41 42 FF.
  if (marked) text.pop_back();
  std::string bytes;
  if (codePage == kCodePageUtf8) {
    bytes = Utf16ToUtf8(text);
  } else {
    // The first call only measures, the second fills the buffer; a result of 0 or below gives an
    // empty text.
    const int32_t n = nWideToMultiByte(codePage, text.c_str(), int32_t(text.size()), nullptr, 0);
    bytes.resize(size_t(n > 0 ? n : 0));
    if (n > 0) nWideToMultiByte(codePage, text.c_str(), int32_t(text.size()), bytes.data(), n);
  }
  if (marked) bytes.push_back(char(0xFF));
  const int result = target->nAssignAnsi(bytes.data(), int32_t(bytes.size()));
  // The flag is set only when the assignment succeeded, so it never marks a target that did not
  // take the bytes.
  if (result == 0 && marked) target->SetFlags(target->nFlags() | 1);
  return result;
}

void WriteStringValue(CBinaryStream& stream, const CRefString& text, bool wide, uint32_t codePage) {
  if (wide) {
    stream.WriteByte(kWideStringValue);
    stream.WriteBytes(text.pszGet() ? text.pszGet() : u"", text.nByteLength());
    // The terminator is as wide as the characters: a text of 4 bytes takes 1 + 4 + 2 = 7 bytes in
    // this form.
    stream.WriteInt16(0);
    return;
  }
  CRefString eightBit;
  nAssignEncoded(&eightBit, text, codePage);
  stream.WriteByte(kAnsiStringValue);
  stream.WriteBytes(eightBit.pszGetA() ? eightBit.pszGetA() : "", eightBit.nByteLength());
  stream.WriteByte(0);
}

bool WriteCallValue(CBinaryStream& stream, const CTypedValue& value, const IServerPeer* peer, bool extraWord) {
  return CCallBuffer::WriteValue(stream, value, StringFlags(peer, extraWord));
}

bool ReadCallValue(CBinaryStream& stream, CTypedValue* value, const IServerPeer* peer, bool extraWord) {
  return CCallBuffer::ReadValue(stream, value, StringFlags(peer, extraWord));
}

bool WriteCallValueArray(CBinaryStream& stream, uint32_t count, const CTypedValue* values, const IServerPeer* peer) {
  // Values in an array never ask for the extra word, whatever the peer's capabilities.
  return CCallBuffer::WriteValueArray(stream, count, values, StringFlags(peer, false));
}

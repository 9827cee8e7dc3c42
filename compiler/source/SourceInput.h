#pragma once
// The source input of a parse: it hands the lexer UTF-8 bytes in pieces,
// first the hidden start word of the compilation mode with CR LF, then the
// text. Two kinds: text held in memory, and a source file read from disk in
// UTF-16 (byte order mark FF FE) or code page 1252.
#include <cstdint>

#include "common/strings/CRefString.h"
#include "common/streams/FileStream.h"

class CSourceInput {
 public:
  CSourceInput() = default;
  CSourceInput(const CSourceInput&) = delete;
  CSourceInput& operator=(const CSourceInput&) = delete;
  virtual ~CSourceInput();

  // Bytes delivered into the buffer (at most size), 0 at the end.
  virtual int32_t nRead(char* buffer, int32_t size) noexcept = 0;
  // True once a block of the source could not be read or converted; the
  // input then delivers nothing more.
  bool bFailed() const noexcept { return m_failed; }

  // The start word in 8-bit text (code page 1252); null for none.
  bool bSetStartToken(const char16_t* startToken) noexcept;

 protected:
  // Copies the start word and CR LF when they are still pending; answers the
  // bytes written, 0 when nothing was pending (or it does not fit).
  int32_t nDeliverStartToken(char* buffer, int32_t size) noexcept;

  char* m_startToken = nullptr;
  bool m_startTokenPending = true;
  bool m_failed = false;
};

class CMemorySourceInput final : public CSourceInput {
 public:
  // The text (count characters) converted to UTF-8; false when memory is short.
  bool bSetText(const char16_t* text, int32_t count) noexcept;
  int32_t nRead(char* buffer, int32_t size) noexcept override;

 private:
  CRefString m_text;
  uint32_t m_length = 0;
  uint32_t m_cursor = 0;
};

class CFileSourceInput final : public CSourceInput {
 public:
  static constexpr int32_t kChunkBytes = 4096;

  // Opens the file: the name as given, else the first folder joined with it,
  // else the second; reads the byte order mark. False when no candidate is a
  // readable file.
  bool bOpenSourceFile(const char16_t* name, const char16_t* firstFolder, const char16_t* secondFolder) noexcept;
  int32_t nRead(char* buffer, int32_t size) noexcept override;
  bool bIsUtf16() const noexcept { return m_utf16; }

 private:
  // Converts one chunk into the destination; the bytes written, or -1 when
  // the chunk does not fit there.
  int32_t nConvertChunk(const uint8_t* bytes, int32_t count, char* destination, int32_t room) noexcept;
  int32_t nFail() noexcept;

  CFileStream m_stream;
  bool m_endReached = false;
  bool m_utf16 = false;
};

class CScanner;
// Makes a memory input of the text (count characters) behind the start word
// and gives it to the scanner; false when memory is short.
bool SetSourceInput(CScanner& scanner, const char16_t* text, int32_t count, const char16_t* startToken) noexcept;

#pragma once
// The program dump writer: the whole state of a running application
// (threads, execution contexts, project, elements and their values) as a
// packed and enciphered byte stream that the development environment reads
// back. The stream is framed by a header (who, when and which error) and a
// prefix that gives the sizes of the parts.
#include <cstdint>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "platform/Files.h"
#include "vm/startup/dump/HashTables.h"

class CExecContext;
class CRefString;

// Kinds of the items a dump writes after its body, and their order.
enum : uint32_t {
  kDumpItemLink = 3,
  kDumpItemMainContext = 4,
  kDumpItemContext = 5,
  kDumpItemProject = 7,
};
// Orders two item kinds (negative: a first): kinds 0 to 7 by priority 0,
// 5, 6, 10, 20, 30, 40, 1; unknown kinds last.
int nCompareItemKinds(uint32_t a, uint32_t b) noexcept;

class CDumpStream;

// An object that a dump writes after its body.
class IDumpItem {
 public:
  virtual uint32_t nKind() const noexcept = 0;
  virtual uint64_t nIdentity() const noexcept = 0;
  // Its three words of state, kept current by the dump while it writes.
  virtual void Words(uint32_t words[3]) const noexcept = 0;
  // Writes its own dump; 0 success, else the failure.
  virtual int32_t nWrite(CDumpStream& dump) noexcept = 0;

 protected:
  ~IDumpItem() = default;
};

// The error a dump is taken for.
struct SDumpErrorRecord {
  uint32_t values[3] = {};
  std::u16string text;
  const CXError* error = nullptr;
};

// What the header says: three texts, the capture time (packed local date
// and time), three more texts and the error, when any.
struct SDumpHeader {
  std::u16string texts[3];
  uint64_t captureTime = 0;
  std::u16string moreTexts[3];
  const SDumpErrorRecord* error = nullptr;
};

class CDumpStream {
 public:
  static constexpr uint32_t kHeaderVersion = 3;
  static constexpr uint32_t kPrefixMark = 0x80000002;
  static constexpr uint32_t kPrefixChunkVersion = 5;
  static constexpr uint32_t kPrefixPlainBytes = 8;

  // InitDumpStream: mode 0 or 1, as the caller asks.
  CDumpStream(CExecContext* context, uint32_t mode) noexcept;

  CBinaryStream& Data() noexcept { return m_data; }
  SDumpHeader& Header() noexcept { return m_header; }
  CXError& Error() noexcept { return m_error; }
  CExecContext* pContext() const noexcept { return m_context; }
  uint32_t nMode() const noexcept { return m_mode; }
  CHashTable64& Identities() noexcept { return m_identities; }
  CAddressHashTable& Objects() noexcept { return m_objects; }
  const uint32_t* CurrentWords() const noexcept { return m_current; }

  // The item list: items are kept (not owned) until written.
  bool bAddItem(IDumpItem& item) noexcept;
  size_t nItemCount() const noexcept { return m_items.size(); }
  // Sorts by kind; each item writes its kind and a sized block with its
  // identity and its own dump; the first failure stops. The list is
  // emptied, the object table reset and a 32-bit 0 closes the list.
  int32_t nWriteItems() noexcept;

  // Takes size stored bytes of the source as this dump's body (the copy
  // of a dump made before); false with the source's failure noted.
  bool bLoadFrom(CBinaryStream& source, uint32_t size) noexcept;

  // GetDumpBytes: appends the framed dump to out.
  bool bGetBytes(CRefString& out) noexcept;
  // Writes the prefix size and the three stored parts to an open file:
  // 0 success, 1 failure with the system error in the dump's error.
  int32_t nWriteFile(platform::FileHandle file) noexcept;

 private:
  struct SParts;
  bool bBuildParts(SParts& parts) noexcept;

  CBinaryStream m_data;
  SDumpHeader m_header;
  CXError m_error;
  CExecContext* m_context;
  uint32_t m_mode;
  CHashTable64 m_identities{0};
  CAddressHashTable m_objects;
  std::vector<IDumpItem*> m_items;
  uint32_t m_current[3] = {};
};

// Makes the error an error of the last system error (a failed file call).
void NoteSystemError(CXError& error) noexcept;

// WriteDumpHeader: the header block into a fresh packed and enciphered
// stream.
bool WriteDumpHeader(const SDumpHeader& header, CBinaryStream& out) noexcept;
// WriteDumpPrefix: 8 clear bytes, then the sizes of the header and of the
// stored data.
bool WriteDumpPrefix(CBinaryStream& data, uint32_t headerBytes, CBinaryStream& prefix) noexcept;

#pragma once
// The memory report writer: records the memory blocks the application's
// objects, elements and variables use, and the links between them, into a
// packed and enciphered byte stream that the development environment
// reads back. A visited table makes each block written once; the total
// counts every block met, also those met again.
#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/component/MemoryReportFace.h"
#include "common/errors/CXError.h"
#include "vm/startup/dump/HashTables.h"

class CArray;
class CExecContext;
class CInstance;
class CMemberScope;
class CRefString;
class CStructInstance;
class CValueType;

// One member of an element as a report walks it: where its value is, the
// value's type code and the member's name.
struct SReportedMember {
  const void* value;
  uint32_t typeCode;
  const char16_t* name;
};

// What a report does with the blocks it meets.
enum : uint32_t {
  kReportWriteOnce = 0,  // write each block once
  kReportCountOnly = 1,  // write nothing, mark the blocks counted
  kReportWriteNew = 2,   // write the blocks not written, noting those counted
};
// Flags of a block in the visited table.
enum : uint32_t { kBlockWritten = 1, kBlockCounted = 2 };
// Record kinds of the report.
enum : uint32_t { kRecordBlock = 1, kRecordCountedBlock = 2, kRecordLink = 3 };
// The frame of a finished report (and of a dump): 16-bit 5, 8-bit 14.
constexpr uint16_t kStreamFrameMark = 5;
constexpr uint8_t kStreamFrameKind = 14;
constexpr uint32_t kStreamFrameSize = 7;

class CMemoryReport final : public IMemoryReport {
 public:
  // InitMemoryReport: the visited table is the caller's (several reports
  // may share one).
  CMemoryReport(CVisitedBlocks& visited, uint32_t mode, CExecContext* context) noexcept;

  uint32_t nReady() noexcept override { return 1; }
  void RecordBlock(uintptr_t address, uint32_t category, uint64_t size, const char16_t* name) noexcept override {
    RecordBlockTyped(address, category, size, name, 0);
  }
  void RecordLink(uintptr_t from, uintptr_t to) noexcept override;
  void RecordBlockAgain(uintptr_t address, uint32_t category, uint64_t size, const char16_t* name) noexcept override {
    RecordBlockTyped(address, category, size, name, 0);
  }
  void RecordValue(const void* value, uint32_t typeCode, const char16_t* name) noexcept override;
  uintptr_t nPassOn(uintptr_t argument) noexcept override { return argument; }
  void RecordBlockTyped(uintptr_t address, uint32_t category, uint64_t size, const char16_t* name,
                        uint32_t type) noexcept override {
    RecordBlockKeyed(AddressKey(address), category, size, name, type);
  }
  // An object of the application: its tag, address, category, name and
  // kind, then its 32-byte description.
  void RecordObject(uintptr_t object, uint32_t kind, uint32_t category, uint32_t tag, const char16_t* name) noexcept;

  // An element: its own block (category and size), a link from its owner,
  // then each member's value, linked from the element.
  void RecordElement(uintptr_t owner, uintptr_t element, uint32_t category, uint64_t size,
                     const SReportedMember* members, uint32_t count) noexcept;

  // A value stored in a variable, a member or an element, described by its
  // value type: texts and buffers as RecordValue, structures with their
  // members, fixed and dynamic arrays with their elements, structure
  // references with the structure they refer to, object slots with their
  // instance and the instance's members. Each block met is linked from
  // `from`; a structure, array or instance met again is counted again but
  // not walked again.
  void RecordStoredValue(uintptr_t from, const void* storage, const CValueType& type,
                         const char16_t* name) noexcept;

  // Starts the stream again with its opening chunk header (kind 1,
  // version 1); a count-only report has nothing to start.
  void Open() noexcept;
  // GetMemoryReportBytes: appends the framed report (16-bit 5, 8-bit 14,
  // the 32-bit stored size, the stored stream); false when the stream
  // cannot be encoded or memory fails.
  bool bGetBytes(CRefString& out) noexcept;

  uint32_t nMode() const noexcept { return m_mode; }
  uint64_t nTotal() const noexcept { return m_total; }
  CExecContext* pContext() const noexcept { return m_context; }
  CXError& Error() noexcept { return m_error; }
  CBinaryStream& Stream() noexcept { return m_stream; }

 private:
  // A sized block holding the kind and a sized block of the fields.
  template <class Fields>
  void WriteRecord(uint32_t kind, Fields fields) noexcept;
  void NoteWriteFailure() noexcept;
  // Blocks are told apart by their address alone, whatever type they are
  // recorded with; only structures add their description (a structure and
  // the structure it holds first share an address).
  static SBlockKey AddressKey(uintptr_t address) noexcept { return {address, 0}; }
  // RecordBlockTyped for a block told apart from others at its address by
  // the key's kind.
  void RecordBlockKeyed(const SBlockKey& key, uint32_t category, uint64_t size, const char16_t* name,
                        uint32_t type) noexcept;
  // The block RecordValue records for a value (0: none).
  static uintptr_t nValueBlock(const void* value, uint32_t typeCode) noexcept;
  // The variables of a structure or class laid out from `data`, linked from
  // `owner` (static members live elsewhere).
  void RecordStoredValueOnce(uintptr_t from, const void* storage, const CValueType& type,
                             const char16_t* name) noexcept;
  void RecordMembers(uintptr_t owner, const uint8_t* data, const CMemberScope& scope) noexcept;
  void RecordFixedArray(uintptr_t from, const uint8_t* data, const CValueType& type, const char16_t* name) noexcept;
  void RecordObjectSlot(uintptr_t from, const void* storage, const char16_t* name) noexcept;
  void RecordInstance(uintptr_t from, const CInstance* instance, const char16_t* name) noexcept;
  void RecordDynamicArray(uintptr_t from, const CArray* array, const char16_t* name) noexcept;
  // An associative array (62) or a list, stack or queue (113): its own
  // report gives its block, then, met for the first time, its elements.
  void RecordContainer(uintptr_t from, void* container, uint16_t code, const char16_t* name) noexcept;
  // Whether the block has not been met yet in this report's kind of pass
  // (written, or counted when counting only): its contents are walked then.
  bool bFirstMeeting(const SBlockKey& key) noexcept;
  // The contents of a structure, dynamic array or instance met for the first time are
  // walked after the value that reached them, from a list of pending blocks,
  // so that a long chain of references cannot exhaust the stack.
  struct SPendingWalk {
    const CStructInstance* structure;
    const CArray* array;
    const CInstance* instance;
    const char16_t* name;
    void* container = nullptr;
    uint16_t containerCode = 0;
  };
  void Defer(const SPendingWalk& pending) noexcept;
  void WalkContents(const SPendingWalk& pending) noexcept;

  CBinaryStream m_stream;
  CVisitedBlocks& m_visited;
  uint32_t m_mode;
  CExecContext* m_context;
  CXError m_error;
  uint64_t m_total = 0;
  std::vector<SPendingWalk> m_pending;
  bool m_walking = false;
};

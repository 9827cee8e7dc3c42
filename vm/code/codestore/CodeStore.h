#pragma once
// CCodeStore: the code of one project. It holds the entries of every code
// directory the project has read, sorted by identifiers, a map from folded
// names to name chains and the code buffers of the directories.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "vm/code/codestore/CodeEntry.h"

class CBinaryStream;
class CCodeInstance;
class CCodeModule;
class CXError;
class ICodeInstanceHost;
struct SCodePatch;

// How often a name of any store was linked to code or taken from it: a
// name resolved before the count last changed may now name other code.
// Read inline: the call sites that keep a resolved name check it at every
// call.
namespace codestore {
inline std::atomic<uint32_t> gnNameChanges{0};
}  // namespace codestore
inline uint32_t nCodeNameChanges() noexcept { return codestore::gnNameChanges.load(std::memory_order_acquire); }

// A line of one piece of code.
struct SCodeLocation {
  uint32_t nObjectLow = 0;
  uint32_t nObjectHigh = 0;
  uint32_t nCodeId = 0;
  uint32_t nLine = 0;
  bool operator==(const SCodeLocation&) const = default;
};

// The debugger's request to replace code from the file of its source.
// Kind 2 reads the variable tables again and leaves the running instance
// where it is; other kinds keep the tables and move the running instance
// to the requested line.
struct SReloadRequest {
  uint32_t nKind = 0;
  SCodeLocation where;
};
constexpr uint32_t kReloadReadTables = 2;

// What clearing a breakpoint found: the patch record, if any, and whether
// the line has code at all.
struct SBreakpointClear {
  SCodePatch* pPatch = nullptr;
  bool bLineHasCode = true;
};

// Answers of nGetModule.
enum : int {
  kModuleReady = 0,
  kModuleNoCode = 1,      // no entry, or its code is empty
  kModuleLoadFailed = 2,  // the error says why
  kModuleNoMemory = 3,
  kModuleSwitchedOff = 4,
};

class CCodeStore {
 public:
  CCodeStore() = default;
  CCodeStore(const CCodeStore&) = delete;
  CCodeStore& operator=(const CCodeStore&) = delete;
  ~CCodeStore();

  // Reads a code directory with its code; false when it is refused (a
  // malformed directory also fills the error).
  bool bReadDirectory(CBinaryStream& stream, std::shared_ptr<CCodeSource> source, bool bMerge,
                      CXError* pError) noexcept;
  // The same for code that joins after the store's own (a library attached
  // later): an entry whose identifiers, or whose name under the same owner,
  // the store holds already is left out, so the store's own code stands.
  bool bReadDirectoryAfterOwn(CBinaryStream& stream, std::shared_ptr<CCodeSource> source, CXError* pError) noexcept;

  CCodeEntry* pFindEntry(uint32_t nLow, uint32_t nHigh, uint32_t nCode) const noexcept;
  // The same over the first n entries.
  CCodeEntry* pFindEntryAmong(size_t n, uint32_t nLow, uint32_t nHigh, uint32_t nCode) const noexcept;
  // With code identifier ~0u the element's first entry, its element chain built.
  CCodeEntry* pFindElementCode(uint32_t nLow, uint32_t nHigh, uint32_t nCode) noexcept;
  // The first code entry of the element that owns the name nearest to the
  // dotted context (such as a.b.c).
  CCodeEntry* pFindByName(const std::u16string& name, const std::u16string& context) noexcept;
  CCodeEntry* pNewEntry(uint32_t nLow, uint32_t nHigh, uint32_t nCode, const std::u16string& name,
                        const std::u16string& secondName, std::shared_ptr<CCodeSource> source) noexcept;

  // The entry's module, made on first use; *ppModule stays the entry's (take
  // a reference to keep it longer). bAcceptEmpty takes code whose byte code
  // is empty.
  int nGetModule(CCodeEntry* pEntry, CCodeModule** ppModule, bool bAcceptEmpty, CXError* pError) noexcept;
  // The same answers; on success *ppInstance is a new instance of the
  // module run by the host (delete it with its Delete).
  int nGetInstance(CCodeEntry* pEntry, CCodeInstance** ppInstance, ICodeInstanceHost* pHost,
                   CXError* pError) noexcept;

  // A breakpoint on code whose module is loaded goes to the module (its
  // answer: the line placed, or -1); on code not loaded yet it waits until
  // the module is made (answer: the line asked).
  int32_t nSetBreakpoint(uint32_t nFlags, const SCodeLocation& where, uint32_t nValue) noexcept;
  SBreakpointClear pClearBreakpoint(uint32_t nFlags, const SCodeLocation& where) noexcept;
  // A one-shot stop (the debugger's run to a line): on loaded code it goes
  // to the module and leaves once reached (answer: the offset placed, or
  // -1); on code not loaded yet it waits as a breakpoint does (answer: the
  // line asked).
  int32_t nSetStopPoint(uint32_t nFlags, const SCodeLocation& where) noexcept;
  size_t nPendingBreakpoints() const noexcept { return m_pending.size(); }

  // Replaces the code of a loaded module by the entry of the same
  // identifiers read from its source's file (behind its file header).
  bool bReloadCode(const SReloadRequest& request) noexcept;
  // The same from a code directory stream.
  bool bReplaceCode(CBinaryStream& stream, CCodeModule& module, bool bKeepVariables) noexcept;

  // Takes the entry out of the store (its name and element chains) and
  // destroys it with its module reference.
  void RemoveEntry(CCodeEntry* pEntry) noexcept;

  // A code buffer slot of nSize bytes; ~0u when there is no memory.
  uint32_t nAllocBuffer(uint32_t nSize, void* pOwner) noexcept;
  // Whether the module of an entry of the slot is referenced elsewhere.
  bool bBufferInUse(uint32_t nSlot) const noexcept;
  // Frees a slot with its entries; false, with the buffer and all its
  // entries kept, when the slot is in use.
  bool bFreeBuffer(uint32_t nSlot) noexcept;
  // The code bytes of a slot (empty when the slot is free).
  std::span<const uint8_t> CodeBuffer(uint32_t nSlot) const noexcept;
  // Takes the entries of the slot out of their name chains: code kept for
  // its holders after its owner has gone is no longer found by name.
  void WithdrawNamesOfBuffer(uint32_t nSlot) noexcept;

  size_t nEntryCount() const noexcept { return m_entries.size(); }
  CCodeEntry* pEntryAt(size_t i) const noexcept { return m_entries[i].get(); }
  bool bModified() const noexcept { return m_bModified; }

 private:
  struct SPendingBreakpoint {
    SCodeLocation where;
    uint32_t nActive = 1;
    uint32_t nValue = 0;
    uint32_t nFlags = 0;
  };
  // Places the breakpoints that waited for the entry's module.
  void ApplyPendingRequests(const CCodeEntry& entry, CCodeModule& module) noexcept;

  // A directory's code; the modules loaded in place from it share it.
  struct SBuffer {
    std::shared_ptr<uint8_t[]> bytes;
    uint32_t nSize = 0;
    void* pOwner = nullptr;
  };

  void AddEntry(std::unique_ptr<CCodeEntry> entry) noexcept;
  void Sort() noexcept;
  // Merges the read entry into an older one of the same identifiers; false
  // when there is none.
  bool bMergeInto(size_t nOld, CCodeEntry& newer) noexcept;
  enum class EJoin { kAdd, kMerge, kAfterOwn };
  bool bReadDirectoryAs(CBinaryStream& stream, std::shared_ptr<CCodeSource> source, EJoin join,
                        CXError* pError) noexcept;
  // True when the store holds the entry's identifiers among its first nOld
  // entries, or its name under its owner from another source.
  bool bHoldsAlready(size_t nOld, const CCodeEntry& entry) noexcept;
  int nLoadModule(CCodeEntry& entry, bool bAcceptEmpty, CXError* pError) noexcept;
  void LinkName(CCodeEntry& entry) noexcept;
  void UnlinkName(CCodeEntry& entry) noexcept;
  // Unlinks the entry from its chains before it is destroyed.
  void ForgetEntry(CCodeEntry& entry) noexcept;
  std::vector<std::unique_ptr<CCodeEntry>>::const_iterator LowerBound(size_t n, uint32_t nLow, uint32_t nHigh,
                                                                      uint32_t nCode) const noexcept;

  std::vector<std::unique_ptr<CCodeEntry>> m_entries;
  bool m_bModified = false;
  std::unordered_map<std::u16string, CCodeEntry*> m_names;  // folded name -> chain head
  std::vector<SBuffer> m_buffers;
  std::vector<SPendingBreakpoint> m_pending;
};

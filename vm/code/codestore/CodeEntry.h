#pragma once
// CCodeEntry: one piece of compiled code (a procedure, an event, an
// initialisation or ending block) of an element, as a code directory lists
// it. The entry keeps where its block lies in the directory's code buffer
// and, once made, the module loaded from it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/code/codestore/CodeEntriesGone.h"
#include "vm/code/codestore/CodeSource.h"

class CAttributeList;
class CBinaryStream;
class CCodeModule;

enum : uint32_t {
  kEntryReplaced = 0x40000,       // a newer entry of the same name took its place
  kEntrySwitchedOff = 0x80000,    // no module is ever made
  kEntryNoOwnerMatch = 0x40000000,  // the second name is not used for matching
};

class CCodeEntry {
 public:
  explicit CCodeEntry(std::shared_ptr<CCodeSource> source) noexcept;
  CCodeEntry(const CCodeEntry&) = delete;
  CCodeEntry& operator=(const CCodeEntry&) = delete;
  ~CCodeEntry();

  // Reads one directory entry of the version's layout; nEnd is the stream
  // offset where the entry ends (0 when the directory gives none). False
  // when the entry does not fit the stream.
  bool bRead(CBinaryStream& stream, uint32_t nVersion, uint32_t nEnd) noexcept;

  // Order of the store: object identifier, then code identifier.
  int nCompare(const CCodeEntry& other) const noexcept;
  bool bSameIds(uint32_t nLow, uint32_t nHigh, uint32_t nCode) const noexcept {
    return nObjectLow == nLow && nObjectHigh == nHigh && nCodeId == nCode;
  }
  uint64_t nObjectId() const noexcept { return (uint64_t(nObjectHigh) << 32) | nObjectLow; }
  // The second name as owner text: empty when matching by owner is off.
  const std::u16string& OwnerText() const noexcept;
  // The name of the element the code belongs to: its owner's, else the
  // code's own (a procedure that is an element of its own).
  const std::u16string& ElementName() const noexcept { return secondName.empty() ? name : secondName; }
  // Whether the entry is the project's own, found under any owner: owner
  // matching off, a procedure of a collection, or one of a plain source
  // without an owner name.
  bool bProjectWide() const noexcept;
  // Inserts this entry into the name chain that starts at pHead and answers
  // the chain's new head.
  CCodeEntry* pInsertInNameChain(CCodeEntry* pHead) noexcept;
  // Takes the new code of a later directory (a merge); the old module goes.
  void TakeCodeOf(CCodeEntry& newer) noexcept;
  // Takes over the module's reference and becomes its owning entry; the
  // module is published for pLoadedModule's readers.
  void SetModule(CCodeModule* pModule) noexcept;
  // The module, read without the code lock (null before the first load).
  CCodeModule* pLoadedModule() const noexcept {
    return std::atomic_ref<CCodeModule*>(const_cast<CCodeModule*&>(pModule)).load(std::memory_order_acquire);
  }
  // Whether anyone besides this entry holds a reference to its module.
  bool bModuleInUse() const noexcept;

  uint32_t anSettings[7] = {28, 0, 100, 100, 1, 0, 720000};
  std::vector<uint8_t> blob;
  CAttributeList* pAttributes = nullptr;  // owned
  CCodeEntry* pNextSameName = nullptr;
  CCodeEntry* pNextOfElement = nullptr;
  std::shared_ptr<CCodeSource> source;
  CCodeModule* pModule = nullptr;  // one reference held
  std::u16string name;
  std::u16string secondName;
  uint32_t nObjectLow = 0;
  uint32_t nObjectHigh = 0;
  uint64_t nBaseObjectId = 0;
  uint32_t nCodeId = 0;
  uint32_t nEntryWord2 = 0;
  uint32_t nCodeDelta = 0;
  uint32_t nCodeOffset = 0;
  uint32_t nCodeSize = 0;
  uint32_t nFlags = 0;
  uint16_t nEntryWord = 0;
};

// Reads a text of a directory or declarations block (a string record or
// 8-bit text in code page 1252).
bool bReadStoredText(CBinaryStream& stream, std::u16string& text) noexcept;

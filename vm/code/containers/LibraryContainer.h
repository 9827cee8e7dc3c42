#pragma once
// CLibraryContainer: a library container (KVL) opened from a file, a byte
// range of a file, a memory block or a caller's stream. It checks and reads
// the header, information block and directory, finds elements by name,
// path, kind, identifier and language, and reads their byte ranges.
// Patches (containers named after it with the extension ".KVL.<n>") are
// searched before it; a companion container (".kvkt") supplies languages
// its elements lack.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "platform/CriticalSection.h"
#include "vm/code/containers/ContainerHeap.h"
#include "vm/code/containers/ContainerInfo.h"
#include "vm/code/containers/ContainerOperations.h"
#include "vm/code/containers/LibraryElement.h"
#include "vm/types/dictionary/FoldedName.h"

class CBinaryStream;
class CEltProjetFile;
class CMemoryStream;
class CSharedLibraryContainer;
class CKVFile;
class CXKVLElement;
class IXStream;

// Answers of nReadElement and of the other lookups that may fail.
enum : int32_t { kElementFound = 0, kElementNotHere = 1, kElementFailed = 2 };

// What nReadElement looks for and where it puts what it found.
struct SElementRequest {
  const char16_t* name = nullptr;  // by name (or path) when set
  const char16_t* path = nullptr;
  uint64_t identifier = 0;         // by identifier when no name is given
  CBinaryStream* buffer = nullptr;  // the second part is read into it when set
  uint32_t language = 0;
  uint64_t* foundIdentifier = nullptr;
  std::u16string* foundName = nullptr;
  CLibraryContainer** foundContainer = nullptr;
  CLibraryElement** foundElement = nullptr;
};

// nCompanionStatus answers.
enum : int32_t { kCompanionNoFile = 1, kCompanionUnreadable = 2, kCompanionOther = 3, kCompanionMatches = 4 };

// Its operation table for other libraries is ILibraryContainer.
class CLibraryContainer : public CContainerOperations {
 public:
  explicit CLibraryContainer(bool useArena = false) noexcept;
  CLibraryContainer(const CLibraryContainer&) = delete;
  CLibraryContainer& operator=(const CLibraryContainer&) = delete;
  virtual ~CLibraryContainer();

  // Opening. The path is empty for containers on a memory block or a given
  // stream; position is where the container starts inside its file.
  bool bOpen(const char16_t* path, uint64_t position) noexcept override { return bOpenEx(path, position, 0); }
  bool bOpenEx(const char16_t* path, uint64_t position, uint32_t flags) noexcept override;
  bool bOpenStandard(const char16_t* path) noexcept override;
  // A registered resource of a module (read in place).
  bool bOpenResource(const void* module, const char16_t* type, uint32_t identifier) noexcept override;
  // The container at a position of a memory block, read in place.
  bool bOpenOnMemory(const uint8_t* data, uint32_t size, uint64_t position, uint32_t flags) noexcept;
  // The caller's stream (one reference taken).
  bool bOpenOnStream(IXStream* stream) noexcept override;

  // Reopens a container closed between uses; flags kReleaseKeepOpen keep it
  // open afterwards. On failure error holds why.
  bool bReopen(uint32_t flags, CXError& error) noexcept;
  // kReleaseKeepOpen clears the close-between-uses marker; kReleaseCloseIfAsked
  // sets it when the container asks for it. A set marker closes it.
  void Release(uint32_t flags) noexcept;
  void Close() noexcept;
  // Invalidates every element stream of the container, then closes it.
  void CloseAll() noexcept override;
  // Forgets the directory and closes.
  void Reset() noexcept override;
  int32_t nCompanionStatus() noexcept override;

  // Lookups (patches first).
  CLibraryElement* pFindElement(const char16_t* name, const char16_t* path, const char16_t* fileName,
                                const char16_t* qualifier, uint32_t kind, bool skipHidden) noexcept override;
  CLibraryElement* pFindElementByNameOrPath(const char16_t* name, const char16_t* path) noexcept override;
  CLibraryElement* pFindElementById(uint64_t identifier) noexcept;
  // Calls visit(name, kind) for every element of the kind whose qualifier
  // equals the given one (empty matches empty); with flags bit 0 only marked
  // elements. Answers the count visited.
  template <class Visit>
  uint32_t nEnumerateKind(Visit&& visit, const char16_t* qualifier, uint32_t kind, uint32_t flags) noexcept;
  int32_t nReadElement(SElementRequest& request, CXError& error) noexcept;

  // Reads of byte ranges into a caller's buffer (its old content replaced).
  // Main parts decode by the element's flags; partLanguage gets the language
  // of the part used.
  bool bReadMainPart(CLibraryElement* element, CBinaryStream& buffer, uint32_t language,
                     uint32_t* partLanguage) noexcept override;
  bool bReadSecondPart(CLibraryElement* element, CBinaryStream& buffer, uint32_t language) noexcept override;
  bool bReadBlockA(CLibraryElement* element, CBinaryStream& buffer) noexcept override;
  bool bReadBlockB(CLibraryElement* element, CBinaryStream& buffer) noexcept override;
  bool bReadBlockC(CLibraryElement* element, CBinaryStream& buffer) noexcept override;
  bool bReadInfoData2(CBinaryStream& buffer) noexcept override;

  // The part of an element for a language, with the language fallbacks and
  // the companion chain; null for an element without parts.
  // holder (may be null) gets the element that carries the part: the element
  // itself or one of its companions.
  const SPartRecord* pPartForLanguage(const CLibraryElement* element, uint32_t language, bool second,
                                      const CLibraryElement** holder = nullptr) const noexcept;

  // A stream over main part 0 of the element (or, with a file path, over
  // that whole file); linked to the container until CloseAll. One reference
  // for the caller.
  CXKVLElement* pCreateElementStream(CLibraryElement* element, const char16_t* filePath) noexcept;
  void UnlinkElementStream(CXKVLElement* stream) noexcept;
  // The project element file of a storage-kind-5 element, read through an
  // element stream; cached in the element. Null with error set on failure.
  CEltProjetFile* pOpenElementFile(CLibraryElement* element, CXError& error) noexcept;

  // Accessors.
  uint32_t nElementCount() const noexcept override { return static_cast<uint32_t>(m_elements.size()); }
  CLibraryElement* pElementAt(uint32_t index) const noexcept override {
    return index < m_elements.size() ? m_elements[index] : nullptr;
  }
  CLibraryElement* pProjectElement() const noexcept { return m_project; }
  CLibraryElement* pSpecialElement(uint32_t slot) const noexcept { return slot < 4 ? m_special[slot] : nullptr; }
  CLibraryElement* pFirstNamedElement() const noexcept { return m_firstNamed; }
  uint64_t nAbsolute(uint64_t offset) const noexcept { return m_base + offset; }
  uint64_t nTotalSize(const CLibraryElement* element, bool second) const noexcept;
  // Whether every part and block of its own elements (external ones aside)
  // lies inside the open file: false for a file cut short.
  bool bDataWithinFile() const noexcept;
  uint64_t nBase() const noexcept { return m_base; }
  uint64_t nDataStart() const noexcept { return m_headerPosition; }
  uint64_t nAuxiliaryPosition() const noexcept override { return m_headerPosition + m_auxiliaryOffset; }
  uint64_t nStartPosition() const noexcept { return m_start; }
  uint32_t nVersion() const noexcept { return m_version; }
  uint32_t nFlags() const noexcept { return m_flags; }
  bool bHasFlag(uint32_t flag) const noexcept { return (m_flags & flag) != 0; }
  void SetFlag(uint32_t flag, bool on) noexcept { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  uint32_t nDirectoryMode() const noexcept override;
  const SContainerInfo& Info() const noexcept { return m_info; }
  SContainerInfo& Info() noexcept { return m_info; }
  uint64_t nStamp() const noexcept { return m_info.stamp; }
  const std::u16string& Path() const noexcept { return m_path; }
  bool bIsOpen() const noexcept;
  bool bClosedBetweenUses() const noexcept { return m_closeMarker; }
  CXError& Error() noexcept { return m_error; }
  // Why a file that looked like a patch was skipped (level 2), or no error.
  const CXError& PatchWarning() const noexcept { return m_patchWarning; }
  const std::vector<CLibraryContainer*>& Patches() const noexcept { return m_patches; }
  const std::vector<CLibraryContainer*>& Companions() const noexcept { return m_companions; }
  // The memory block the container reads from (null for files and streams).
  const uint8_t* pMemoryBlock() const noexcept { return m_memoryData; }
  uint32_t nMemorySize() const noexcept { return m_memorySize; }
  void SetParent(CLibraryContainer* parent, CLibraryElement* element) noexcept {
    m_parent = parent;
    m_parentElement = element;
  }
  CLibraryContainer* pParent() const noexcept { return m_parent; }
  uint32_t nLoadOption() const noexcept { return m_loadOption; }
  void SetLoadOption(uint32_t option) noexcept { m_loadOption = option; }

  // The containers linked for external elements.
  size_t nExternalCount() const noexcept { return m_externals.size(); }

 private:
  // Opening steps.
  bool bOpenStream(uint32_t share) noexcept;
  bool bReadContainerHeader() noexcept;
  bool bReadInfoBlock(uint64_t& position, uint32_t size) noexcept;
  bool bReadDirectoryBlock(uint64_t position, uint32_t size) noexcept;
  bool bLoadEncoded(uint64_t position, uint32_t size, bool pack, bool cipher, CBinaryStream& out) noexcept;
  void IndexElements() noexcept;
  void AddToNameIndex(CLibraryElement* element) noexcept;
  void ClearDirectory() noexcept;
  void SearchPatches(uint32_t flags) noexcept;
  bool bKeepPatch(const CLibraryContainer& candidate) const noexcept;
  void InsertPatch(CLibraryContainer* patch) noexcept;
  void TakePatchSpecials() noexcept;
  bool bAttachCompanion(uint32_t flags) noexcept;
  bool bOpenCompanionFile(uint32_t flags, std::unique_ptr<CLibraryContainer>& companion) noexcept;
  std::u16string CompanionPath() const;
  void SetContainerError(uint32_t number, const char16_t* line) noexcept;
  void TakeStreamError() noexcept;

  // Lookups in this container only.
  CLibraryElement* pFindOwnElement(const char16_t* name, const char16_t* path, const char16_t* fileName,
                                   const char16_t* qualifier, uint32_t kind, bool skipHidden) noexcept;
  CLibraryElement* pFindByPath(const char16_t* path, const char16_t* fileName, bool skipHidden) noexcept;
  CLibraryElement* pFindElementForRead(const char16_t* name, const char16_t* fileName) const noexcept;
  CLibraryElement* pFindOwnById(uint64_t identifier) const noexcept;
  int32_t nReadFound(CLibraryElement* element, SElementRequest& request, CXError& error) noexcept;
  // The element of another container that holds an external element's
  // data (linked on first use, searched again when that container
  // changed); null with the error set when there is none.
  CLibraryElement* pResolveExternal(CLibraryElement* element) noexcept;
  CLibraryElement* pLinkAwlElement(CLibraryElement* element) noexcept;
  void ReleaseExternals() noexcept;

  // Closes and frees the cached project element files of the directory.
  void ReleaseElementFiles() noexcept;
  int32_t nReadElementFile(CLibraryElement* element, CBinaryStream& buffer, uint32_t language,
                           CXError& error) noexcept;

  // Reads size bytes at an offset from the base into buffer and decodes them.
  bool bReadRange(CLibraryElement* element, uint64_t offset, uint32_t size, bool pack, bool cipher,
                  CBinaryStream& buffer) noexcept;
  bool bReadMain(CLibraryElement* element, CBinaryStream& buffer, uint32_t language, bool second,
                 uint32_t* partLanguage) noexcept;

  // Opened through the plain proxy; the header is read at the start position.
  std::unique_ptr<CKVFile> m_stream;
  CMemoryStream* m_memory = nullptr;  // inner stream over a memory block (owned by m_stream)
  const uint8_t* m_memoryData = nullptr;
  uint32_t m_memorySize = 0;
  bool m_givenStream = false;
  bool m_useArena;
  std::u16string m_path;
  CXError m_error;
  CXError m_patchWarning;
  uint64_t m_base = 0;
  std::unique_ptr<CContainerHeap> m_heap;
  // Directories replaced by a reopen: kept so that elements handed out
  // earlier stay readable memory until the container dies.
  std::vector<std::unique_ptr<CContainerHeap>> m_retiredHeaps;
  uint32_t m_generation = 0;  // counts directory replacements
  uint64_t m_headerPosition = 0;
  uint64_t m_start = 0;
  uint64_t m_directoryEnd = 0;
  uint64_t m_auxiliaryOffset = 0;
  uint32_t m_version = 2000;
  uint32_t m_flags = 0;
  uint32_t m_loadOption = 0;
  bool m_closeMarker = false;
  uint64_t m_expectedStamp = ~0ull;
  SContainerInfo m_info;
  platform::CriticalSection m_lock;
  std::vector<CLibraryElement*> m_elements;
  // Folded name to the first element of that name (others chain through
  // sameName), and folded searched path to the element found; keys live in
  // the container heap.
  CFoldedMap m_nameIndex;
  CFoldedMap m_pathCache;
  CLibraryElement* m_project = nullptr;
  CLibraryElement* m_special[4] = {};
  CLibraryElement* m_firstNamed = nullptr;
  std::vector<CXKVLElement*> m_elementStreams;
  std::vector<CLibraryContainer*> m_patches;
  std::vector<CLibraryContainer*> m_companions;
  std::vector<CSharedLibraryContainer*> m_externals;  // one use each, through the virtual machine's list
  CLibraryContainer* m_parent = nullptr;
  CLibraryElement* m_parentElement = nullptr;
};

// Folded form of a name for the indexes (case and accents removed).
std::u16string FoldedName(const char16_t* text);
// Equality ignoring case and accents.
bool bSameText(const char16_t* a, const char16_t* b) noexcept;

template <class Visit>
uint32_t CLibraryContainer::nEnumerateKind(Visit&& visit, const char16_t* qualifier, uint32_t kind,
                                           uint32_t flags) noexcept {
  uint32_t visited = 0;
  auto walk = [&](const CLibraryContainer& container) {
    for (const CLibraryElement* e : container.m_elements) {
      if (e->kind != kind || !bSameText(e->qualifier, qualifier ? qualifier : u"")) continue;
      if ((flags & 1) && !(e->flags & 0x8000)) continue;
      visit(e->name, e->kind);
      ++visited;
    }
  };
  for (const CLibraryContainer* patch : m_patches) walk(*patch);
  walk(*this);
  return visited;
}

#include "vm/code/containers/LibraryContainer.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/ModuleMessages.h"
#include "common/kvfile/KVFile.h"
#include "common/security/Secrets.h"
#include "common/streams/MemoryStream.h"
#include "vm/code/containers/ContainerDirectory.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/ElementStream.h"
#include "vm/code/containers/LauncherResources.h"

using namespace kvl;

namespace {

constexpr uint32_t kOpenFlags = FILE_FLAG_RANDOM_ACCESS;

}  // namespace

CLibraryContainer::CLibraryContainer(bool useArena) noexcept
    : m_stream(new (std::nothrow) CKVFile(kFileType)),
      m_useArena(useArena),
      m_heap(new (std::nothrow) CContainerHeap(useArena)) {}

CLibraryContainer::~CLibraryContainer() {
  CloseAll();
  ReleaseElementFiles();
  ReleaseExternals();
  for (CLibraryContainer* patch : m_patches) delete patch;
  for (CLibraryContainer* companion : m_companions) delete companion;
}

uint32_t CLibraryContainer::nDirectoryMode() const noexcept {
  if (m_flags & kContainerDirectoryMode2) return 2;
  return (m_flags & kContainerDirectoryMode1) ? 1 : 0;
}

bool CLibraryContainer::bIsOpen() const noexcept { return m_stream && m_stream->bIsOpen(); }

void CLibraryContainer::SetContainerError(uint32_t number, const char16_t* line) noexcept {
  m_error.SetError(VmModuleInfo(), number, m_path.c_str());
  m_error.AddText(line);
}

void CLibraryContainer::TakeStreamError() noexcept {
  CXError* inner = m_stream ? m_stream->pGetError() : nullptr;
  if (inner && inner->bIsError())
    m_error.CopyFrom(*inner);
  else if (!m_error.bIsError())
    SetContainerError(kErrOpenFailed, nullptr);
}

// ---- opening ----

bool CLibraryContainer::bOpenEx(const char16_t* path, uint64_t position, uint32_t flags) noexcept {
  if (!m_stream) return false;
  if (path && *path) m_path = path;
  m_start = m_headerPosition = m_base = position;
  m_error.Reset();
  bool opened = !(flags & kOpenReadWriteShare) && bOpenStream(FILE_SHARE_READ);
  if (!opened) {
    if (flags & kOpenNoSecondAttempt) return false;
    m_error.Reset();
    if (!bOpenStream(FILE_SHARE_READ | FILE_SHARE_WRITE)) return false;
  }
  if (m_expectedStamp != kNoStamp && m_expectedStamp == m_info.stamp) return true;
  if (!(flags & kOpenHeaderOnly) && (m_flags & kContainerSearchPatches)) SearchPatches(flags);
  if (m_error.bIsError()) return false;
  if (flags & kOpenHeaderOnly) return true;
  if (m_flags & kContainerCompanion) return bAttachCompanion(flags);
  return true;
}

bool CLibraryContainer::bOpenStandard(const char16_t* path) noexcept {
  return bOpenEx(path, 0, kOpenReadWriteShare | kOpenHeaderOnly);
}

bool CLibraryContainer::bOpenStream(uint32_t share) noexcept {
  if (m_memory && m_memory->nState() == CMemoryStream::kClosed)
    m_memory->bAttach(const_cast<uint8_t*>(m_memoryData), m_memorySize);
  // A supplied inner stream may still be open; a file needs its path.
  bool supplied = m_memory || m_givenStream;
  const char16_t* path = m_memory ? u"" : m_path.c_str();
  bool ok = (supplied && m_stream->bIsOpen()) ||
            ((supplied || !m_path.empty()) &&
             m_stream->CStreamProxy::bOpen(path, GENERIC_READ, share, OPEN_EXISTING, kOpenFlags, nullptr));
  if (!ok) {
    TakeStreamError();
    return false;
  }
  if (bReadContainerHeader()) return true;
  m_stream->Close();
  return false;
}

bool CLibraryContainer::bOpenOnMemory(const uint8_t* data, uint32_t size, uint64_t position,
                                      uint32_t flags) noexcept {
  auto* memory = new (std::nothrow) CMemoryStream;
  if (!memory || !data) {
    if (memory) memory->Release();
    SetContainerError(kErrOpenFailed, nullptr);
    return false;
  }
  memory->bAttach(const_cast<uint8_t*>(data), size);
  m_stream.reset(new (std::nothrow) CKVFile(memory, kFileType));
  memory->Release();  // the proxy holds it
  m_memory = m_stream ? memory : nullptr;
  m_memoryData = data;
  m_memorySize = size;
  return m_stream && bOpenEx(u"", position, flags);
}

bool CLibraryContainer::bOpenResource(const void* module, const char16_t* type, uint32_t identifier) noexcept {
  SResourceBlock block;
  if (!bFindResource(module, type, identifier, block)) return false;
  return bOpenOnMemory(block.data, block.size, 0, kOpenNoSecondAttempt);
}

bool CLibraryContainer::bOpenOnStream(IXStream* stream) noexcept {
  if (!stream) return false;
  m_stream.reset(new (std::nothrow) CKVFile(stream, kFileType));
  m_givenStream = m_stream != nullptr;
  return m_stream && bOpen(u"", 0);
}

// ---- header ----

bool CLibraryContainer::bReadContainerHeader() noexcept {
  int64_t position = static_cast<int64_t>(m_start);
  m_stream->SetRequestedType(kFileType);
  if (!m_stream->bReadHeader(position)) return TakeStreamError(), false;
  uint8_t words[12];
  if (!m_stream->bReadAt(position, words, 12, nullptr)) return TakeStreamError(), false;
  auto u32 = [&](int at) {
    return uint32_t{words[at]} | uint32_t{words[at + 1]} << 8 | uint32_t{words[at + 2]} << 16 |
           uint32_t{words[at + 3]} << 24;
  };
  uint32_t version = u32(0);
  if (version >= kVersionLimit) return SetContainerError(kErrVersionTooNew, nullptr), false;
  if (version < kLowestVersion) return SetContainerError(kErrVersionTooOld, nullptr), false;
  m_version = version;
  m_flags = u32(4);
  if ((m_flags & kContainerInsideFileOnly) && m_start == 0)
    return SetContainerError(kErrInsideFileOnly, u"KVL_ERR=1"), false;
  uint32_t infoSize = u32(8);
  position += 12;
  uint64_t cursor = static_cast<uint64_t>(position);
  if (infoSize > 0) {
    if (!bReadInfoBlock(cursor, infoSize)) return false;
  } else {
    m_info.requiredRuntime = kRuntimeVersion;
  }
  if (m_info.requiredRuntime > kRuntimeVersion) return SetContainerError(kErrRuntimeTooOld, nullptr), false;
  uint8_t tail[12];
  if (!m_stream->bReadAt(static_cast<int64_t>(cursor), tail, 12, nullptr)) return TakeStreamError(), false;
  m_auxiliaryOffset = 0;
  for (int i = 7; i >= 0; --i) m_auxiliaryOffset = m_auxiliaryOffset << 8 | tail[i];
  uint32_t directorySize = uint32_t{tail[8]} | uint32_t{tail[9]} << 8 | uint32_t{tail[10]} << 16 |
                           uint32_t{tail[11]} << 24;
  cursor += 12;
  if (m_expectedStamp == kNoStamp || m_expectedStamp != m_info.stamp) {
    ClearDirectory();
    if (!bReadDirectoryBlock(cursor, directorySize)) return false;
  }
  cursor += directorySize;
  if (version >= kVerTrailer) {
    uint8_t skip[4];
    if (!m_stream->bReadAt(static_cast<int64_t>(cursor), skip, 4, nullptr)) return TakeStreamError(), false;
    cursor += 4 + (uint32_t{skip[0]} | uint32_t{skip[1]} << 8 | uint32_t{skip[2]} << 16 | uint32_t{skip[3]} << 24);
  }
  m_directoryEnd = cursor;
  m_headerPosition = cursor;
  m_base = version < kGapLimitVersion ? cursor + kDataGap : cursor;
  return true;
}

bool CLibraryContainer::bLoadEncoded(uint64_t position, uint32_t size, bool pack, bool cipher,
                                     CBinaryStream& out) noexcept {
  int64_t length = m_stream->nGetLength();
  if (length < 0 || position > static_cast<uint64_t>(length) || size > static_cast<uint64_t>(length) - position)
    return false;
  out.Init(cipher ? 1 : 0, pack ? 1 : 0, 0, 0, nullptr);
  if (cipher) out.SetPassword(secrets::ContainerPassword().c_str());
  uint32_t read = 0;
  if (!out.bLoadEncoded(*m_stream, size, static_cast<int64_t>(position), &read) || read != size || !out.bDecode())
    return false;
  out.nRewind();
  return true;
}

bool CLibraryContainer::bReadInfoBlock(uint64_t& position, uint32_t size) noexcept {
  CBinaryStream block;
  SContainerInfo info;
  if (!bLoadEncoded(position, size, true, true, block) || !bReadContainerInfo(block, m_version, info)) {
    SetContainerError(kErrOpenFailed, u"Bloc d'information de la KVL illisible");
    return false;
  }
  m_info = std::move(info);
  position += size;
  return true;
}

bool CLibraryContainer::bReadDirectoryBlock(uint64_t position, uint32_t size) noexcept {
  CBinaryStream block;
  bool encoded = m_version >= kVerCipheredDirectory;
  if (!bLoadEncoded(position, size, encoded, encoded, block) ||
      !m_heap || !bReadDirectory(block, m_version, *m_heap, this, m_elements)) {
    ClearDirectory();
    SetContainerError(kErrOpenFailed, u"Repertoire de la KVL illisible");
    return false;
  }
  IndexElements();
  return true;
}

void CLibraryContainer::IndexElements() noexcept {
  for (CLibraryElement* element : m_elements) {
    uint32_t kind = element->kind;
    if (kind == 0) continue;
    if (bIsProjectKind(kind)) {
      m_project = element;
      continue;
    }
    bool special = false;
    for (int slot = 0; slot < 4; ++slot)
      if (kind == kSpecialKinds[slot]) m_special[slot] = element, special = true;
    if (special || (element->flags & kElementHidden) || !*element->name || kind == kKindNested) continue;
    AddToNameIndex(element);
    if (!m_firstNamed) m_firstNamed = element;
  }
}

void CLibraryContainer::AddToNameIndex(CLibraryElement* element) noexcept {
  CFoldedName folded(element->name);
  uintptr_t first;
  if (m_nameIndex.bFindFolded(folded.psz(), &first)) {
    // Keep directory order among elements of the same name.
    auto* last = reinterpret_cast<CLibraryElement*>(first);
    while (last->sameName) last = last->sameName;
    last->sameName = element;
    return;
  }
  const char16_t* key = m_heap->pszCopy({folded.psz(), static_cast<size_t>(folded.nLength())});
  if (key) m_nameIndex.bInsertFolded(key, reinterpret_cast<uintptr_t>(element));
}

void CLibraryContainer::ClearDirectory() noexcept {
  m_nameIndex.Clear();
  m_pathCache.Clear();
  m_project = m_firstNamed = nullptr;
  for (CLibraryElement*& slot : m_special) slot = nullptr;
  if (m_elements.empty()) return;
  ReleaseElementFiles();
  for (CLibraryElement* element : m_elements) element->companion = nullptr;
  m_elements.clear();
  ++m_generation;
  // Elements may still be held by callers: keep their memory.
  m_retiredHeaps.push_back(std::move(m_heap));
  m_heap.reset(new (std::nothrow) CContainerHeap(m_useArena));
}

// ---- closing and reopening ----

bool CLibraryContainer::bReopen(uint32_t flags, CXError& error) noexcept {
  if (bIsOpen()) return true;
  if (flags & kReleaseKeepOpen) m_closeMarker = false;
  m_expectedStamp = m_info.stamp;
  bool ok = bOpenEx(u"", m_start, 0);
  m_expectedStamp = kNoStamp;
  if (ok) return true;
  error.CopyFrom(m_error);
  error.SetErrorKeepDetails(VmModuleInfo(), kErrOpenFailed, m_path.c_str());
  error.AddFormattedText(u"Reouverture de la KVL : %s", m_path.c_str());
  return false;
}

void CLibraryContainer::Release(uint32_t flags) noexcept {
  if (flags & kReleaseKeepOpen) m_closeMarker = false;
  if ((flags & kReleaseCloseIfAsked) && (m_flags & kContainerCloseBetweenUses)) m_closeMarker = true;
  if (m_closeMarker) Close();
}

void CLibraryContainer::Close() noexcept {
  for (CLibraryContainer* patch : m_patches) patch->Close();
  for (CLibraryContainer* companion : m_companions) companion->Close();
  if (m_stream) m_stream->Close();
}

void CLibraryContainer::CloseAll() noexcept {
  std::vector<CXKVLElement*> streams;
  streams.swap(m_elementStreams);
  for (CXKVLElement* stream : streams) stream->Invalidate();
  Close();
}

void CLibraryContainer::Reset() noexcept {
  ReleaseExternals();
  ClearDirectory();
  m_start = m_headerPosition = m_base = m_directoryEnd = 0;
  CloseAll();
}

ILibraryContainer* pQueryContainerProxy(uint32_t classId) noexcept {
  if (classId != kProxyLibraryContainer && classId != kProxyLibraryContainerToo) return nullptr;
  return new (std::nothrow) CLibraryContainer();
}

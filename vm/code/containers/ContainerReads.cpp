// Reading the byte ranges of a library container's elements, and the
// element streams over them.
#include <algorithm>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/elementfile/ElementFile.h"
#include "common/errors/ModuleMessages.h"
#include "common/security/Secrets.h"
#include "common/streams/FileStream.h"
#include "common/streams/ReadOnlyStream.h"
#include "common/kvfile/KVFile.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/ElementStream.h"
#include "vm/code/containers/LibraryContainer.h"

using namespace kvl;

// Reads from the container that owns the element, because the offsets, version and stream must all
// belong together; a null element, or one without an owner, reads from this container. The bytes
// are loaded into a local block under the owner's lock, and the caller's buffer is touched only
// once that load has succeeded. Failure details are gathered in the owner's m_error and copied
// here when the two containers differ.
bool CLibraryContainer::bReadRange(CLibraryElement* element, uint64_t offset, uint32_t size, bool pack,
                                   bool cipher, CBinaryStream& buffer) noexcept {
  CLibraryContainer& owner = element && element->owner ? *element->owner : *this;
  CBinaryStream block;
  bool ok;
  {
    owner.m_lock.Enter();
    bool wasOpen = owner.bIsOpen();
    // Must be sampled before bReopen: read afterwards, both sides of the comparison below would be
    // equal and a changed directory would go unnoticed.
    uint32_t generation = owner.m_generation;
    CXError reopenError;
    ok = wasOpen || owner.bReopen(0, reopenError);
    if (!ok) owner.m_error.CopyFrom(reopenError);
    // A reopen that re-read a changed directory leaves this element stale.
    if (ok && element && generation != owner.m_generation) {
      owner.m_error.SetError(VmModuleInfo(), kErrOpenFailed, owner.m_path.c_str());
      owner.m_error.AddFormattedText(u"Reouverture de la KVL : %s", owner.m_path.c_str());
      ok = false;
    }
    // The short circuit matters: after a failed reopen or a generation change the offset no longer
    // stands for anything, so nothing is loaded.
    ok = ok && owner.bLoadEncoded(owner.nAbsolute(offset), size, pack, cipher, block);
    // Closes only what this call opened, and only when m_closeMarker is set; a container that was
    // open on entry stays open for its other users.
    if (!wasOpen && owner.m_closeMarker) owner.m_stream->Close();
    owner.m_lock.Leave();
  }
  if (!ok) {
    // An error already present in the owner is kept, being more precise; the general read error is
    // set only when there is none.
    if (!owner.m_error.bIsError()) {
      owner.m_error.SetError(VmModuleInfo(), kErrElementRead, element ? element->name : u"");
      owner.m_error.AddText(u"Echec lecture");
    }
    if (&owner != this) m_error.CopyFrom(owner.m_error);
    return false;
  }
  buffer.Init(0, 0, 0, 0, nullptr);
  return buffer.AssignFrom(block);
}

// Common path for main and second parts, chosen by second. An external element is first resolved
// to the element that really holds the data, and the same request is repeated on that element's
// container. partLanguage is written only on success and tells which language was actually served,
// which can differ from the one asked for.
bool CLibraryContainer::bReadMain(CLibraryElement* element, CBinaryStream& buffer, uint32_t language, bool second,
                                  uint32_t* partLanguage) noexcept {
  if (element && (element->flags & kElementExternal)) {
    CLibraryElement* found = pResolveExternal(element);
    bool ok = found && found->owner->bReadMain(found, buffer, language, second, partLanguage);
    if (found) {
      // The error is taken over before Release, while this call still holds the found container.
      if (!ok) m_error.CopyFrom(found->owner->m_error);
      found->owner->Release(kReleaseCloseIfAsked);
    }
    return ok;
  }
  const CLibraryElement* holder = element;
  const SPartRecord* part = pPartForLanguage(element, language, second, &holder);
  if (!part) return false;
  // pPartForLanguage may pick a part that belongs to another element. From here on the owner, the
  // flags and the offset must come from that holder; mixing them with the requested element would
  // read the wrong range.
  element = const_cast<CLibraryElement*>(holder);
  const CLibraryContainer& owner = element->owner ? *element->owner : *this;
  // Before kVerPackFlag packing is one setting for the whole container and nothing is ciphered;
  // from that version on each element carries its own two flags.
  bool pack = owner.m_version < kVerPackFlag ? (owner.m_flags & kContainerPackMainParts) != 0
                                              : (element->flags & kElementPacked) != 0;
  bool cipher = owner.m_version >= kVerPackFlag && (element->flags & kElementCiphered) != 0;
  if (!second) {
    if (!bReadRange(element, part->offset, part->size, pack, cipher, buffer)) return false;
  } else if (!bReadRange(element, part->offset, part->size, false, false, buffer)) {
    return false;
  }
  if (partLanguage) *partLanguage = part->language;
  return true;
}

bool CLibraryContainer::bReadMainPart(CLibraryElement* element, CBinaryStream& buffer, uint32_t language,
                                      uint32_t* partLanguage) noexcept {
  return bReadMain(element, buffer, language, false, partLanguage);
}

bool CLibraryContainer::bReadSecondPart(CLibraryElement* element, CBinaryStream& buffer, uint32_t language) noexcept {
  return bReadMain(element, buffer, language, true, nullptr);
}

// Blocks A, B and C are read as stored, with neither unpacking nor deciphering. The null test has
// to come first, since the offset and size are taken from the element; a null element gives false
// without setting an error.
bool CLibraryContainer::bReadBlockA(CLibraryElement* element, CBinaryStream& buffer) noexcept {
  return element && bReadRange(element, element->blockAOffset, element->blockASize, false, false, buffer);
}

bool CLibraryContainer::bReadBlockB(CLibraryElement* element, CBinaryStream& buffer) noexcept {
  return element && bReadRange(element, element->blockBOffset, element->blockBSize, false, false, buffer);
}

bool CLibraryContainer::bReadBlockC(CLibraryElement* element, CBinaryStream& buffer) noexcept {
  return element && bReadRange(element, element->blockCOffset, element->blockCSize, false, false, buffer);
}

// The range belongs to the container itself, hence the null element: no redirection to an owner
// and no generation check.
bool CLibraryContainer::bReadInfoData2(CBinaryStream& buffer) noexcept {
  return bReadRange(nullptr, m_info.data2Offset, m_info.data2Size, false, false, buffer);
}

// Adds up the parts of all languages, not just one. The sum is 64 bits wide because the 32-bit
// sizes can exceed that range together: two parts of 3,000,000,000 bytes give 6,000,000,000. The
// element must not be null.
uint64_t CLibraryContainer::nTotalSize(const CLibraryElement* element, bool second) const noexcept {
  uint64_t total = 0;
  uint32_t n = second ? element->secondCount : element->mainCount;
  const SPartRecord* parts = second ? element->secondParts : element->mainParts;
  for (uint32_t i = 0; i < n; ++i) total += parts[i].size;
  return total;
}

// Tells whether the parts and blocks of this container's own elements end inside the file.
// Elements of another owner and external ones pass unchecked, since their offsets refer to a
// different file. Without a stream, or with a negative length, the answer is false.
bool CLibraryContainer::bDataWithinFile() const noexcept {
  const int64_t length = m_stream ? m_stream->nGetLength() : -1;
  if (length < 0) return false;
  // Written with subtractions so that offset + size cannot wrap. With a length of 1000 and m_base
  // 200, 800 bytes remain: offset 700 with size 100 fits, with size 101 it does not. An empty
  // range passes whatever its offset.
  auto inside = [&](uint64_t offset, uint32_t size) {
    return size == 0 || (offset <= uint64_t(length) - m_base && size <= uint64_t(length) - m_base - offset);
  };
  auto partsInside = [&](const SPartRecord* parts, uint32_t count) {
    return std::all_of(parts, parts + count, [&](const SPartRecord& part) { return inside(part.offset, part.size); });
  };
  // Has to precede the first use of inside, whose length minus m_base would otherwise wrap to a
  // huge value.
  if (m_base > uint64_t(length)) return false;
  return std::all_of(m_elements.begin(), m_elements.end(), [&](const CLibraryElement* element) {
    if ((element->owner && element->owner != this) || (element->flags & kElementExternal)) return true;
    return partsInside(element->mainParts, element->mainCount) &&
           partsInside(element->secondParts, element->secondCount) &&
           inside(element->blockAOffset, element->blockASize) && inside(element->blockBOffset, element->blockBSize) &&
           inside(element->blockCOffset, element->blockCSize);
  });
}

// Finishes a lookup of nReadElement. A request without a buffer only asks whether the element
// exists, so it succeeds without reading. Elements stored as project files go through their
// element file; the others deliver their second part. The element's owner is dereferenced
// unchecked and must be set.
int32_t CLibraryContainer::nReadFound(CLibraryElement* element, SElementRequest& request, CXError& error) noexcept {
  if (request.foundContainer) *request.foundContainer = element->owner;
  if (!request.buffer) return kElementFound;
  if (element->nStorageKind() == kStorageProjectFile)
    return element->owner->nReadElementFile(element, *request.buffer, request.language, error);
  if (!element->owner->bReadSecondPart(element, *request.buffer, request.language)) {
    error.CopyFrom(element->owner->m_error);
    error.AddText(u"Echec ressource");
    return kElementFailed;
  }
  return kElementFound;
}

// Looks an element up by name when a non-empty one is given, otherwise by identifier. No match
// gives kElementNotHere and leaves error alone, so the caller can tell an absent element from one
// that could not be read.
int32_t CLibraryContainer::nReadElement(SElementRequest& request, CXError& error) noexcept {
  CXError reopenError;
  // Remembered so that the Release at the end answers only a reopen made here.
  bool reopened = !bIsOpen() && m_closeMarker;
  if (reopened && !bReopen(0, reopenError)) {
    error.CopyFrom(reopenError);
    return kElementFailed;
  }
  CLibraryElement* element = nullptr;
  if (request.name && *request.name) {
    const char16_t* path = request.path && *request.path ? request.path : request.name;
    const char16_t* fileName = path;
    // Keeps what follows the last separator of either kind: "img/icons\logo.png" gives "logo.png",
    // and a path without separators is kept whole.
    for (const char16_t* p = path; *p; ++p)
      if (*p == u'\\' || *p == u'/') fileName = p + 1;
    // Patches are asked before the container's own directory, so an element in a patch replaces
    // the one here; the first patch that has it wins.
    for (CLibraryContainer* patch : m_patches)
      if ((element = patch->pFindElementForRead(request.name, fileName))) break;
    if (!element) element = pFindElementForRead(request.name, fileName);
    if (element && request.foundIdentifier) *request.foundIdentifier = element->identifier;
  } else {
    element = pFindElementById(request.identifier);
    if (element && request.foundName) *request.foundName = element->name;
  }
  if (request.foundElement) *request.foundElement = element;
  int32_t result = element ? nReadFound(element, request, error) : kElementNotHere;
  if (reopened) Release(kReleaseCloseIfAsked);
  return result;
}

// Gives a stream over a whole separate file when filePath is set, else over main part 0 of the
// element. The new stream carries two references, one for the container's list and one for the
// caller, who must release it. Null means the allocation failed.
CXKVLElement* CLibraryContainer::pCreateElementStream(CLibraryElement* element, const char16_t* filePath) noexcept {
  CXKVLElement* stream;
  if (filePath && *filePath) {
    CFileStream probe;
    // Stays -1 when the file cannot be opened; the stream is created all the same.
    int64_t size = -1;
    if (probe.bOpen(filePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                    FILE_FLAG_RANDOM_ACCESS, nullptr)) {
      size = probe.nGetLength();
      probe.Close();
    }
    stream = new (std::nothrow) CXKVLElement(this, m_path, filePath, nullptr, 0, 0, size);
  } else {
    // An element without main parts gets a stream of size 0, which reports that it has no data.
    // Path and memory come from the owner, whose file the offset refers to, while this container
    // is the one that lists the stream.
    const SPartRecord* part = element && element->mainCount ? &element->mainParts[0] : nullptr;
    CLibraryContainer& owner = element && element->owner ? *element->owner : *this;
    uint64_t base = part ? owner.nAbsolute(part->offset) : 0;
    stream = new (std::nothrow) CXKVLElement(this, m_path, owner.m_path, owner.m_memoryData, owner.m_memorySize,
                                             base, part ? part->size : 0);
  }
  if (!stream) return nullptr;
  stream->AddRef();  // the container's own reference, dropped by CloseAll
  m_elementStreams.push_back(stream);
  return stream;
}

// Removes the list entry only; the reference behind it is left for the caller to drop. A stream
// that is not listed is ignored.
void CLibraryContainer::UnlinkElementStream(CXKVLElement* stream) noexcept {
  auto it = std::find(m_elementStreams.begin(), m_elementStreams.end(), stream);
  if (it != m_elementStreams.end()) m_elementStreams.erase(it);
}

// Opens the file once and caches it in the element, so later calls return the same object until
// ReleaseElementFiles deletes it. Ownership forms a chain: the file holds the adapter, and the
// adapter holds the stream. nReadElementFile calls this under m_lock, which guards the cached
// pointer.
CEltProjetFile* CLibraryContainer::pOpenElementFile(CLibraryElement* element, CXError& error) noexcept {
  if (!element || element->nStorageKind() != kStorageProjectFile) return nullptr;
  if (element->elementFile) return element->elementFile;
  CXKVLElement* stream = pCreateElementStream(element, nullptr);
  if (!stream) return nullptr;
  auto* adapter = new (std::nothrow) CReadOnlyStream(stream);
  stream->Release();  // the adapter holds it
  if (!adapter) return nullptr;
  auto* file = new (std::nothrow) CEltProjetFile(adapter, element->kind);
  adapter->Release();  // the file holds it
  if (!file) return nullptr;
  if (!file->bOpen(element->path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                   FILE_FLAG_RANDOM_ACCESS)) {
    CXError* cause = file->pGetError();
    if (cause && cause->bIsError()) error.CopyFrom(*cause);
    // Nothing stays behind: the container's link, then the file and with it
    // the stream.
    UnlinkElementStream(stream);
    stream->Release();
    delete file;
    return nullptr;
  }
  element->elementFile = file;
  return file;
}

int32_t CLibraryContainer::nReadElementFile(CLibraryElement* element, CBinaryStream& buffer, uint32_t language,
                                            CXError& error) noexcept {
  m_lock.Enter();
  CXError cause;
  CEltProjetFile* file = pOpenElementFile(element, cause);
  std::vector<uint8_t> bytes;
  bool read = false;
  if (file) {
    // The element's data is its part of kind 3, else part 1.
    int32_t index = file->nFindPart(kElementFileDataPart);
    read = file->bReadPart(index >= 0 ? static_cast<uint32_t>(index) : 1, bytes, static_cast<int32_t>(language),
                           nullptr, kVariantFallback);
  }
  m_lock.Leave();
  if (read) {
    buffer.Init(0, 0, 0, 0, nullptr);
    // An empty part is a success and leaves the buffer empty. The rewind lets the caller read from
    // the first byte instead of from where the writing stopped.
    read = bytes.empty() || buffer.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    buffer.nRewind();
  }
  if (read) return kElementFound;
  error.SetError(VmModuleInfo(), kErrElementRead, element->name);
  error.AddText(file ? u"Echec lecture" : u"Echec ouverture");
  return kElementFailed;
}

// Clearing the pointer after the delete makes the next pOpenElementFile open the file anew instead
// of returning a freed one.
void CLibraryContainer::ReleaseElementFiles() noexcept {
  for (CLibraryElement* element : m_elements) {
    delete element->elementFile;  // closes it and drops its element stream
    element->elementFile = nullptr;
  }
}

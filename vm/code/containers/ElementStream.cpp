/*
 * Serves reads from a slice of a container's file, from a memory block, or from a separate file.
 * The underlying stream is created by bOpenFile when first needed, and caller positions are
 * shifted by m_base before they reach it. bRead and bReadAt meet in bReadRange, which checks the
 * bounds. The stream and its container know each other: the destructor takes the stream off the
 * container's list, while Invalidate cuts the link from the container's side.
 */
#include "vm/code/containers/ElementStream.h"

#include <new>

#include "common/errors/ModuleMessages.h"
#include "common/streams/FileStream.h"
#include "common/streams/MemoryStream.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/LibraryContainer.h"

using namespace kvl;

// Opens nothing yet. The memory block is kept by pointer, not copied, so it must outlive the reads
// made through this stream.
CXKVLElement::CXKVLElement(CLibraryContainer* container, const std::u16string& containerPath,
                           const std::u16string& path, const uint8_t* memory, uint32_t memorySize, uint64_t base,
                           int64_t size) noexcept
    : m_container(container),
      m_containerPath(containerPath),
      m_filePath(path),
      m_memory(memory),
      m_memorySize(memorySize),
      m_base(base),
      m_size(size) {}

CXKVLElement::~CXKVLElement() {
  if (m_file) {
    m_file->Close();
    m_file->Release();
  }
  // Null after Invalidate, in which case the container is not called back.
  if (m_container) m_container->UnlinkElementStream(this);
}

// Release has to come last, since it may destroy this object. Clearing m_container before it keeps
// the destructor from changing the container's list while the container is closing its streams.
void CXKVLElement::Invalidate() noexcept {
  if (m_file) m_file->Close();
  m_size = 0;
  m_container = nullptr;
  Release();
}

// True means failure for the callers. Only a size of exactly 0 counts; an unmeasured file (-1)
// gets past, so that opening it can report the file's own error.
bool CXKVLElement::bNoData(CXError* error) noexcept {
  if (m_size != 0) return false;
  if (error) {
    error->SetError(VmModuleInfo(), kErrNoData, m_containerPath.c_str());
  }
  return true;
}

// Copies only an error that is really set, so the caller's object is not overwritten with an empty
// one.
void CXKVLElement::CopyFileError(CXError* error) noexcept {
  CXError* inner = m_file ? m_file->pGetError() : nullptr;
  if (error && inner && inner->bIsError()) error->CopyFrom(*inner);
}

// Leaves the file open and placed at the start of the range. The stream object is created once and
// kept; a closed one is opened again, and one already open is merely moved back to m_base.
bool CXKVLElement::bOpenFile(CXError* error) noexcept {
  if (bNoData(error)) return false;
  if (!m_file) {
    if (m_memory) {
      auto* memory = new (std::nothrow) CMemoryStream;
      if (memory) memory->bAttach(const_cast<uint8_t*>(m_memory), m_memorySize);
      m_file = memory;
    } else {
      m_file = new (std::nothrow) CFileStream;
    }
    if (!m_file) return false;
  }
  if (!m_file->bIsOpen()) {
    // Attached at each opening, not only at creation, so a reopen after Close does not depend on
    // the earlier attachment.
    if (m_memory) static_cast<CMemoryStream*>(m_file)->bAttach(const_cast<uint8_t*>(m_memory), m_memorySize);
    const char16_t* path = m_memory ? u"" : m_filePath.c_str();
    if (!m_file->bOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                       FILE_FLAG_RANDOM_ACCESS, nullptr)) {
      CopyFileError(error);
      return false;
    }
  }
  if (!m_file->bSeek(static_cast<int64_t>(m_base), kSeekBegin)) {
    CopyFileError(error);
    return false;
  }
  return true;
}

// The path given here only serves pszPath and the error texts; what is opened was fixed by the
// constructor. The access arguments are ignored and the file is opened for reading.
bool CXKVLElement::bOpen(CXError* error, const char16_t* path, uint32_t, uint32_t, uint32_t, uint32_t,
                         uint32_t) noexcept {
  m_openPath = path ? path : u"";
  return bOpenFile(error);
}

bool CXKVLElement::bReopen(CXError* error, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) noexcept {
  if (m_file) m_file->Close();
  return bOpenFile(error);
}

bool CXKVLElement::Close(CXError*) noexcept { return !m_file || m_file->Close(); }

bool CXKVLElement::bIsOpen(CXError*) noexcept { return m_file && m_file->bIsOpen(); }

int64_t CXKVLElement::nGetLength(CXError* error) noexcept { return bNoData(error) ? -1 : m_size; }

// Converts a file position to one in the range: with m_base 4096, file position 4196 is 100.
// Before the file exists the answer is 0.
int64_t CXKVLElement::nGetPosition(CXError*) noexcept {
  return m_file ? m_file->nGetPosition() - static_cast<int64_t>(m_base) : 0;
}

// The read pointer decides how the end is treated. With it, a request is cut to what remains;
// without it, the request must fit entirely. For a size of 100, position 90 and count 20, the
// first case reads 10 bytes and the second fails. A negative position fails in both.
bool CXKVLElement::bReadRange(CXError* error, int64_t position, void* buffer, uint32_t count,
                              uint32_t* read) noexcept {
  if (read) *read = 0;
  if (bNoData(error)) return false;
  if (!m_file || !m_file->bIsOpen()) {
    if (!bOpenFile(error)) return false;
  }
  bool beyond = position < 0 || static_cast<uint64_t>(position) + count > static_cast<uint64_t>(m_size);
  if (read && position >= 0) {
    if (position >= m_size) return true;  // end of the data
    if (beyond) count = static_cast<uint32_t>(m_size - position);
  } else if (beyond) {
    if (error) {
      error->Reset();
      error->SetResourceError(VmModuleInfo(), kMsgReadBeyond, m_openPath.c_str());
      error->nLevel = kErrorLevelError;
      error->AddText(u"CXKVLElement::bRead -> lecture dans un element de KVL");
      error->AddFormattedText(u" - taille de l'element : %u", static_cast<uint32_t>(m_size));
      error->AddFormattedText(u" - offset de lecture : %u", static_cast<uint32_t>(position));
      error->AddFormattedText(u" - taille a lire : %u", count);
    }
    return false;
  }
  if (!m_file->bReadAt(static_cast<int64_t>(m_base) + position, buffer, count, read)) {
    CopyFileError(error);
    return false;
  }
  return true;
}

// On a stream never opened the position is 0, matching where bOpenFile places the file, so the
// first read starts at the range's first byte.
bool CXKVLElement::bRead(CXError* error, void* buffer, uint32_t count, uint32_t* read) noexcept {
  return bReadRange(error, nGetPosition(error), buffer, count, read);
}

bool CXKVLElement::bReadAt(CXError* error, int64_t position, void* buffer, uint32_t count,
                           uint32_t* read) noexcept {
  return bReadRange(error, position, buffer, count, read);
}

// An offset from the end is subtracted: size 100 and offset 10 lead to 90. The target must be an
// existing byte, here 0 to 99, so position 100 is refused.
bool CXKVLElement::bSeek(CXError* error, int64_t offset, uint32_t origin) noexcept {
  if (bNoData(error)) return false;
  if (!m_file || !m_file->bIsOpen()) {
    if (!bOpenFile(error)) return false;
  }
  int64_t target = offset;
  if (origin == kSeekCurrent)
    target = nGetPosition(error) + offset;
  else if (origin == kSeekEnd)
    target = m_size - offset;
  if (target < 0 || target >= m_size) {
    if (error) {
      error->Reset();
      error->SetResourceError(VmModuleInfo(), kMsgSeekBeyond, m_openPath.c_str());
      error->nLevel = kErrorLevelError;
      error->AddText(u"CXKVLElement::bSeek -> position dans un element de KVL");
      error->AddFormattedText(u" - taille de l'element : %u", static_cast<uint32_t>(m_size));
      error->AddFormattedText(u" - offset de position : %u", static_cast<uint32_t>(target));
    }
    return false;
  }
  if (!m_file->bSeek(static_cast<int64_t>(m_base) + target, kSeekBegin)) {
    CopyFileError(error);
    return false;
  }
  return true;
}

// Unlike bRead, this does not open the file on demand; a bOpen, a bounded read or a seek must have
// come before.
bool CXKVLElement::bReadLineW(CXError* error, char16_t* buffer, uint32_t capacity, bool* truncated,
                              uint32_t flags) noexcept {
  if (bNoData(error) || !m_file) return false;
  if (m_file->bReadLineW(buffer, capacity, truncated, flags)) return true;
  CopyFileError(error);
  return false;
}

#include "controls/objectmodel/containers/TextSource.h"

#include <cstring>
#include <new>

#include "controls/objectmodel/component/ControlsModule.h"

CTextSource::CTextSource(ITextSourceOwner* owner, const char16_t* name1, const char16_t* name2) noexcept
    : owner_(owner) {
  // Failures name the control library.
  if (m_error) m_error->Release();
  m_error = new (std::nothrow) CXError(ControlsModuleInfo());
  try {
    name1_ = name1 ? name1 : u"";
    name2_ = name2 ? name2 : u"";
  } catch (...) {
    owner_ = nullptr;
  }
}

bool CTextSource::bSetPath(const char16_t* path) noexcept {
  try {
    path_ = path ? path : u"";
  } catch (...) {
    path_.clear();
    return false;
  }
  return true;
}

bool CTextSource::bOpen(const char16_t* path, uint32_t access, uint32_t, uint32_t disposition, uint32_t,
                        bool* created) noexcept {
  if (created) *created = false;
  bSetPath(path);
  if (disposition != OPEN_EXISTING || state_ != kClosed || !owner_) return false;
  if (access == GENERIC_READ) {
    state_ = kOpen;
    mode_ = 0;
    if (!owner_->bGetNamedBlock(name1_.c_str(), name2_.c_str(), &start_, &size_) || (!start_ && size_)) {
      start_ = nullptr;
      size_ = 0;
      return false;
    }
    mode_ = kRead;
    position_ = 0;
    return true;
  }
  if (access == GENERIC_WRITE) {
    state_ = kOpen;
    mode_ = kWrite;
    return true;
  }
  return false;
}

bool CTextSource::Close() noexcept {
  state_ = kClosed;
  mode_ = 0;
  start_ = nullptr;
  position_ = size_ = 0;
  return true;
}

bool CTextSource::bRead(void* buffer, uint32_t count, uint32_t* read) noexcept {
  if (read) *read = 0;
  if (!bReadable()) return false;
  uint32_t left = size_ - position_;
  if (count > left) {
    if (!read) return false;
    count = left;
  }
  if (count) std::memcpy(buffer, start_ + position_, count);
  position_ += count;
  if (read) *read = count;
  return true;
}

bool CTextSource::bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept {
  if (read) *read = 0;
  return bSeek(position, kSeekBegin) && bRead(buffer, count, read);
}

bool CTextSource::bSeek(int64_t distance, uint32_t method) noexcept {
  if (!bReadable() || bWritable()) return false;
  int64_t target;
  switch (method) {
    case kSeekBegin: target = distance; break;
    case kSeekCurrent: target = int64_t{position_} + distance; break;
    case kSeekEnd: target = int64_t{size_} + distance; break;
    default: return false;
  }
  if (target < 0 || target >= int64_t{size_}) return false;
  position_ = uint32_t(target);
  return true;
}

bool CTextSource::bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept {
  if (written) *written = 0;
  if (!bWritable() || (!buffer && count)) return false;
  if (!owner_->bStoreNamedBlock(name1_.c_str(), name2_.c_str(), buffer, count)) return false;
  if (written) *written = count;
  return true;
}

bool CTextSource::bWriteAt(int64_t, const void*, uint32_t, uint32_t* written) noexcept {
  if (written) *written = 0;
  return false;
}

int64_t CTextSource::nGetLength() noexcept { return bReadable() ? int64_t{size_} : -1; }

uint32_t CTextSource::nGetAccessMode() noexcept {
  return (mode_ & kRead ? GENERIC_READ : 0) | (mode_ & kWrite ? GENERIC_WRITE : 0);
}

#pragma once
// CTextSource: a stream over a block of bytes that its owner keeps under two
// names. Opening it for reading asks the owner for the block; opening it
// for writing makes every write a new block the owner stores under the
// names. Operations in the wrong state or mode answer 0.
#include <cstdint>
#include <string>

#include "common/streams/StreamBase.h"
#include "common/streams/TextSourceOwner.h"

class CTextSource final : public CStreamBase {
 public:
  CTextSource(ITextSourceOwner* owner, const char16_t* name1, const char16_t* name2) noexcept;

  // Only OPEN_EXISTING of a closed stream opens, for GENERIC_READ or
  // GENERIC_WRITE alone. A read open the owner gives no block for answers 0
  // and leaves the stream open but neither readable nor writable.
  bool bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
             bool* created) noexcept override;
  bool Close() noexcept override;
  bool bReopen(uint32_t, uint32_t, uint32_t, uint32_t) noexcept override { return false; }
  bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bWriteAt(int64_t, const void*, uint32_t, uint32_t* written) noexcept override;
  bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept override;
  // Only while readable and not writable; a target at or past the end fails.
  bool bSeek(int64_t distance, uint32_t method) noexcept override;
  int64_t nGetLength() noexcept override;
  int64_t nSeekToEnd() noexcept override { return -1; }
  bool bFlush() noexcept override { return false; }
  bool bSetLength(int64_t, uint32_t) noexcept override { return false; }
  bool bGrowBy(int64_t) noexcept override { return false; }
  bool bLock(int64_t, int64_t) noexcept override { return false; }
  bool bUnlock(int64_t, int64_t) noexcept override { return false; }
  const char16_t* pszPath() noexcept override { return path_.c_str(); }
  int64_t nGetPosition() noexcept override { return position_; }
  bool bIsOpen() noexcept override { return state_ == kOpen; }
  bool bSetPath(const char16_t* path) noexcept override;
  uint32_t nGetAccessMode() noexcept override;

 private:
  enum State : uint32_t { kClosed = 0, kOpen = 1 };
  enum Mode : uint32_t { kRead = 1, kWrite = 2 };

  bool bReadable() const noexcept { return state_ == kOpen && (mode_ & kRead); }
  bool bWritable() const noexcept { return state_ == kOpen && (mode_ & kWrite); }

  ITextSourceOwner* owner_;
  std::u16string name1_, name2_, path_;
  State state_ = kClosed;
  uint32_t mode_ = 0;
  const uint8_t* start_ = nullptr;
  uint32_t position_ = 0;
  uint32_t size_ = 0;
};

#pragma once
// CFrameBuffer: one frame in memory (reference-counted), with a second
// block for its packed form; CFrameBufferPool keeps up to 201 of them for
// reuse, trimming large blocks when they come back, so that a warm
// connection allocates nothing per request.
#include <atomic>
#include <cstdint>
#include <mutex>

class CFrameBufferPool;

class CFrameBuffer {
 public:
  static constexpr uint32_t kMinimumSize = 27;
  static constexpr uint32_t kInitialSize = 1024;

  CFrameBuffer(const CFrameBuffer&) = delete;
  CFrameBuffer& operator=(const CFrameBuffer&) = delete;

  void AddRef() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
  // The last reference gives the buffer back to its pool.
  void Release() noexcept;

  // Sets the length and makes the block hold at least max(n, 27) bytes; a
  // block that must grow is replaced (its bytes are not kept) by one of n
  // rounded down to 1024 plus 1024. Throws std::bad_alloc.
  uint8_t* pSetSize(uint32_t n);
  // The work block, at least n bytes (rounded up past a 1024 boundary).
  uint8_t* pWorkBlock(uint32_t n);
  // Hands the data block to the caller (freed with std::free); the buffer
  // is left without blocks.
  uint8_t* pTakeData(uint32_t* length) noexcept;

  uint8_t* pData() noexcept { return m_data; }
  const uint8_t* pData() const noexcept { return m_data; }
  uint32_t nLength() const noexcept { return m_length; }
  void SetLength(uint32_t n) noexcept { m_length = n; }
  uint32_t nCapacity() const noexcept { return m_capacity; }
  uint8_t* pWork() noexcept { return m_work; }
  uint32_t nWorkCapacity() const noexcept { return m_workCapacity; }
  int32_t nReferences() const noexcept { return m_references.load(); }

 private:
  friend class CFrameBufferPool;
  explicit CFrameBuffer(CFrameBufferPool& pool) noexcept : m_pool(pool) {}
  ~CFrameBuffer();
  void FreeData() noexcept;
  void FreeWork() noexcept;

  CFrameBufferPool& m_pool;
  uint8_t* m_data = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_length = 0;
  uint8_t* m_work = nullptr;
  uint32_t m_workCapacity = 0;
  CFrameBuffer* m_poolLink = nullptr;
  uint32_t m_linkLength = 0;
  std::atomic<int32_t> m_references{0};
};

class CFrameBufferPool {
 public:
  static constexpr uint32_t kMaximumPooled = 201;
  static constexpr uint32_t kLargestKeptData = 4096;
  static constexpr uint32_t kLargestKeptWork = 6144;

  CFrameBufferPool() = default;
  ~CFrameBufferPool() { Destroy(); }
  CFrameBufferPool(const CFrameBufferPool&) = delete;
  CFrameBufferPool& operator=(const CFrameBufferPool&) = delete;

  // A pooled buffer, or a new one with a 1024-byte block; one reference.
  CFrameBuffer* pTake();
  void GiveBack(CFrameBuffer* buffer) noexcept;
  void Destroy() noexcept;
  uint32_t nPooled() const;

 private:
  mutable std::mutex m_lock;
  CFrameBuffer* m_free = nullptr;
  uint32_t m_count = 0;
};

// One reference of a frame buffer, given back at the end of its scope.
class CFrameBufferHold {
 public:
  explicit CFrameBufferHold(CFrameBuffer* buffer = nullptr) noexcept : m_buffer(buffer) {}
  ~CFrameBufferHold() { Reset(); }
  CFrameBufferHold(const CFrameBufferHold&) = delete;
  CFrameBufferHold& operator=(const CFrameBufferHold&) = delete;
  CFrameBuffer* operator->() const noexcept { return m_buffer; }
  CFrameBuffer* pGet() const noexcept { return m_buffer; }
  CFrameBuffer* pDetach() noexcept {
    CFrameBuffer* buffer = m_buffer;
    m_buffer = nullptr;
    return buffer;
  }
  void Reset(CFrameBuffer* buffer = nullptr) noexcept {
    if (m_buffer) m_buffer->Release();
    m_buffer = buffer;
  }

 private:
  CFrameBuffer* m_buffer;
};

#include "database/clientserver/frames/FrameBuffer.h"

#include <cstdlib>
#include <new>

namespace {

uint8_t* pNewBlock(uint32_t n) {
  auto* block = static_cast<uint8_t*>(std::malloc(n));
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

CFrameBuffer::~CFrameBuffer() {
  FreeData();
  FreeWork();
}

void CFrameBuffer::FreeData() noexcept {
  std::free(m_data);
  m_data = nullptr;
  m_capacity = 0;
}

void CFrameBuffer::FreeWork() noexcept {
  std::free(m_work);
  m_work = nullptr;
  m_workCapacity = 0;
}

void CFrameBuffer::Release() noexcept {
  if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) m_pool.GiveBack(this);
}

uint8_t* CFrameBuffer::pSetSize(uint32_t n) {
  m_poolLink = nullptr;
  m_linkLength = 0;
  m_length = n;
  const uint32_t needed = n < kMinimumSize ? kMinimumSize : n;
  if (needed > m_capacity || !m_data) {
    FreeData();
    const uint64_t capacity = uint64_t(needed) / 1024 * 1024 + 1024;
    if (capacity > UINT32_MAX) throw std::bad_alloc();
    m_data = pNewBlock(uint32_t(capacity));
    m_capacity = uint32_t(capacity);
  }
  return m_data;
}

uint8_t* CFrameBuffer::pWorkBlock(uint32_t n) {
  if (n > m_workCapacity || !m_work) {
    FreeWork();
    const uint64_t capacity = uint64_t(n) / 1024 * 1024 + 1024;
    if (capacity > UINT32_MAX) throw std::bad_alloc();
    m_work = pNewBlock(uint32_t(capacity));
    m_workCapacity = uint32_t(capacity);
  }
  return m_work;
}

uint8_t* CFrameBuffer::pTakeData(uint32_t* length) noexcept {
  uint8_t* data = m_data;
  *length = m_length;
  m_data = nullptr;
  m_capacity = 0;
  m_length = 0;
  FreeWork();
  return data;
}

CFrameBuffer* CFrameBufferPool::pTake() {
  CFrameBuffer* buffer = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_free) {
      buffer = m_free;
      m_free = buffer->m_poolLink;
      buffer->m_poolLink = nullptr;
      buffer->m_linkLength = 0;
      --m_count;
    }
  }
  if (!buffer) {
    buffer = new CFrameBuffer(*this);
    try {
      buffer->m_data = pNewBlock(CFrameBuffer::kInitialSize);
    } catch (...) {
      delete buffer;
      throw;
    }
    buffer->m_capacity = CFrameBuffer::kInitialSize;
  }
  buffer->m_length = 0;
  buffer->AddRef();
  return buffer;
}

void CFrameBufferPool::GiveBack(CFrameBuffer* buffer) noexcept {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_count >= kMaximumPooled) {
    delete buffer;
    return;
  }
  buffer->m_linkLength = 0;
  if (buffer->m_capacity > kLargestKeptData) buffer->FreeData();
  if (buffer->m_workCapacity > kLargestKeptWork) buffer->FreeWork();
  buffer->m_poolLink = m_free;
  m_free = buffer;
  ++m_count;
}

void CFrameBufferPool::Destroy() noexcept {
  std::lock_guard<std::mutex> lock(m_lock);
  while (m_free) {
    CFrameBuffer* next = m_free->m_poolLink;
    delete m_free;
    m_free = next;
  }
  m_count = 0;
}

uint32_t CFrameBufferPool::nPooled() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_count;
}

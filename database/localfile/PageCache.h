#pragma once
// The engine-wide cache of index pages. Index trees never read a page
// themselves: they ask the cache for the page of (file, position) and hand
// it back when done. Under a memory budget the cache keeps recently used
// pages (least recently used go first, never one in use elsewhere); with a
// budget of 0 every request reads a fresh page and a changed page is
// written back as soon as it is handed back.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

// A page as the cache sees it: its file and position, its uses, its dirty
// mark and its place in the cache's order of use.
class CCacheBlock {
 public:
  CCacheBlock(const void* file, int64_t position) noexcept : m_file(file), m_position(position) {}
  virtual ~CCacheBlock() = default;
  CCacheBlock(const CCacheBlock&) = delete;
  CCacheBlock& operator=(const CCacheBlock&) = delete;

  void AddRef() noexcept { ++m_uses; }
  void Release() noexcept {
    if (--m_uses == 0) delete this;
  }
  int32_t nUses() const noexcept { return m_uses; }

  // Reads the page at its position, writes it back; failures are raised.
  virtual void Read() = 0;
  virtual void Write() = 0;
  virtual uint32_t nMemorySize() const noexcept = 0;
  // True when the file's copy changed since the page was read.
  virtual bool bChangedOnDisk() const = 0;

  const void* File() const noexcept { return m_file; }
  int64_t nPosition() const noexcept { return m_position; }
  bool bIsDirty() const noexcept { return m_dirty; }
  void SetDirty(bool dirty) noexcept { m_dirty = dirty; }

 private:
  friend class CPageCache;
  const void* m_file;
  int64_t m_position;
  std::atomic<int32_t> m_uses{1};
  bool m_dirty = false;
  CCacheBlock* m_previous = nullptr;  // towards the most recently used
  CCacheBlock* m_next = nullptr;      // towards the least recently used
};

// What makes the pages: the index tree that asks for one.
class IPageSource {
 public:
  // A new, unread page object of the position (one use).
  virtual CCacheBlock* pNewPage(int64_t position) = 0;

 protected:
  ~IPageSource() = default;
};

class CPageCache {
 public:
  static constexpr uint32_t maxPageSize = 65000;

  CPageCache(uint32_t budget, uint32_t averagePageSize);
  ~CPageCache();
  CPageCache(const CPageCache&) = delete;
  CPageCache& operator=(const CPageCache&) = delete;

  // The page of the position with one use for the caller.
  CCacheBlock* GetPage(IPageSource& source, const void* file, int64_t position);
  // The caller is done with the page (it still drops its own use).
  void ReleasePage(CCacheBlock* page);
  // Forgets the pages of a file without writing them.
  void DropFilePages(const void* file);
  void SetBudget(uint32_t budget);
  // Empties the cache and sizes it for the budget.
  void Rebuild();
  void Clear();

  uint32_t nTotal() const;
  size_t nCachedCount() const;

 private:
  struct SKey {
    const void* file;
    int64_t position;
    bool operator==(const SKey& other) const noexcept { return file == other.file && position == other.position; }
  };
  struct SKeyHash {
    uint32_t hashKind = 0;
    size_t operator()(const SKey& key) const noexcept;
  };
  CCacheBlock* pReadNew(IPageSource& source, int64_t position);
  void Insert(CCacheBlock* page);
  void Remove(CCacheBlock* page) noexcept;
  void Unlink(CCacheBlock* page) noexcept;
  void PushMostRecent(CCacheBlock* page) noexcept;
  bool bKeeps() const noexcept { return m_pages != nullptr; }

  mutable std::recursive_mutex m_lock;
  std::unique_ptr<std::unordered_map<SKey, CCacheBlock*, SKeyHash>> m_pages;
  uint32_t m_averagePageSize;
  uint32_t m_hashKind = 0;
  uint32_t m_budget;
  uint32_t m_total = 0;
  CCacheBlock* m_mostRecent = nullptr;
  CCacheBlock* m_leastRecent = nullptr;
};

// The engine's one cache, made at engine start and destroyed at its end.
// The flag has no effect on the cache.
class CPageCacheHolder {
 public:
  CPageCacheHolder(uint32_t percentage, uint32_t flag, uint32_t unit, uint32_t averagePageSize);
  CPageCache& Cache() noexcept { return *m_cache; }

 private:
  std::unique_ptr<CPageCache> m_cache;
};

#pragma once
// One enumeration style over every component collection interface: a
// native enumerator, an enumerator object (two kinds), an indexed or a
// counted collection.
#include <cstdint>

class CXError;
class IComponentObject;

// An element handed out by an enumeration: its object (op 11), released by op 1.
class IElementHolder {
 public:
  virtual IComponentObject* pElement() noexcept = 0;  // no count
  virtual void Release() noexcept = 0;

 protected:
  ~IElementHolder() = default;
};

// Answers of an enumerator: 0 an element holder, 1 the end, 2 failure or skip.
enum : int32_t { kEnumElement = 0, kEnumEnd = 1, kEnumFailed = 2 };

class IComponentEnumerator {
 public:
  virtual int32_t nFirst(IElementHolder** ppHolder, void* pVisitor, CXError* pError) noexcept = 0;
  virtual int32_t nNext(IElementHolder** ppHolder, void* pVisitor, CXError* pError) noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IComponentEnumerator() = default;
};

// Elements by position (indexed and counted collections).
class IIndexedElements {
 public:
  virtual int32_t nCount() noexcept = 0;
  // The holder of element i, or null.
  virtual IElementHolder* pElementAt(int32_t i) noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IIndexedElements() = default;
};

// A component collection's enumeration interface; each answer carries one count.
class IComponentCollection {
 public:
  virtual IComponentEnumerator* pNativeEnumerator() noexcept { return nullptr; }
  virtual IComponentEnumerator* pEnumeratorObject() noexcept { return nullptr; }
  virtual IComponentEnumerator* pSecondEnumeratorObject() noexcept { return nullptr; }
  virtual IIndexedElements* pIndexed() noexcept { return nullptr; }
  virtual IIndexedElements* pCounted() noexcept { return nullptr; }
  virtual void Release() noexcept = 0;

 protected:
  ~IComponentCollection() = default;
};

// Walks an indexed or counted collection from index 0.
class CIndexedEnumerator final : public IComponentEnumerator {
 public:
  int32_t nFirst(IElementHolder** ppHolder, void* pVisitor, CXError* pError) noexcept override;
  int32_t nNext(IElementHolder** ppHolder, void* pVisitor, CXError* pError) noexcept override;
  void Release() noexcept override;
  IIndexedElements* pElements = nullptr;
  int32_t nIndex = -1;

 private:
  int32_t nGet(IElementHolder** ppHolder) noexcept;
};

// Hands first and next on to an inner enumerator.
class CForwardingEnumerator final : public IComponentEnumerator {
 public:
  int32_t nFirst(IElementHolder** ppHolder, void* pVisitor, CXError* pError) noexcept override;
  int32_t nNext(IElementHolder** ppHolder, void* pVisitor, CXError* pError) noexcept override;
  void Release() noexcept override;
  IComponentEnumerator* pInner = nullptr;
};

struct CEnumerationAdapter {
  IComponentEnumerator* pActive = nullptr;  // null: nothing to enumerate
  IComponentEnumerator* pNative = nullptr;
  CForwardingEnumerator first, second;
  CIndexedEnumerator indexed, counted;
};

void InitEnumerationAdapter(CEnumerationAdapter* pAdapter, IComponentCollection* pCollection) noexcept;
void DestroyEnumerationAdapter(CEnumerationAdapter* pAdapter) noexcept;

/*
 * Wraps a node's or document's collections in small counted objects that the language runtime can
 * index and edit. An accessor at the end of the file turns the runtime's face pointer into the
 * owner object and has pMade build the matching face on it. Each call on a face then makes a fresh
 * collection over the owner, translates the position where that collection wants a key, and turns
 * the answer into a bool, a code or an item's own face. The faces keep no items or counts of their
 * own, only the owner pointer and their reference count.
 */
#include "xml/language/CollectionFaces.h"

#include <atomic>
#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/AttributeCollection.h"
#include "xml/node/ChildCollection.h"
#include "xml/node/CollectionKeys.h"
#include "xml/node/NamespaceCollection.h"
#include "xml/node/SameNamedSiblings.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

namespace {

// An item object's language face, its reference handed over; null for null.
template <class T>
void* pFaceOf(T* item) noexcept {
  return item ? item->pLanguageFace() : nullptr;
}

// Lists count from 0 while the child and attribute collections take keys from 1, so position 0
// becomes key 1 and position 4 becomes key 5. Only inserting, deleting and reordering go through
// here; pItemAt takes the position unshifted.
CTypedValue PositionKey(int32_t position) {
  CTypedValue key;
  key.SetInt32(position + 1);
  return key;
}

// The owner's reference and the face's own count.
template <class TOwner, class TFace>
class CCountedFace : public TFace {
 public:
  // The owner must not be null, as it is used at once; pMade checks this before building. The
  // reference taken here keeps the owner alive for as long as the face is, even if the runtime
  // drops its own.
  explicit CCountedFace(TOwner* owner) noexcept : m_owner(owner) { owner->AddRef(); }
  int32_t AddRef() noexcept override { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t Release() noexcept override {
    // The count is kept in a local because the members are gone after the delete. The
    // acquire-release order makes what other threads did with the face visible to the one that
    // destroys it, while AddRef can be relaxed since its caller already holds a reference.
    const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Virtual, so that the delete in Release destroys the whole derived face, and protected, so that
  // outside code has to end a face through Release. It gives back the reference taken in the
  // constructor.
  virtual ~CCountedFace() { m_owner->Release(); }
  TOwner* m_owner;

 private:
  // Starts at 1: that reference belongs to whoever asked for the face, so one Release with no
  // AddRef before it destroys the face.
  std::atomic<int32_t> m_nRefs{1};
};

// Children of a node or top-level nodes of a document: positions become
// keys from 1; an element handed in is linked there (moved).
template <class TOwner>
class CChildListFace final : public CCountedFace<TOwner, IListCollectionFace> {
 public:
  using CCountedFace<TOwner, IListCollectionFace>::CCountedFace;
  int32_t nElementCount() noexcept override { return Items().nCount(); }
  void* pElement(int32_t position) noexcept override { return pFaceOf(Items().pItemAt(position, false, nullptr)); }
  // Refused: an item enters this list only as an existing element, through bInsertCopy.
  bool bInsertNew(int32_t) noexcept override { return false; }
  bool bInsertCopy(int32_t position, void* element) noexcept override {
    CXmlNode* item = CXmlNode::pFromFace(element);
    // Receives the reason for a failure and is dropped on return; the caller learns only true or
    // false.
    CXError error;
    return Items().nInsert(PositionKey(position), item, &error) == kXmlEditDone;
  }
  bool bRemoveElement(int32_t position) noexcept override {
    return Items().nDelete(PositionKey(position), nullptr) == kXmlEditDone;
  }
  void Clear() noexcept override { Items().nDeleteAll(); }
  // Swaps the two items or moves the first in relation to the second, as the flag says. Both
  // positions are turned into keys before the edit, so 0 and 2 become keys 1 and 3. The answer is
  // 0 when done and 1 for any other outcome, the reverse of the bool methods.
  int32_t nReorder(int32_t a, int32_t b, bool swap) noexcept override {
    const CTypedValue first = PositionKey(a), second = PositionKey(b);
    const uint32_t answer = swap ? Items().nSwap(first, second, nullptr) : Items().nMove(first, second, nullptr);
    return answer == kXmlEditDone ? 0 : 1;
  }

 private:
  CChildCollection Items() const noexcept { return CChildCollection(this->m_owner); }
};

// A node's attributes as a list, with positions shifted to keys as for children. Unlike the child
// list, it can also hand the reason for a refused insertion to the caller.
class CAttributeListFace final : public CCountedFace<CXmlNode, IListCollectionFace> {
 public:
  using CCountedFace::CCountedFace;
  int32_t nElementCount() noexcept override { return Items().nCount(); }
  void* pElement(int32_t position) noexcept override { return pFaceOf(Items().pItemAt(position, false, nullptr)); }
  bool bInsertNew(int32_t) noexcept override { return false; }
  bool bInsertCopy(int32_t position, void* element) noexcept override {
    CXError error;
    // Both ways of inserting share one body; this one throws the reason away.
    return bInsertCopyWithReason(position, element, &error);
  }
  bool bInsertCopyWithReason(int32_t position, void* element, CXError* error) noexcept override {
    return Items().nInsert(PositionKey(position), CXmlAttribute::pFromFace(element), error) == kXmlEditDone;
  }
  bool bRemoveElement(int32_t position) noexcept override {
    return Items().nDelete(PositionKey(position), nullptr) == kXmlEditDone;
  }
  void Clear() noexcept override { Items().nDeleteAll(); }
  int32_t nReorder(int32_t a, int32_t b, bool swap) noexcept override {
    const CTypedValue first = PositionKey(a), second = PositionKey(b);
    const uint32_t answer = swap ? Items().nSwap(first, second, nullptr) : Items().nMove(first, second, nullptr);
    return answer == kXmlEditDone ? 0 : 1;
  }

 private:
  CAttributeCollection Items() const noexcept { return CAttributeCollection(m_owner); }
};

// Namespace declarations take 0-based positions.
class CNamespaceListFace final : public CCountedFace<CXmlNode, IListCollectionFace> {
 public:
  using CCountedFace::CCountedFace;
  int32_t nElementCount() noexcept override { return Items().nCount(); }
  void* pElement(int32_t position) noexcept override { return pFaceOf(Items().pItemAt(position, false, nullptr)); }
  bool bInsertNew(int32_t) noexcept override { return false; }
  bool bInsertCopy(int32_t position, void* element) noexcept override {
    CXError error;
    return bInsertCopyWithReason(position, element, &error);
  }
  bool bInsertCopyWithReason(int32_t position, void* element, CXError* error) noexcept override {
    // The position goes in as it is, without PositionKey: 0 stays 0 here, and so in nDelete, nSwap
    // and nMove below. Shifting it as the attribute list does would address the next declaration.
    return Items().nInsert(position, CXmlNamespace::pFromFace(element), error) == kXmlEditDone;
  }
  bool bRemoveElement(int32_t position) noexcept override { return Items().nDelete(position, nullptr) == kXmlEditDone; }
  void Clear() noexcept override { Items().nDeleteAll(); }
  int32_t nReorder(int32_t a, int32_t b, bool swap) noexcept override {
    const uint32_t answer = swap ? Items().nSwap(a, b, nullptr) : Items().nMove(a, b, nullptr);
    return answer == kXmlEditDone ? 0 : 1;
  }

 private:
  CNamespaceCollection Items() const noexcept { return CNamespaceCollection(m_owner); }
};

// The siblings that share the node's kind, name and namespace: read only.
class CSiblingListFace final : public CCountedFace<CXmlNode, IListCollectionFace> {
 public:
  using CCountedFace::CCountedFace;
  int32_t nElementCount() noexcept override { return Items().nCount(false, nullptr); }
  void* pElement(int32_t position) noexcept override {
    // The count is taken anew for each read, and a position at or past it gives null without
    // asking the collection: with 3 siblings, 2 is looked up and 3 is not.
    return position < nElementCount() ? pFaceOf(Items().pItemAt(position, false, nullptr)) : nullptr;
  }
  bool bInsertNew(int32_t) noexcept override { return false; }
  bool bInsertCopy(int32_t, void*) noexcept override { return false; }
  bool bRemoveElement(int32_t) noexcept override { return false; }
  // Does nothing, in line with the refusals above: the siblings belong to the parent's children
  // and are edited there.
  void Clear() noexcept override {}

 private:
  CSameNamedSiblings Items() const noexcept { return CSameNamedSiblings(m_owner); }
};

// Children (or top-level nodes) and attributes by key: a name, or a
// position from 1; a missing name is made on read.
template <class TOwner, class TCollection>
class CKeyedFace final : public CCountedFace<TOwner, IKeyedCollectionFace> {
 public:
  using CCountedFace<TOwner, IKeyedCollectionFace>::CCountedFace;
  int32_t nVersion() noexcept override { return 1; }
  int32_t nCount(CXError*) noexcept override { return Items().nCount(); }
  // The key is passed on untouched, so a numeric key counts from 1 here, whereas pElementAt below
  // takes a position from 0.
  void* pElementByKey(const CTypedValue& key, CXError* error) noexcept override {
    return pFaceOf(Items().pItemByKey(key, error));
  }
  void* pElementAt(int32_t position, CXError* error) noexcept override {
    return pFaceOf(Items().pItemAt(position, false, error));
  }
  // Gives the item's name, not its number, as the key. On failure *key is left as it was.
  uint32_t nKeyAt(int32_t position, CTypedValue* key, CXError* error) noexcept override {
    CRefString name;
    if (!Items().bItemName(position, &name, error)) return kXmlEditFailed;
    // An empty name may come back as a null pointer; the key then gets an empty text instead.
    key->SetString(name.pszGet() ? name.pszGet() : u"");
    return 0;
  }

 private:
  TCollection Items() const noexcept { return TCollection(this->m_owner); }
};

// Null stands both for a missing owner and for a lack of memory. In the second case the
// constructor has not run, so the owner's count is unchanged. TFace comes first so that callers
// name it and TOwner follows from the argument.
template <class TFace, class TOwner>
TFace* pMade(TOwner* owner) noexcept {
  return owner ? new (std::nothrow) TFace(owner) : nullptr;
}

}  // namespace

IListCollectionFace* pTopLevelNodesFace(void* documentFace) noexcept {
  return pMade<CChildListFace<CXmlDocument>>(CXmlDocument::pFromFace(documentFace));
}

// The keyed face is one template for documents and nodes: the first argument says who is kept
// alive, the second which collection is read.
IKeyedCollectionFace* pTopLevelByNameFace(void* documentFace) noexcept {
  return pMade<CKeyedFace<CXmlDocument, CChildCollection>>(CXmlDocument::pFromFace(documentFace));
}

IListCollectionFace* pChildrenFace(void* nodeFace) noexcept {
  return pMade<CChildListFace<CXmlNode>>(CXmlNode::pFromFace(nodeFace));
}

IKeyedCollectionFace* pChildrenByNameFace(void* nodeFace) noexcept {
  return pMade<CKeyedFace<CXmlNode, CChildCollection>>(CXmlNode::pFromFace(nodeFace));
}

IListCollectionFace* pSiblingsFace(void* nodeFace) noexcept {
  return pMade<CSiblingListFace>(CXmlNode::pFromFace(nodeFace));
}

IListCollectionFace* pAttributesFace(void* nodeFace) noexcept {
  return pMade<CAttributeListFace>(CXmlNode::pFromFace(nodeFace));
}

// Same keyed face as for children, but over the attribute collection, so a name is looked up among
// the attributes only.
IKeyedCollectionFace* pAttributesByNameFace(void* nodeFace) noexcept {
  return pMade<CKeyedFace<CXmlNode, CAttributeCollection>>(CXmlNode::pFromFace(nodeFace));
}

IListCollectionFace* pNamespacesFace(void* nodeFace) noexcept {
  return pMade<CNamespaceListFace>(CXmlNode::pFromFace(nodeFace));
}

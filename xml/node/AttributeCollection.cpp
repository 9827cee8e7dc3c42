// The attribute collection of an element: walks of the attribute list,
// lookups by position and name, create-on-read, and the editing operations.
#include "xml/node/AttributeCollection.h"

#include <libxml/tree.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"
#include "xml/node/CollectionKeys.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/ListOrder.h"
#include "xml/node/XmlNode.h"
#include "xml/text/XmlText.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// A new unbound object, or null when the recorded error's level is 3.
CXmlAttribute* pEmptyUnlessFailed(CXError* error) {
  // A null record counts as no failure, so the caller still gets an object.
  if (error && error->nLevel == kErrorLevelError) return nullptr;
  return CXmlAttribute::pCreateForVariable();
}

}  // namespace

_xmlNode* CAttributeCollection::pElement(CXError* error) const noexcept {
  return pOwnerElement(m_owner, error);
}

_xmlAttr* CAttributeCollection::pFirstItem(CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  // Null can mean an element without attributes as well as no element, so the result alone does
  // not tell them apart.
  return element ? element->properties : nullptr;
}

// Passes no error record, so counting never disturbs an error the caller is holding. Each call
// walks the whole list.
int32_t CAttributeCollection::nCount() const noexcept {
  xmlNodePtr element = pElement(nullptr);
  return element ? nListLength(element->properties) : 0;
}

CXmlAttribute* CAttributeCollection::pItemAt(int32_t index, bool makeEmpty, CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  if (xmlAttrPtr found = element ? pAttributeAtIndex(element, index) : nullptr)
    return CXmlAttribute::pGetAttributeObject(m_owner, found);
  // Callers count from 0 but the message counts from 1: a missing index 2 is reported as 3. This
  // line is also reached when there is no element.
  RecordXmlError(error, kErrXmlNoItemAtIndex, DecimalText(index + 1).c_str());
  return makeEmpty ? pEmptyUnlessFailed(error) : nullptr;
}

_xmlAttr* CAttributeCollection::pFindByKey(const CTypedValue& key, CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  SCollectionKey k;
  if (!element || !bReadCollectionKey(key, &k, error)) return nullptr;
  // Positions start at 1 and the list walk at 0, so key 1 looks up index 0. A name is matched by
  // pAttributeByKey instead.
  xmlAttrPtr found = k.isPosition ? pAttributeAtIndex(element, k.position - 1) : pAttributeByKey(element, k.text.c_str());
  if (!found)
    RecordXmlError(error, kErrXmlNoItemNamed, k.Shown().c_str());
  return found;
}

CXmlAttribute* CAttributeCollection::pCreateOnRead(const char* name, bool create, CXError* error) const noexcept {
  const char* local = name;
  char* prefix = nullptr;
  int32_t hadColon = 0;
  SplitQualifiedName(name, &local, &prefix, &hadColon);
  xmlNodePtr element = m_owner ? m_owner->pNode() : nullptr;
  // Kept as a flag because prefix is freed before the test that needs it.
  const bool hasPrefix = prefix != nullptr;
  // The declaration found belongs to the tree and is only borrowed, so it is not freed. For "a:b"
  // this looks for the declaration of a that is in scope at the element.
  xmlNsPtr ns = hasPrefix && element ? xmlSearchNs(element->doc, element, X(prefix)) : nullptr;
  xmlFree(prefix);
  CXmlAttribute* made = nullptr;
  // A prefix must be declared in scope; the attribute takes that declaration.
  if (create && (!hasPrefix || ns) &&
      m_owner->bCreateProvisionalAttribute(local, ns ? reinterpret_cast<const char*>(ns->href) : nullptr, &made)) {
    // The failed lookup has usually left an error behind; it is cleared because the read now
    // succeeds with the provisional attribute.
    if (error) error->Reset();
    return made;
  }
  // Null tells the caller that nothing was made. The callers then choose between an unbound object
  // and null.
  return nullptr;
}

CXmlAttribute* CAttributeCollection::pItemByKey(const CTypedValue& key, CXError* error) const noexcept {
  if (xmlAttrPtr found = pFindByKey(key, error)) return CXmlAttribute::pGetAttributeObject(m_owner, found);
  SCollectionKey k;
  CXmlAttribute* made = nullptr;
  // Only string keys create: a position that finds nothing gives no name for a new attribute. The
  // key is read again without an error record, so that this second reading reports nothing.
  if (m_owner && m_owner->pNode() && bIsStringKey(key.nLowType()) && bReadCollectionKey(key, &k, nullptr))
    made = pCreateOnRead(k.text.c_str(), true, error);
  if (made) return made;
  return error ? pEmptyUnlessFailed(error) : CXmlAttribute::pCreateForVariable();
}

bool CAttributeCollection::bItemName(int32_t index, CRefString* out, CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  // The object may come back without an attribute behind it, so pAttribute is tested as well as
  // the pointer before the name is read.
  CXmlAttribute* item = element ? CXmlAttribute::pGetAttributeObject(m_owner, pAttributeAtIndex(element, index)) : nullptr;
  const bool found = item && item->pAttribute();
  if (found) item->GetName(out);
  else RecordXmlError(error, kErrXmlNoItemAtIndex, DecimalText(index + 1).c_str());
  // The object was fetched only for its name; its reference is given back on the failing path too.
  if (item) item->Release();
  return found;
}

CXmlAttribute* CAttributeCollection::pByName(const char16_t* name, uint32_t flags, CXError* error) const noexcept {
  if (!name) {
    RecordXmlError(error, kErrXmlNameNotConverted);
    return pEmptyUnlessFailed(error);
  }
  const std::string utf8 = Utf16ToUtf8(name);
  xmlNodePtr element = m_owner ? m_owner->pNode() : nullptr;
  // An existing attribute is returned whatever the flags say; they matter only when the name is
  // missing.
  if (xmlAttrPtr found = element ? pAttributeByKey(element, utf8.c_str()) : nullptr)
    return CXmlAttribute::pGetAttributeObject(m_owner, found);
  // With kXmlByNameReadOnly set, create is false, so this call makes nothing and the name counts
  // as missing.
  if (CXmlAttribute* made = pCreateOnRead(utf8.c_str(), !(flags & kXmlByNameReadOnly), error)) return made;
  // With kXmlByNameNoError the record stays as it was, and the next line then judges by the level
  // already in it.
  if (!(flags & kXmlByNameNoError)) RecordXmlError(error, kErrXmlNoAttributeNamed, name);
  return pEmptyUnlessFailed(error);
}

uint32_t CAttributeCollection::nAdd(CXmlAttribute* item, int32_t* count, CRefString* name, CXError* error) const noexcept {
  // A null last argument means no attribute to go before, so the item is appended. Count and name
  // are read only after this succeeds and so show the new state.
  if (!item || !m_owner || !m_owner->bAddAttribute(item, error, nullptr)) return kXmlEditFailed;
  if (count) *count = nCount();
  if (name) item->GetName(name);
  return kXmlEditDone;
}

uint32_t CAttributeCollection::nInsert(const CTypedValue& position, CXmlAttribute* item, CXError* error) const noexcept {
  if (!item || !m_owner) return kXmlEditFailed;
  SCollectionKey k;
  // The place after the last attribute has to be handled first, since no attribute stands there to
  // be found. With 3 attributes, position 4 appends, while position 5 goes on to pFindByKey and
  // fails.
  if (bIsIntegerKey(position.nLowType()) && bReadCollectionKey(position, &k, nullptr) && k.position == nCount() + 1)
    return m_owner->bAddAttribute(item, error, nullptr) ? kXmlEditDone : kXmlEditFailed;
  xmlAttrPtr before = pFindByKey(position, error);
  return before && m_owner->bAddAttribute(item, error, before) ? kXmlEditDone : kXmlEditFailed;
}

uint32_t CAttributeCollection::nDelete(const CTypedValue& key, CXError* error) const noexcept {
  xmlAttrPtr found = pFindByKey(key, error);
  if (!found) return kXmlEditFailed;
  // Unlinking must come first: xmlFreeProp frees the attribute without taking it out of the
  // element's list, which would leave a dangling link.
  xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(found));
  xmlFreeProp(found);
  return kXmlEditDone;
}

uint32_t CAttributeCollection::nDeleteAll() const noexcept {
  xmlNodePtr element = pElement(nullptr);
  if (!element) return kXmlEditFailed;
  xmlAttrPtr list = element->properties;
  // The head is cleared before the list is freed, so the element never points at freed attributes.
  // An element without attributes also answers kXmlEditDone.
  element->properties = nullptr;
  xmlFreePropList(list);
  return kXmlEditDone;
}

uint32_t CAttributeCollection::nReorder(const CTypedValue& a, const CTypedValue& b, bool swap,
                                        CXError* error) const noexcept {
  xmlAttrPtr first = pFindByKey(a, error);
  // Both attributes are found before any link changes, so a bad key leaves the list as it was.
  // When the first is missing the second is not looked up, and the error stays that of the first
  // key.
  xmlAttrPtr second = first ? pFindByKey(b, error) : nullptr;
  if (!second) return kXmlEditFailed;
  // Two keys can mean the same attribute, such as its position and its name. Relinking an item
  // next to itself is avoided, and the edit counts as done.
  if (first == second) return kXmlEditDone;
  // An element's attribute list has no last link.
  xmlAttrPtr* head = &first->parent->properties;
  // With the list x, y, z, moving 1 to 3 gives y, z, x, and moving 3 to 1 gives z, x, y. The head
  // is passed by address because either operation can change which attribute comes first.
  if (swap)
    SwapSiblings(head, static_cast<xmlAttrPtr*>(nullptr), first, second);
  else  // after b when b follows, else before it
    MoveSibling(head, static_cast<xmlAttrPtr*>(nullptr), first, second, !bComesAfter(first, second));
  return kXmlEditDone;
}

uint32_t CAttributeCollection::nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) const noexcept {
  return nReorder(a, b, true, error);
}

uint32_t CAttributeCollection::nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) const noexcept {
  return nReorder(a, b, false, error);
}

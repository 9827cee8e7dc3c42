#pragma once
// CXmlSerializer: one variable as an XML document and back, in the
// SOAP-encoded form (an envelope "DOCUMENT", every structure and class
// instance written once as a record with an id and referred to by href,
// arrays with their SOAP array type) or in the simple form (a named root,
// everything inline, attribute members as XML attributes). The text is
// written here; reading parses through the XML component's manager.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vm/variables/serialization/Serializer.h"

class CInstance;
class CStructInstance;
struct CCollectionMember;
class CTypedValue;
class IXmlDocument;
class IXmlNode;

// A character that XML cannot hold (the byte's value, a remark).
inline constexpr uint32_t kErrXmlBadCharacter = 2609;

// Options of the XML form (besides kSerializeXml).
enum : uint32_t {
  kXmlNames1252 = 0x10000,      // class and member names in code page 1252 instead of UTF-8
  kXmlKeepParseLevel = 0x40000, // a parse failure of level 2 is not raised to level 3
  kXmlSimpleForm = 0x80000,     // no envelope, ids or references; named root; attribute members
};

class CXmlSerializer final : public CSerializer {
 public:
  CXmlSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept;
  ~CXmlSerializer() override;

  // Name of the root element (the simple form's root; "value" in the SOAP form by default).
  void SetRootName(std::u16string_view name) noexcept;
  void SetRootName(const char16_t* pszName) noexcept override { SetRootName(std::u16string_view(pszName ? pszName : u"")); }

  static constexpr uint32_t kMaxNesting = 64;

 private:
  bool bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bWritePendingRecords() noexcept override;
  bool bWriteOutput(IVariable* pDestination) noexcept override;
  bool bReadInput(IVariable* pSource) noexcept override;
  bool bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bResolvePending() noexcept override;
  bool bRepeatAllowed() const noexcept override { return true; }
  // Objects (codes 111, 133, 4207) are roots of the SOAP form, not of the simple form.
  uint32_t nAcceptRoot(const void* pStorage, const CValueType& type) noexcept override;
  // The root collection member: an element holding one element per object.
  bool bWriteMemberRoot(CInstance* pInstance, const CCollectionMember& member) noexcept override;
  bool bReadMemberRoot(CInstance* pInstance, const CCollectionMember& member) noexcept override;

  bool bSimpleForm() const noexcept { return (nOptions() & kXmlSimpleForm) != 0; }
  std::string NameText(std::u16string_view name) const;

  // Writing.
  // The declaration and, in the SOAP form, the envelope; the root's element
  // name when one is known.
  std::string BeginDocument();
  void Indent();
  void StartTag(std::string_view name, std::string_view attributes);
  void EndTag(std::string_view name);
  bool bWriteValue(std::string_view name, const uint8_t* pStorage, const CValueType& type, bool bTyped) noexcept;
  bool bWriteTypedValue(std::string_view name, const CTypedValue& value, bool bTyped) noexcept;
  bool bValueText(const CTypedValue& value, std::string* pText) noexcept;
  bool bWriteTextElement(std::string_view name, std::string_view text, std::string_view typeName,
                         bool bLineEnd = true) noexcept;
  bool bWriteWideText(std::string_view name, std::u16string_view text, bool bTyped, bool bLineEnd) noexcept;
  bool bWriteTextObject(std::string_view name, const class CStringObject* pObject, bool bTyped) noexcept;
  // Enumerations and combinations, by the names of their value set.
  bool bWriteValueSet(std::string_view name, const uint8_t* pStorage, const CValueType& type, bool bTyped) noexcept;
  bool bWriteArray(std::string_view name, uint32_t nDimensions, const int32_t* pSizes, const CValueType& elementType,
                   const uint8_t* pElements, uint32_t nCount, uint32_t nStride, bool bTyped) noexcept;
  bool bWriteObject(std::string_view name, ERecordKind nKind, void* pObject, CMemberScope* pScope,
                    const uint8_t* pData, bool bTyped) noexcept;
  bool bWriteAssociative(std::string_view name, const uint8_t* pStorage) noexcept;
  bool bWriteContainer(std::string_view name, const uint8_t* pStorage) noexcept;
  void EmptyElement(std::string_view name);
  // A structure held by value is its own place: its record is always new.
  bool bWriteMembers(CMemberScope* pScope, const uint8_t* pData, uint32_t nMode) noexcept;
  bool bWriteAttributes(CMemberScope* pScope, const uint8_t* pData, std::string* pAttributes) noexcept;
  bool bRefuse(const CValueType& type) noexcept;
  // Collection members of an object, and an object of a collection written inline.
  bool bWriteCollectionMembers(CInstance* pInstance) noexcept;
  bool bWriteInlineObject(std::string_view name, CInstance* pInstance) noexcept;
  bool bWriteCollectionMember(CInstance* pInstance, const CCollectionMember& member, std::string_view name) noexcept;
  bool bWriteEnumeratedMember(CInstance* pInstance, const CCollectionMember& member, std::string_view name) noexcept;

  // Reading.
  bool bReadValue(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadSimple(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadText(const char* pszText, uint16_t nCode, CTypedValue* pOut) noexcept;
  bool bReadVariant(IXmlNode* pElement, uint8_t* pStorage) noexcept;
  bool bReadTextObject(IXmlNode* pElement, uint8_t* pStorage) noexcept;
  bool bReadValueSet(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  // A structure reference (4132): inline members, or an href whose record
  // fills the structure that its first reference holds (the record keeps
  // that structure in pObject; later references share it).
  bool bReadStructRef(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  // The structure the reference holds, a new one of the declared type when
  // it holds none; null on failure (error set).
  CStructInstance* pHeldStructure(uint8_t* pStorage, const CValueType& type) noexcept;
  // A variant typed "mrv:array": a new array object of the element type its array type names.
  bool bReadVariantArray(IXmlNode* pElement, uint8_t* pStorage) noexcept;
  bool bReadArray(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  // The element type of an array read without a declared one, from the
  // element name of its array type (a structure's from its first item's
  // record). Structure types come with a reference the caller releases.
  bool bUndeclaredElementType(IXmlNode* pArray, std::string_view name, CValueType* pOut) noexcept;
  bool bReadAssociative(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadReference(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadObject(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadContainer(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  // Registers the place for the object record an href names.
  bool bReadObjectHref(const char* pszHref, const SWaitingPlace& place) noexcept;
  bool bReadObjectRecord(IXmlNode* pElement, SObjectRecord& record) noexcept;
  bool bReadInlineInstance(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bHasContent(IXmlNode* pElement, CMemberScope* pScope) noexcept;
  bool bReadMembers(IXmlNode* pElement, CMemberScope* pScope, uint8_t* pData) noexcept;
  bool bReadRecord(IXmlNode* pElement, SObjectRecord& record) noexcept;
  // The fix-up pass steps to the next element after the root for each record.
  bool bHasEntry(size_t nIndex) noexcept override { return nIndex < m_references.nCount(); }
  bool bCheckEntry(SObjectRecord& record) noexcept override;
  bool bReadCollectionMembers(IXmlNode* pElement, CInstance* pInstance) noexcept;
  bool bReadCollection(IXmlNode* pList, CInstance* pInstance, const CCollectionMember& member) noexcept;
  bool bStore(const CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept;
  IXmlNode* pChildNamed(IXmlNode* pParent, std::u16string_view name) noexcept;
  class CItemSource;
  bool bFail() noexcept;

  std::string m_rootName;
  std::string m_out;
  uint32_t m_nDepth = 0;
  // While reading.
  IXmlDocument* m_pDocument = nullptr;
  IXmlNode* m_pRoot = nullptr;        // the element of the root value
  uint32_t m_nRecordElements = 0;     // elements after the root (SOAP form)
  uint32_t m_nNesting = 0;           // open arrays, variants and inline objects
  IXmlNode* m_pRecordElement = nullptr;  // the fix-up pass's element, one count held
  std::vector<CStructInstance*> m_recordStructures;  // one count each, for the records of references
};

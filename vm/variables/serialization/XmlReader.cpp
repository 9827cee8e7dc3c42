// Reading the XML forms: the input repaired as UTF-8 and parsed by the XML
// component, the root read from its element, then (SOAP form) one record
// element per id referred to, in id order. Counts of the input are checked
// against the elements really there before anything is sized by them.
#include <charconv>
#include <new>
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "common/encoding/Base64.h"
#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/memberaccess/MemberVisits.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/serialization/HeldObjects.h"
#include "vm/variables/serialization/ReadValueStore.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/serialization/XmlManagerGate.h"
#include "vm/variables/serialization/XmlSerializer.h"
#include "vm/variables/serialization/XmlText.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Holds one reference on a node.
class CNode {
 public:
  // Takes over the reference it is given and never adds one. A pointer that somebody else still
  // owns, such as m_pRoot, therefore needs an AddRef of its own when it is wrapped here.
  explicit CNode(IXmlNode* p = nullptr) noexcept : m_p(p) {}
  ~CNode() { Reset(nullptr); }
  CNode(const CNode&) = delete;
  CNode& operator=(const CNode&) = delete;
  void Reset(IXmlNode* p) noexcept {
    // The argument is evaluated before this release, so a walk may write
    // node.Reset(node.get()->pNextSibling(...)): the sibling is fetched while the current node is
    // still held.
    if (m_p) m_p->Release();
    m_p = p;
  }
  IXmlNode* get() const noexcept { return m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }

 private:
  IXmlNode* m_p;
};

// Element children, counted up to nLimit.
uint32_t nChildElements(IXmlNode* pElement, uint32_t nLimit = UINT32_MAX) {
  uint32_t n = 0;
  CNode node(pElement->pChildOfKind(0, kXmlElement));
  // A limit of 1 turns the count into a cheap test for any child at all, without walking a long
  // list.
  while (node && n < nLimit) {
    ++n;
    node.Reset(node.get()->pNextSibling(kXmlElement, nullptr));
  }
  return n;
}

// A decimal number that is the whole text.
bool bWholeNumber(std::string_view text, uint32_t* pn) {
  // from_chars into an unsigned takes no sign and no leading blank, and reports a value beyond 32
  // bits. The end pointer must also reach the end of the text, so "12" gives 12 while "12x", "-1"
  // and "" are refused.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *pn);
  return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The id after the prefix ("#id" of an href, "id" of an id attribute).
bool bIdOf(const char* pszText, std::string_view prefix, uint32_t* pnId) {
  const std::string_view text = pszText ? pszText : "";
  // The prefix is compared first, which also guarantees that the second substr starts inside the
  // text. "#id7" with the prefix "#id" gives 7; a missing attribute counts as empty text and
  // fails.
  return text.substr(0, prefix.size()) == prefix && bWholeNumber(text.substr(prefix.size()), pnId);
}

const char* pszArrayType(IXmlNode* pElement) {
  const char* psz = pElement->pszAttribute("SOAP_ENC:arrayType");
  return psz ? psz : pElement->pszAttribute("arrayType");
}

// The class a record element names: its name, and the owner its "ctx" attribute gives.
SClassEntry EntryOfElement(IXmlNode* pElement) {
  SClassEntry entry;
  entry.shortName = Utf8ToUtf16(pElement->pszName() ? pElement->pszName() : "");
  const char* pszOwner = pElement->pszAttribute("ctx");
  // With ctx="Outer" an element Inner gives the qualified name "Outer.Inner"; without the
  // attribute the qualified and the short name are the same.
  entry.qualifiedName = pszOwner ? Utf8ToUtf16(pszOwner) + u"." + entry.shortName : entry.shortName;
  return entry;
}

// "T[a,b,...]": the element type name and the sizes; false on any other form.
bool bParseArrayType(std::string_view text, std::string_view* pName, std::vector<int32_t>* pSizes) {
  const size_t nOpen = text.find('[');
  // A closing bracket at the very end and an opening one before it mean the text is at least nOpen
  // + 2 long, so the length computed below cannot wrap. The name handed back is a view into the
  // caller's text and lives no longer than that text.
  if (nOpen == std::string_view::npos || text.empty() || text.back() != ']') return false;
  *pName = text.substr(0, nOpen);
  // For "int[2,3]" nOpen is 3 and the length 8, which leaves the three characters "2,3".
  std::string_view sizes = text.substr(nOpen + 1, text.size() - nOpen - 2);
  while (true) {
    const size_t nComma = sizes.find(',');
    uint32_t n = 0;
    // Without a comma the npos length takes the whole rest as the last size. Empty brackets or a
    // trailing comma leave an empty piece, which is no number. Sizes are kept signed, hence the
    // upper bound, and the dimension limit is tested before the push.
    if (!bWholeNumber(sizes.substr(0, nComma), &n) || n > uint32_t(INT32_MAX) || pSizes->size() >= kArrayMaxDimensions)
      return false;
    pSizes->push_back(int32_t(n));
    if (nComma == std::string_view::npos) return true;
    sizes.remove_prefix(nComma + 1);
  }
}

}  // namespace

// The child elements of a container's element, one item each.
class CXmlSerializer::CItemSource final : public ISequenceSource {
 public:
  // Holds the serializer by reference, so a source must not outlive it; bReadContainer keeps both
  // within one call. The first child is fetched at once, and an element without children is an
  // empty source.
  CItemSource(CXmlSerializer& serializer, IXmlNode* pElement) noexcept
      : m_serializer(serializer), m_node(pElement->pChildOfKind(0, kXmlElement)) {}
  bool bHasItem() noexcept override { return bool(m_node); }
  bool bWriteItem(void* pStorage, const CValueType& type) noexcept override {
    return m_serializer.bReadValue(m_node.get(), static_cast<uint8_t*>(pStorage), type);
  }
  // Needs a current item: like bWriteItem it uses the node without a test, so bHasItem has to be
  // true first.
  void Next() noexcept override { m_node.Reset(m_node.get()->pNextSibling(kXmlElement, nullptr)); }

 private:
  CXmlSerializer& m_serializer;
  CNode m_node;
};

CXmlSerializer::~CXmlSerializer() {
  // Gives back the counts that bReadStructRef took on structures filled from records. A structure
  // whose place was overwritten meanwhile loses its last reference here.
  for (CStructInstance* pStructure : m_recordStructures) ReleaseStructureInstance(pStructure, pContext());
  if (m_pRoot) m_pRoot->Release();
  if (m_pDocument) m_pDocument->Release();
}

bool CXmlSerializer::bReadInput(IVariable* pSource) noexcept {
  const void* pBytes = nullptr;
  uint32_t nLength = 0;
  // Tested ahead of the source, so a missing component is reported under its own name and not as
  // bad XML.
  if (!bHasXmlManager()) {
    SetBadInput(pError(), u"GestionnaireXML");
    return false;
  }
  if (!pSource || !pSource->bGetBytes(&pBytes, &nLength, u"XML", pError())) return false;
  // A copy, because the repair changes the text and may change its length; the parser therefore
  // gets input.size() and not nLength.
  std::string input(static_cast<const char*>(pBytes), nLength);
  RepairUtf8(input);
  m_pDocument = pParseXmlBuffer(input.data(), uint32_t(input.size()), pError());
  if (!m_pDocument) {
    // A parse error of level 2 is raised to 3 unless the option asks to keep the parser's level.
    if (!(nOptions() & kXmlKeepParseLevel) && pError()->nLevel == 2) pError()->nLevel = 3;
    // The parser may give no document and no error either; the caller still has to find one after
    // a false return.
    if (!pError()->bIsError()) SetBadInput(pError(), u"XML");
    return false;
  }
  CNode top;
  // Skips whatever stands before the first top-level element, such as a comment, and ends with an
  // empty node when there is no element.
  for (int32_t i = 0;; ++i) {
    top.Reset(m_pDocument->pTopLevelNode(i));
    if (!top || top.get()->nKind() == kXmlElement) break;
  }
  if (!top) return bFail();
  const char* pszName = top.get()->pszName();
  if (!bSimpleForm() && pszName && std::strcmp(pszName, "DOCUMENT") == 0) {
    // Under DOCUMENT the first child element is the value itself and the ones after it are the
    // records. Three children thus mean two records, with ids 0 and 1.
    m_pRoot = top.get()->pChildOfKind(0, kXmlElement);
    if (!m_pRoot) return bFail();
    // Every record is one element after the root: ids beyond them are refused.
    m_nRecordElements = nChildElements(top.get()) - 1;
  } else {
    m_pRoot = top.get();
    // The local node gives up its reference on return, so the root kept in the member needs a
    // second one.
    m_pRoot->AddRef();
  }
  return true;
}

IXmlNode* CXmlSerializer::pChildNamed(IXmlNode* pParent, std::u16string_view name) noexcept {
  const std::string utf8 = Utf16ToUtf8(name);
  // The UTF-8 spelling is tried first, the NameText spelling only when that finds nothing and the
  // option allows it. The caller owns the reference returned and wraps it in a CNode.
  IXmlNode* pChild = pParent->pChildElement(utf8.c_str(), 0);
  if (!pChild && (nOptions() & kXmlNames1252)) pChild = pParent->pChildElement(NameText(name).c_str(), 0);
  return pChild;
}

bool CXmlSerializer::bStore(const CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept {
  return bStoreReadValue(value, pStorage, type, pContext(), pError());
}

// Gives a value of the code itself or, for the codes of the default case, a string that the caller
// converts. A refusal returns false without filling in an error: the callers do that, since they
// know whether to name the value or a member.
bool CXmlSerializer::bReadText(const char* pszText, uint16_t nCode, CTypedValue* pOut) noexcept {
  const std::string_view text = pszText ? pszText : "";
  switch (nCode) {
    case 1:
      // Exactly these four spellings pass; "True", a blank or an empty text is refused rather than
      // read as false.
      if (text != "0" && text != "1" && text != "false" && text != "true") return false;
      pOut->SetBoolean(text == "1" || text == "true");
      return true;
    case 24: case 128:
      pOut->SetString(DateDigitsOfXml(text).c_str());
      // Results of nConvert below 100 count as success. Code 128 also produces a value of code 24
      // here; fitting it to the declared type is left to bStore.
      return pOut->nConvert(24, 0, nullptr) < 100;
    case 25: case 129:
      pOut->SetString(TimeDigitsOfXml(text).c_str());
      return pOut->nConvert(25, 0, nullptr) < 100;
    case 26: {
      const SXmlDateTime moment = DateTimeOfXml(text);
      // Checked before the narrowing casts below, where a month of 257 would otherwise turn into
      // 1.
      if (moment.nYear > 0xffff || moment.nMonth > 0xff || moment.nDay > 0xff) return false;
      pOut->SetType(26);
      // The eight bytes are the day at 0, the month at 1, the year at 2 and 3, and the
      // milliseconds from 4 on.
      pOut->pData()[0] = uint8_t(moment.nDay), pOut->pData()[1] = uint8_t(moment.nMonth);
      StoreU16(pOut->pData() + 2, uint16_t(moment.nYear));
      StoreU32(pOut->pData() + 4, moment.nMilliseconds);
      return true;
    }
    case 5: case 9: case 14: {
      // 64-bit integers exactly, without a detour through reals.
      uint64_t n = 0;
      // Code 5 is the unsigned one: its minus sign is left in the digits, where from_chars refuses
      // it. For the other two the sign is cut off and the magnitude read alone, so "--5" fails on
      // its second minus.
      const bool bNegative = nCode != 5 && !text.empty() && text[0] == '-';
      const std::string_view digits = bNegative ? text.substr(1) : text;
      const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // A negative magnitude may be one larger than a positive one: "-9223372036854775808" passes,
      // the same digits without the sign do not. Overflow of 64 bits is caught by result.ec before
      // that comparison.
      if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
          (nCode != 5 && n > (bNegative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX))))
        return false;
      pOut->SetType(nCode);
      // Unsigned subtraction wraps to the two's complement pattern: a magnitude of 5 becomes
      // 0xFFFFFFFFFFFFFFFB. Negating a signed number instead would overflow for the lowest value.
      StoreU64(pOut->pData(), bNegative ? uint64_t(0) - n : n);
      return true;
    }
    case 27: {
      int64_t nMilliseconds = 0;
      if (!bDurationOfXml(text, &nMilliseconds)) return false;
      pOut->SetType(27);
      StoreU64(pOut->pData(), uint64_t(nMilliseconds));
      return true;
    }
    case 28: {
      // Four characters carry three bytes, so 8 characters need 6 and get 7. The extra byte covers
      // the rounding down and keeps the buffer non-empty for an empty text.
      std::vector<uint8_t> bytes(text.size() * 3 / 4 + 1);
      const uint32_t nBytes = nBase64Decode(text.data(), uint32_t(text.size()), bytes.data());
      pOut->SetType(28);
      return pOut->nSetContent(bytes.data(), nBytes) == 0;
    }
    default:
      // The remaining simple codes stay a string here. bReadVariant converts it to the named code,
      // bReadSimple leaves that to bStore.
      if (!bIsXmlSimpleCode(nCode)) return false;
      pOut->SetString(Utf8ToUtf16(text).c_str());
      return true;
  }
}

bool CXmlSerializer::bReadSimple(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  // The mask clears bit 8, so a code with that bit set is read like the plain one: 0x11a becomes
  // 0x1a, which is 26. The other readers that switch on a code mask it the same way.
  const uint16_t nCode = type.nCode() & 0xfeff;
  const char* pszText = pElement->pszFirstText();
  // Codes not listed go on with an empty text: a boolean or a 64-bit integer is then refused,
  // while the codes carried as strings pass an empty string to bStore.
  if (!pszText && (nCode == 24 || nCode == 25 || nCode == 26 || nCode == 27 || nCode == 28 || nCode == 128 ||
                   nCode == 129))
    return true;  // no text leaves the value as it is
  CTypedValue value;
  if (!bReadText(pszText, nCode, &value)) {
    SetBadInput(pError(), u"Valeur");
    return false;
  }
  return bStore(value, pStorage, type);
}

bool CXmlSerializer::bReadTextObject(IXmlNode* pElement, uint8_t* pStorage) noexcept {
  // A new text object holding the element's text; no text gives none.
  const std::u16string text = Utf8ToUtf16(pElement->pszFirstText() ? pElement->pszFirstText() : "");
  return bStoreNewTextObject(pStorage, text.c_str(), uint32_t(text.size()), pError());
}

bool CXmlSerializer::bReadValueSet(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  // The value set parses the names (a combination's joined with "+").
  const SValueSetServices* pServices = pValueSetServices();
  const char* pszText = pElement->pszFirstText();
  // Without registered services, or without a text assignment among them, the value is refused
  // just like text that cannot be parsed.
  if (pServices && pServices->bAssignFromText &&
      pServices->bAssignFromText(pStorage, type, Utf8ToUtf16(pszText ? pszText : ""), kValueTextSkipUnknown))
    return true;
  SetBadInput(pError(), u"Valeur");
  return false;
}

bool CXmlSerializer::bReadVariant(IXmlNode* pElement, uint8_t* pStorage) noexcept {
  const char* pszType = pElement->pszAttribute("type");
  const int32_t nFound = nXmlTypeCode(pszType ? pszType : "");
  // A type name the table does not know is read as code 16, which keeps the text as a string
  // instead of failing.
  const uint16_t nCode = nFound < 0 ? 16 : uint16_t(nFound);
  if (nCode == kVtFixedArray) return bReadVariantArray(pElement, pStorage);
  if (nCode == kInstanceValueCode) {
    const char* pszHref = pElement->pszAttribute("href");
    // The place is described as a variant, not as an object, so whoever fills it later knows what
    // kind of storage it is. With an href that happens when the record is read; without one the
    // null object goes in at once.
    const SWaitingPlace place{pStorage, CValueType(kTypeVariant, 0)};
    return pszHref ? bReadObjectHref(pszHref, place) : bFillPlace(place, nullptr);
  }
  CTypedValue value;
  const char* pszText = pElement->pszFirstText();
  if (!bIsXmlSimpleCode(nCode)) return bFail();  // a type a variant cannot hold from text
  // Codes 16 and 19 are left out because an empty text is a proper value for them and takes the
  // normal path below.
  if (!pszText && nCode != 16 && nCode != 19) {
    value.SetType(nCode);  // an empty value of the code
  } else if (!bReadText(pszText, nCode, &value)) {
    SetBadInput(pError(), u"Valeur");
    return false;
  } else if (nCode != 16 && nCode != 24 && nCode != 25 && nCode != 26 && nCode != 27 && nCode != 28 &&
             value.nConvert(nCode, 0, nullptr) >= 100) {
    ReportConversionFailure(pError(), 16, nCode);
    return false;
  }
  return bStore(value, pStorage, CValueType(kTypeVariant, 0));
}

bool CXmlSerializer::bReadVariantArray(IXmlNode* pElement, uint8_t* pStorage) noexcept {
  // The element type must be named by the array type before anything is read.
  const char* pszType = pszArrayType(pElement);
  std::string_view elementName;
  std::vector<int32_t> sizes;
  if (!pszType || !bParseArrayType(pszType, &elementName, &sizes)) return bFail();
  // Starts as a null array with no declared type, which makes bReadArray take the element type
  // from the array type attribute. Reading into a local slot leaves the variant untouched until
  // the whole array is read.
  uint8_t slot[sizeof(CArray*)] = {};
  const bool bDone = bReadArray(pElement, slot, CValueType(kVtDynamicArray, 0)) &&
                     bPutArrayInVariant(pStorage, LoadStorage<CArray*>(slot), pContext(), pError());
  // Needed after a failure too: bReadArray stores its new array in the slot before reading the
  // elements, so one bad element leaves an array behind.
  if (CArray* pArray = LoadStorage<CArray*>(slot)) pArray->Release(pContext());
  return bDone;
}

bool CXmlSerializer::bUndeclaredElementType(IXmlNode* pArray, std::string_view name, CValueType* pOut) noexcept {
  if (name == "item") {  // the writer's name for elements the type table does not name, such as variants
    *pOut = CValueType(kTypeVariant, 0);
    return true;
  }
  const int32_t nCode = nXmlTypeCode(name);
  if (nCode < 0) return false;
  if (bIsXmlSimpleCode(uint16_t(nCode))) {
    *pOut = CValueType(uint16_t(nCode), 0);
    return true;
  }
  // Other composite codes are settled by their code alone; a structure also needs a class, which
  // the array type does not name.
  if (nCode != kVtStructure) return bCompositeElementType(uint16_t(nCode), pOut);
  // Structures: the class that the first item's record names.
  CNode item(pArray->pChildOfKind(0, kXmlElement));
  if (!item) {
    *pOut = CValueType(kTypeVariant, 0);  // no item tells the class; nothing is read into it
    return true;
  }
  uint32_t nId = 0;
  // The bound is checked before the walk, so a large made-up id costs nothing.
  if (!bIdOf(item.get()->pszAttribute("href"), "#id", &nId) || nId >= m_nRecordElements) return false;
  CNode record(m_pRoot);
  // The node above took m_pRoot without a count of its own; this supplies the one its first Reset
  // releases.
  m_pRoot->AddRef();
  // Record 0 is the first element after the root, so id 2 takes three steps.
  for (uint32_t i = 0; record && i <= nId; ++i) record.Reset(record.get()->pNextSibling(kXmlElement, nullptr));
  CClassDescription* pClass = record ? pClassForEntry(EntryOfElement(record.get()), nullptr) : nullptr;
  if (!pClass) return false;
  *pOut = CValueType(kVtStructure, 0);
  pOut->SetDescription(pClass);
  return true;
}

bool CXmlSerializer::bReadArray(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  // Counted up front because every size claimed by the input is measured against it.
  const uint32_t nChildren = nChildElements(pElement);
  std::string_view elementName;
  std::vector<int32_t> sizes;
  const char* pszType = bSimpleForm() ? nullptr : pszArrayType(pElement);
  if (pszType && !bParseArrayType(pszType, &elementName, &sizes)) return bFail();
  IValueTypeDescription* pDescription = type.pDescription();
  const CValueType* pDeclared = pDescription ? pDescription->pElementType() : nullptr;
  if (nCode == kVtFixedArray) {
    // The SOAP form has to state the size of a fixed array; the simple form has no array type to
    // compare.
    if (!pDeclared || (!bSimpleForm() && !pszType)) return bFail();
    const uint32_t nCount = pDescription->nElementCount();
    // A fixed array is one dimension of exactly the declared length: for ten elements "[10]"
    // passes, "[2,5]" does not.
    if (pszType && (sizes.size() != 1 || uint32_t(sizes[0]) != nCount)) return bFail();
    CNode child(pElement->pChildOfKind(0, kXmlElement));
    // Fewer children than elements leave the rest of the array as it was, and surplus children are
    // ignored.
    for (uint32_t i = 0; child && i < nCount; ++i) {
      if (!bReadValue(child.get(), pStorage + size_t(i) * pDeclared->nStorageSize(), *pDeclared)) return false;
      child.Reset(child.get()->pNextSibling(kXmlElement, nullptr));
    }
    return true;
  }
  // Without an array type the children themselves give the size: three of them make one dimension
  // of 3.
  if (!pszType) sizes.assign(1, int32_t(nChildren));
  // The sizes must be matched by child elements before the array is sized.
  uint64_t nTotal = 1;
  for (int32_t nSize : sizes) {
    // With 15 children "[4,5]" reaches 4, then 20, and is refused. The product cannot overflow:
    // before each step it is at most a 32-bit child count, and a size is below 2^31.
    nTotal *= uint64_t(nSize);
    if (nTotal > nChildren) return bFail();
  }
  CArray* pArray = LoadStorage<CArray*>(pStorage);
  // A held array with the same number of dimensions is resized in place and keeps its identity for
  // others that share it. A different number needs a new array.
  if (pArray && pArray->nDimensions() == sizes.size()) {
    if (!pArray->bRedimension(uint32_t(sizes.size()), sizes.data(), pContext(), pError())) return false;
  } else {
    // A new array of the read dimensions replaces the old one.
    CValueType element;
    const bool bUndeclared = !pArray && !pDeclared;
    if (bUndeclared && !bUndeclaredElementType(pElement, elementName, &element)) return bFail();
    // The type of the held array wins over the declared one, so replacing the array does not
    // change what its elements are.
    if (!bUndeclared) element = pArray ? pArray->ElementType() : *pDeclared;
    CArray* pNew = pNewArray(kArrayInstantiated, element);
    // Only the type built by bUndeclaredElementType is released, and before pNew is tested, so
    // that both outcomes pass here. A type taken from the held array or the description is left
    // alone.
    if (bUndeclared) element.Release();
    if (!pNew) return bFail();
    if (!pNew->bInitDimensions(uint32_t(sizes.size()), sizes.data(), kArrayInstantiated, nullptr, pContext(),
                               pError())) {
      pNew->Release(pContext());
      return false;
    }
    // The old array goes only once the new one has its dimensions; a failure above leaves the
    // place as it was.
    if (pArray) pArray->Release(pContext());
    StoreStorage(pStorage, pArray = pNew);
  }
  InitialiseVariantElements(pArray);
  CNode child(pElement->pChildOfKind(0, kXmlElement));
  // Elements are filled in linear order whatever the dimensions, so "[2,3]" takes six children in
  // a row. Children beyond nTotal are ignored.
  for (uint32_t i = 0; i < nTotal; ++i) {
    if (!child) return bFail();
    if (!bReadValue(child.get(), pArray->pElementAtLinear(i), pArray->ElementType())) return false;
    child.Reset(child.get()->pNextSibling(kXmlElement, nullptr));
  }
  return true;
}

bool CXmlSerializer::bReadAssociative(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  CAssociativeArray* pArray = pStoredAssociativeArray(pStorage);
  if (!pArray) {
    auto* pDescription = static_cast<CAssociativeDescription*>(type.pDescription());
    CAssociativeArray* pDeclared = pDescription ? pDescription->pDeclared() : nullptr;
    // An empty place gets a copy of the array in the type's description, which carries the key and
    // element settings; without such a pattern nothing can be created.
    if (!pDeclared || !(pArray = pDeclared->pClone(-1))) return bFail();
    if (!pArray->bInitialise(pError())) {
      pArray->ReleaseWithContext(pContext());
      return false;
    }
    StoreStorage(pStorage, pArray);
  }
  // The input replaces the content: keys held before do not survive, even when a later item fails.
  pArray->Clear(pContext());
  // Every child is an item: its key (a variant), then its value.
  for (CNode item(pElement->pChildOfKind(0, kXmlElement)); item;
       item.Reset(item.get()->pNextSibling(kXmlElement, nullptr))) {
    const char* pszItem = item.get()->pszName();
    CNode key(item.get()->pChildOfKind(0, kXmlElement));
    const char* pszKey = key ? key.get()->pszName() : nullptr;
    if (!pszItem || std::strcmp(pszItem, "item") != 0 || !pszKey || std::strcmp(pszKey, "key") != 0) return bFail();
    // bReadVariant writes to raw storage, so the key is built by hand in an aligned buffer. It has
    // to be destroyed by hand as well, on success and failure alike, which is why its value is
    // copied out first and bDone is tested only afterwards.
    alignas(CTypedValue) uint8_t held[sizeof(CTypedValue)];
    auto* pKey = new (held) CTypedValue();
    CTypedValue normalised;
    bool bDone = bReadVariant(key.get(), held) && pArray->pAddKey(*pKey, pContext(), pError()) != 0;
    if (bDone) normalised = *pKey;
    pKey->~CTypedValue();
    if (!bDone || !pArray->bNormaliseKey(&normalised, pError())) return false;
    int32_t nMatches = 0;
    // When duplicates are allowed a search could find an older entry with the same key, so the
    // last entry is taken as the one just added. Otherwise the search uses the normalised key, the
    // form the array compares.
    const int32_t nIndex = pArray->bAllowsDuplicates() ? pArray->nLast() : pArray->nFindKey(normalised, 0, &nMatches);
    if (nIndex < 0) return bFail();
    CNode value(key.get()->pNextSibling(kXmlElement, nullptr));
    // An item may have a key and no value element; the entry then keeps the value it was added
    // with.
    if (value && !bReadValue(value.get(), pArray->pEntry(nIndex)->pSlot(), pArray->ElementType())) return false;
  }
  return true;
}

bool CXmlSerializer::bHasContent(IXmlNode* pElement, CMemberScope* pScope) noexcept {
  // One child element settles it. The simple form may also carry members as attributes, so there
  // an element without children can still have content.
  if (nChildElements(pElement, 1) != 0) return true;
  if (!bSimpleForm()) return false;
  for (uint32_t i = 0; i < pScope->m_variables.size(); ++i)
    if (bSerialised(*pScope, i, 1) && pElement->pszAttribute(NameText(pScope->m_variables[i]->name).c_str()))
      return true;
  return false;
}

bool CXmlSerializer::bReadMembers(IXmlNode* pElement, CMemberScope* pScope, uint8_t* pData) noexcept {
  CDepthGuard depth(m_nNesting);
  // Shares its counter with bReadValue, so deeply nested input ends as an error before it exhausts
  // the stack. Levels of base classes count too.
  if (depth.bTooDeep(kMaxNesting)) return bFail();
  for (const SBaseLink& link : pScope->m_bases) {
    // A base part of its own element when there is one, else flattened.
    CNode part(pChildNamed(pElement, link.pBase->Name()));
    // When flattened, the base looks for its members in the same element as the derived class; the
    // data pointer moves to the base part either way.
    if (!bReadMembers(part ? part.get() : pElement, link.pBase, pData + link.nOffset)) return false;
  }
  for (uint32_t i = 0; i < pScope->m_variables.size(); ++i) {
    if (!bSerialised(*pScope, i, 0)) continue;
    const CVariableEntry& member = *pScope->m_variables[i];
    // Member offsets start after the base parts: with 16 bytes of bases, a member at offset 8 lies
    // 24 bytes after pData.
    uint8_t* pMember = pData + pScope->m_nBasePartSize + member.nOffset;
    const bool bAttribute = bSerialised(*pScope, i, 1);
    // In the simple form an attribute member is looked for only as an attribute. The SOAP form
    // tries a child element first and falls back to the attribute.
    CNode child(bSimpleForm() && bAttribute ? nullptr : pChildNamed(pElement, member.name));
    if (child) {
      if (!bReadValue(child.get(), pMember, member.type)) return false;
      continue;
    }
    const char* pszAttribute = bAttribute ? pElement->pszAttribute(NameText(member.name).c_str()) : nullptr;
    if (!pszAttribute) continue;  // a member missing from the input keeps its value
    CTypedValue value;
    if (!bReadText(pszAttribute, member.type.nCode() & 0xfeff, &value)) {
      SetBadInput(pError(), member.name.c_str());
      return false;
    }
    if (!bStore(value, pMember, member.type)) return false;
  }
  return true;
}

bool CXmlSerializer::bReadInlineInstance(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  auto* pDeclared = static_cast<CClassDescription*>(type.pDescription());
  CObjectSlot slot(pStorage);
  // Without a declared class only the null reference can be read inline.
  if (!pDeclared && nChildElements(pElement, 1) != 0) return bFail();
  // An element without content stands for the null reference and drops whatever instance the place
  // held.
  if (!pDeclared || !bHasContent(pElement, pDeclared)) return slot.bAssignUnchecked(nullptr, nullptr, pContext());
  CInstance* pInstance = slot.pInstance();
  // A held instance is refilled only if it is of exactly the declared class and still usable; one
  // of a derived class is replaced.
  if (!pInstance || pInstance->pDescription() != pDeclared ||
      (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder))) {
    pInstance = CInstance::pCreate(pDeclared, pContext(), pDeclared->Name().c_str(), pError());
    if (!pInstance) return false;
    const bool bStored = slot.bAssign(pDeclared, nullptr, pInstance, pContext(), pError());
    // Drops the reference from the creation before the result is tested: on failure this frees the
    // instance, on success the slot's reference keeps it alive for the reading below.
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    if (!bStored) return false;
  }
  return bReadMembers(pElement, pDeclared, pInstance->pDataBase() + pDeclared->nDataDisplacement());
}

CStructInstance* CXmlSerializer::pHeldStructure(uint8_t* pStorage, const CValueType& type) noexcept {
  auto* pStructure = LoadStorage<CStructInstance*>(pStorage);
  // A structure already there is refilled in place. The failing paths pass the error along, so
  // callers just return false on null.
  if (pStructure && pStructure->pData()) return pStructure;
  auto* pDeclared = static_cast<CClassDescription*>(type.pDescription());
  if (!pDeclared) {
    bFail();
    return nullptr;
  }
  return pStoreNewStructure(pStorage, pDeclared, pContext(), pError());
}

bool CXmlSerializer::bReadStructRef(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  const char* pszHref = bSimpleForm() ? nullptr : pElement->pszAttribute("href");
  if (!pszHref) {
    // Inline members; an element without any gives a null reference.
    auto* pScope = static_cast<CMemberScope*>(type.pDescription());
    // The held structure is released before null is stored; an element without members is thus a
    // valid value and no error.
    if (!pScope || !bHasContent(pElement, pScope)) {
      ReleaseStructureInstance(LoadStorage<CStructInstance*>(pStorage), pContext());
      StoreStorage<CStructInstance*>(pStorage, nullptr);
      return true;
    }
    CStructInstance* pStructure = pHeldStructure(pStorage, type);
    return pStructure && bReadMembers(pElement, pStructure->pDescription(), pStructure->pData());
  }
  uint32_t nId = 0;
  SObjectRecord* pRecord = bIdOf(pszHref, "#id", &nId)
                               ? m_references.FindOrAddReferenceEntry(nId, kRecordStructRef, nullptr, m_nRecordElements)
                               : nullptr;
  if (!pRecord) return bFail();
  if (pRecord->pObject) {
    // Another reference to the same structure shares it.
    auto* pShared = static_cast<CStructInstance*>(pRecord->pObject);
    // Counted before the old one is released, because the place may already hold this very
    // structure.
    pShared->AddRef();
    ReleaseStructureInstance(LoadStorage<CStructInstance*>(pStorage), pContext());
    StoreStorage(pStorage, pShared);
    return true;
  }
  // The first reference holds the structure its record fills in; the
  // serializer keeps a count on it until the records are read, so a place
  // read again cannot free it.
  CStructInstance* pStructure = pHeldStructure(pStorage, type);
  if (!pStructure) return false;
  pStructure->AddRef();
  m_recordStructures.push_back(pStructure);
  // Structures have no list of waiting places: bReadRecord writes straight to this object with
  // this description, so both must be set now. They also make the next reference to the id take
  // the sharing branch above.
  pRecord->pObject = pStructure;
  pRecord->pDescription = pStructure->pDescription();
  return true;
}

bool CXmlSerializer::bReadReference(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  auto* pScope = static_cast<CMemberScope*>(type.pDescription());
  if (!pScope && nCode != kVtAnyClass) return bFail();  // only a place of any class names none
  const char* pszHref = bSimpleForm() ? nullptr : pElement->pszAttribute("href");
  if (!pszHref) {
    if (nCode != kVtStructure) return bReadInlineInstance(pElement, pStorage, type);
    // A structure held by value cannot be null, so an empty element is an error here, where the
    // reference kinds read it as null.
    if (!bHasContent(pElement, pScope)) return bFail();
    return bReadMembers(pElement, pScope, pStorage);
  }
  uint32_t nId = 0;
  if (!bIdOf(pszHref, "#id", &nId)) return bFail();
  if (nCode == kVtStructure) {
    // A structure held by value has one place: its own data.
    SObjectRecord* pRecord = m_references.FindOrAddReferenceEntry(nId, kRecordStructure, pScope, m_nRecordElements);
    if (!pRecord) return bFail();
    pRecord->pObject = pStorage;
    return true;
  }
  // The same instance may also be held as an object: one record serves both.
  return m_references.FindOrAddReference(*this, SWaitingPlace{pStorage, type}, nId, kRecordInstance, nullptr,
                                         m_nRecordElements) || bFail();
}

bool CXmlSerializer::bReadObject(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  const char* pszHref = bSimpleForm() ? nullptr : pElement->pszAttribute("href");
  if (pszHref) return bReadObjectHref(pszHref, SWaitingPlace{pStorage, type});
  // The simple form holds the object inline; the SOAP form without href holds none.
  if (!bSimpleForm() || nChildElements(pElement, 1) == 0) {
    // Stored as null, not skipped, so an object held earlier is dropped.
    StoreObject(pStorage, nullptr);
    return true;
  }
  CInstance* pHeld = LoadStorage<CInstance*>(pStorage);
  INamedType* pType = type.pNamedType();
  CClassDescription* pClass =
      pObjectClass(bUsable(pHeld) ? u"" : (pType && pType->pszName(0) ? pType->pszName(0) : u""), pType, pHeld);
  if (!pClass) return bFail();
  // Reuse needs exactly the class found; otherwise a fresh instance takes the place.
  if (!bUsable(pHeld) || pHeld->pDescription() != pClass) {
    CInstance* pNew = CInstance::pCreate(pClass, pContext(), pClass->Name().c_str(), pError());
    if (!pNew) return false;
    StoreObject(pStorage, pNew);
    // The place now has its own reference, which keeps pNew valid for the reading below.
    CInstance::Release(pNew, 0, nullptr, nullptr);
    pHeld = pNew;
  }
  return bReadMembers(pElement, pClass, pHeld->pDataBase() + pClass->nDataDisplacement()) &&
         bReadCollectionMembers(pElement, pHeld);
}

bool CXmlSerializer::bReadObjectHref(const char* pszHref, const SWaitingPlace& place) noexcept {
  uint32_t nId = 0;
  return (bIdOf(pszHref, "#id", &nId) &&
          m_references.FindOrAddReference(*this, place, nId, kRecordObject, nullptr, m_nRecordElements)) ||
         bFail();
}

bool CXmlSerializer::bReadObjectRecord(IXmlNode* pElement, SObjectRecord& record) noexcept {
  if (record.places.empty()) return true;  // no place refers to it
  const SWaitingPlace& first = record.places[0];
  // The first waiting place decides: its held object may be reused and its declared type limits
  // the class. bResolveEntry then deals with the record's places as a whole.
  CInstance* pInstance = pHeldObject(first);
  CClassDescription* pClass =
      pObjectClass(Utf8ToUtf16(pElement->pszName() ? pElement->pszName() : ""), pDeclaredObjectType(first), pInstance);
  if (!pClass) return false;
  // Resolved before the members are read, so a member that refers back to this id meets an entry
  // that already has its instance. Cycles depend on this order.
  if (!(pInstance = pInstanceForPlace(pInstance, pClass)) || !m_references.bResolveEntry(*this, record, pInstance, pClass))
    return false;
  return bReadMembers(pElement, pClass, pInstance->pDataBase() + pClass->nDataDisplacement()) &&
         bReadCollectionMembers(pElement, pInstance);
}

bool CXmlSerializer::bReadContainer(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  auto* pContainer = LoadStorage<CSequenceContainer*>(pStorage);
  if (!pContainer) {
    if (!(pContainer = CSequenceContainer::pCreateForType(type, pError()))) return false;
    // Stored before it is filled, so the place owns the container even when an item fails.
    StoreStorage(pStorage, pContainer);
  }
  // Emptied first: the items read replace the old ones and are not appended to them.
  if (!pContainer->bClearLocked(pError())) return false;
  CItemSource items(*this, pElement);
  return pContainer->bFillFromSource(items) || bFail();
}

bool CXmlSerializer::bReadValue(IXmlNode* pElement, uint8_t* pStorage, const CValueType& type) noexcept {
  CDepthGuard depth(m_nNesting);
  // A structure inside a structure is counted both here and in bReadMembers, so such nesting uses
  // up the limit faster than nested arrays do.
  if (depth.bTooDeep(kMaxNesting)) return bFail();
  const uint16_t nCode = type.nCode() & 0xfeff;
  switch (nCode) {
    case kTypeVariant:
      return bReadVariant(pElement, pStorage);
    case kVtFixedArray: case 112: case kVtDynamicArray:
      return bReadArray(pElement, pStorage, type);
    case kVtArray:
      return bReadAssociative(pElement, pStorage, type);
    case kVtStructure: case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      return bReadReference(pElement, pStorage, type);
    case kVtNamedType: case kVtHiddenReference: case kVtNamedTypeVariant:
      return bReadObject(pElement, pStorage, type);
    case kVtMemberObject:
      return bReadContainer(pElement, pStorage, type);
    case kVtDynamicStructure:
      return bReadStructRef(pElement, pStorage, type);
    case kTypeSharedData:
      return bReadTextObject(pElement, pStorage);
    case kVtEnumeration: case kVtCombination:
      return bReadValueSet(pElement, pStorage, type);
    default:
      if (!bIsXmlSimpleCode(nCode)) return bFail();  // an unknown code is refused
      return bReadSimple(pElement, pStorage, type);
  }
}

bool CXmlSerializer::bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept {
  // Needs the m_pRoot set by bReadInput. References met from here on only enter records into
  // m_references; their content is read afterwards by bResolvePending.
  m_nNesting = 0;
  return bReadValue(m_pRoot, pStorage, type) || bFail();
}

bool CXmlSerializer::bReadRecord(IXmlNode* pElement, SObjectRecord& record) noexcept {
  uint32_t nId = 0;
  // The position in the document and the written id must agree: record 3 has to be the fourth
  // element after the root and carry id="id3". A gap or a swapped pair of records is refused.
  if (!bIdOf(pElement->pszAttribute("id"), "id", &nId) || nId != record.nId) return false;
  // Both structure kinds got their storage when they were referred to, so their members can be
  // read at once, without choosing a class or an instance.
  if (record.nKind == kRecordStructure) return bReadMembers(pElement, record.pDescription, static_cast<uint8_t*>(record.pObject));
  if (record.nKind == kRecordStructRef)
    return bReadMembers(pElement, record.pDescription, static_cast<CStructInstance*>(record.pObject)->pData());
  if (record.nKind == kRecordObject) return bReadObjectRecord(pElement, record);
  if (record.nKind != kRecordInstance || record.places.empty()) return true;  // no place refers to it
  // The stored class must be the declared one or derive from it.
  CClassDescription* pClass = pClassForEntry(EntryOfElement(pElement), pDeclaredClass(record.places[0]));
  if (!pClass) return false;
  CInstance* pInstance = pInstanceForPlace(pHeldObject(record.places[0]), pClass);
  // As for objects, the places are resolved before the members are read, so that references back
  // to this instance work.
  if (!pInstance || !m_references.bResolveEntry(*this, record, pInstance, pClass)) return false;
  return bReadMembers(pElement, pClass, pInstance->pDataBase() + pClass->nDataDisplacement());
}

bool CXmlSerializer::bCheckEntry(SObjectRecord& record) noexcept {
  // The sibling is fetched while the current element is still held. When the elements run out the
  // member becomes null and the result false; the walk must stop there, since another call would
  // start from null.
  IXmlNode* pNext = m_pRecordElement->pNextSibling(kXmlElement, nullptr);
  m_pRecordElement->Release();
  m_pRecordElement = pNext;
  return m_pRecordElement && bReadRecord(m_pRecordElement, record);
}

bool CXmlSerializer::bResolvePending() noexcept {
  if (m_references.bEmpty()) return true;
  // Records met while one is read are appended and read in turn.
  m_pRecordElement = m_pRoot;
  // bCheckEntry steps forward before it reads and releases the element it leaves. Starting on the
  // root makes record 0 the first one read, and this count is the one released at that step.
  m_pRoot->AddRef();
  const bool bRead = m_references.ResolveReferences(*this);
  // Still set when the walk ended on an element, null when the elements ran out.
  if (m_pRecordElement) m_pRecordElement->Release();
  m_pRecordElement = nullptr;
  if (!bRead) return bFail();
  for (size_t i = 0; i < m_references.nCount(); ++i) {
    const SObjectRecord& record = m_references[i];
    // A reference whose record produced no instance would leave its places unfilled, so it fails
    // the whole read. Structure kinds are not tested, as they got their object when they were
    // referred to.
    if ((record.nKind == kRecordInstance || record.nKind == kRecordObject) && !record.pObject) return bFail();
  }
  return true;
}

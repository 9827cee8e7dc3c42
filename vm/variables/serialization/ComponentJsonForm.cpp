#include "vm/variables/serialization/ComponentJsonForm.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/SerializerInterfaces.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "xml/json/JsonInterfaces.h"

namespace {

// The serialiser an object sees: members written through the JSON writer
// of the run, members read from the tree of the JSON object read.
class CJsonObjectSerializer final : public IObjectSerializer {
 public:
  CJsonObjectSerializer(IOwnFormSink& sink, IJsonMemberTable* pTable, CXError* pError) noexcept
      : m_pWriter(static_cast<IJsonWriter*>(sink.pWriter())), m_pTable(pTable),
        m_pMembers(static_cast<CVariantMember*>(sink.pMembersRead())), m_pError(pError) {}

  uint32_t nKind() noexcept override { return kObjectSerializerJson; }
  CXError* pError() noexcept override { return m_pError; }

  void WriteMemberName(const char16_t* name) noexcept override { m_name = name ? name : u""; }
  // Lists open and close in turn, and only while writing.
  void OpenList() noexcept override {
    if (!bWriting() || m_bInList) return Misuse();
    m_pWriter->WriteName(m_name.c_str());
    m_nSavedList = m_pWriter->nBeginArray();
    m_bInList = true;
  }
  void CloseList() noexcept override {
    if (!bWriting() || !m_bInList) return Misuse();
    m_pWriter->EndArray(m_nSavedList);
    m_bInList = false;
  }
  bool bWriteValue(const CTypedValue& given) noexcept override {
    if (!bWriting()) return Misuse(), false;
    CTypedValue value(given);
    // An owned text is written as the string it holds.
    const uint8_t code = value.nLowType();
    if ((code == kTypeOwnAnsiText || code == kTypeOwnWideText) && IsFailure(value.nConvert(kTypeString, 0, nullptr)))
      return Misuse(), false;
    return m_bInList ? m_pTable->bWriteElement(value) : m_pTable->bWriteMember(m_name.c_str(), value);
  }

  uint32_t nMemberCount() noexcept override { return m_pMembers ? uint32_t(m_pMembers->nChildCount()) : 0; }
  const char16_t* pszMemberName(uint32_t member) noexcept override {
    return member < nMemberCount() ? m_pMembers->pChild(int32_t(member))->Name().c_str() : u"";
  }
  int32_t nListCount(uint32_t member) noexcept override {
    const CArray* pList = pListOf(member);
    return pList ? int32_t(pList->nElementCount()) : -1;
  }
  bool bReadValue(uint32_t member, int32_t element, CTypedValue* out) noexcept override {
    if (member >= nMemberCount()) return false;
    if (element < 0) {
      // A JSON object read as a member has no single value to give.
      const CVariantMember* pChild = m_pMembers->pChild(int32_t(member));
      if (pChild->nFlags() & kVariantHasMembers) return RefuseJsonKind(m_pError, kVariantTreeCode), false;
      *out = pChild->Value();
      return true;
    }
    const CArray* pList = pListOf(member);
    if (!pList || uint32_t(element) >= pList->nElementCount()) return false;
    return ConvertStorageToTypedValue(pList->pElementAtLinear(uint32_t(element)), pList->ElementType(), out) ==
           kResultOk;
  }

  // False with the error set when the routine left a list open or called
  // for what this pass does not do.
  bool bBalanced() noexcept {
    if (m_bInList) Misuse();
    return !m_bMisused;
  }

 private:
  void Misuse() noexcept {
    m_bMisused = true;
    SetBadInput(m_pError, u"Erreur interne");
  }
  bool bWriting() const noexcept { return m_pWriter && m_pTable; }
  const CArray* pListOf(uint32_t member) noexcept {
    return member < nMemberCount() ? CArray::pFromTypedValue(m_pMembers->pChild(int32_t(member))->Value()) : nullptr;
  }

  IJsonWriter* m_pWriter;
  IJsonMemberTable* m_pTable;
  CVariantMember* m_pMembers;
  CXError* m_pError;
  std::u16string m_name;
  int32_t m_nSavedList = 0;
  bool m_bInList = false;
  bool m_bMisused = false;
};

}  // namespace

uint32_t CComponentJsonForm::nWriteOwnForm(CInstance* pObject, IOwnFormSink* pSink, IJsonMemberTable* pTable,
                                               CXError* pError) noexcept {
  void* pNative = m_pfnObjectOf(pObject);
  if (!pNative || !m_pfnWrite || !pSink) return kOwnFormNotDone;
  CJsonObjectSerializer serializer(*pSink, pTable, pError);
  const bool bWritten = m_pfnWrite(pNative, &serializer) != 0;
  if (!serializer.bBalanced()) return kOwnFormFailed;
  if (bWritten) return kOwnFormWritten;
  return pError && pError->bIsError() ? kOwnFormFailed : kOwnFormNotDone;
}

bool CComponentJsonForm::bReadOwnForm(CInstance* pObject, IOwnFormSink* pSink, CXError* pError) noexcept {
  void* pNative = m_pfnObjectOf(pObject);
  if (!pNative || !pSink) return false;
  // A type that writes itself but has no read routine refuses to be read.
  if (!m_pfnRead) return RefuseJsonKind(pError, kVtNamedType), false;
  CJsonObjectSerializer serializer(*pSink, nullptr, pError);
  const bool bRead = m_pfnRead(pNative, &serializer) != 0;
  return serializer.bBalanced() && bRead;
}

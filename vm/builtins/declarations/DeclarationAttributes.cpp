#include "vm/builtins/declarations/DeclarationAttributes.h"

#include "common/binarystream/BinaryStream.h"
#include "common/values/TypeCodes.h"
#include "vm/builtins/declarations/StoredForms.h"

namespace {

constexpr uint32_t kAttributeListVersion = 2;
constexpr uint16_t kTextValueType = 16;

}  // namespace

int32_t CDeclAttribute::nAsInteger() const noexcept {
  switch (m_nKind) {
    case kAttributeFlag: return 1;
    case kAttributeInteger: return m_nInteger;
    case kAttributeValue: {
      int32_t n = 0;
      m_value.nGetInt32(&n);
      return n;
    }
    default: return 0;
  }
}

std::u16string CDeclAttribute::AsText() const {
  if (m_nKind == kAttributeText)
    return m_text;
  CTypedValue value;
  StoreInto(&value);
  CRefString text;
  value.nGetRefString(&text);
  return text.pszGet() ? std::u16string(text.pszGet()) : std::u16string();
}

void CDeclAttribute::StoreInto(CTypedValue* pOut) const noexcept {
  switch (m_nKind) {
    case kAttributeFlag: pOut->SetBoolean(1); break;
    case kAttributeInteger: pOut->SetInt32(m_nInteger); break;
    case kAttributeText: pOut->SetString(m_text.c_str()); break;
    default: pOut->Assign(m_value); break;
  }
}

uint16_t CDeclAttribute::nValueType() const noexcept {
  switch (m_nKind) {
    case kAttributeFlag: return kTypeBoolean;
    case kAttributeInteger: return kTypeInt32;
    case kAttributeText: return kTextValueType;
    default: return m_value.nLowType();
  }
}

std::unique_ptr<CDeclAttribute> CDeclAttribute::pClone() const {
  auto pCopy = std::make_unique<CDeclAttribute>(m_nKind, m_nIdentity, m_name);
  pCopy->m_nInteger = m_nInteger;
  pCopy->m_text = m_text;
  pCopy->m_value.Assign(m_value);
  return pCopy;
}

bool CDeclAttribute::Write(CBinaryStream& stream) const noexcept {
  const bool head = bWriteSizedBlock(stream, [&] { return stream.WriteInt32(uint32_t(m_nIdentity)) && stream.WriteUtf8Z(m_name); });
  switch (m_nKind) {
    case kAttributeInteger: return head && stream.WriteInt32(uint32_t(m_nInteger));
    case kAttributeText: return head && stream.WriteUtf8Z(m_text);
    case kAttributeValue: return head && m_value.WriteToStream(stream);
    default: return head;
  }
}

bool CDeclAttribute::bRead(CBinaryStream& stream, uint32_t nCodePage) noexcept {
  CSizedBlockReader head(stream);
  if (!head.bOpen() || !head.bInside(4))
    return false;
  m_nIdentity = int32_t(stream.ReadInt32());
  if (!bReadStoredText(stream, kStringAnsiZ, nCodePage, &m_name) || stream.nPosition() > head.nEnd())
    return false;
  head.End();
  switch (m_nKind) {
    case kAttributeInteger: return bReadStoredInt32(stream, &m_nInteger);
    case kAttributeText: return bReadStoredText(stream, kStringAnsiZ, nCodePage, &m_text);
    case kAttributeValue: return m_value.ReadTaggedFromStream(stream) == 0;
    default: return true;
  }
}

bool WriteAttributeList(const CDeclAttributeList* pList, CBinaryStream& stream) noexcept {
  return bWriteSizedBlock(stream, [&] {
    bool written = stream.WriteInt32(kAttributeListVersion) && bWriteSizedBlock(stream, [] { return true; }) &&
                   stream.WriteInt32(pList ? uint32_t(pList->size()) : 0);
    if (pList)
      for (const auto& pAttribute : *pList)
        written = written && bWriteSizedBlock(stream, [&] {
                    return stream.WriteInt32(uint32_t(pAttribute->nKind())) && pAttribute->Write(stream);
                  });
    return written;
  });
}

bool bReadAttributeList(std::unique_ptr<CDeclAttributeList>* ppList, CBinaryStream& stream,
                        uint32_t nCodePage) noexcept {
  ppList->reset();
  CSizedBlockReader list(stream);
  if (!list.bOpen() || !list.bInside(4))
    return false;
  stream.ReadInt32();  // version
  CSizedBlockReader reserved(stream);
  if (!reserved.bOpen() || reserved.nEnd() > list.nEnd())
    return false;
  reserved.End();
  int32_t count = 0;
  if (!list.bInside(4) || !bReadStoredInt32(stream, &count))
    return false;
  auto pList = std::make_unique<CDeclAttributeList>();
  bool complete = true;
  for (int32_t i = 0; i < count && complete; ++i) {
    CSizedBlockReader entry(stream);
    int32_t kind = 0;
    complete = list.bInside(8) && entry.bOpen() && entry.nEnd() <= list.nEnd() && bReadStoredInt32(stream, &kind);
    auto pAttribute = std::make_unique<CDeclAttribute>(kind, 0, std::u16string());
    complete = complete && pAttribute->bValid() && pAttribute->bRead(stream, nCodePage) &&
               stream.nPosition() <= entry.nEnd();
    if (complete) {
      pList->push_back(std::move(pAttribute));
      entry.End();
    }
  }
  *ppList = std::move(pList);
  list.End();
  return complete;
}

void ForEachInList(const CDeclAttributeList* pList,
                   const std::function<bool(size_t, const CDeclAttribute&)>& callback) noexcept {
  if (!pList)
    return;
  for (size_t i = 0; i < pList->size(); ++i)
    if (!callback(i, *(*pList)[i]))
      return;
}

const CDeclAttribute* pFindAttribute(const CDeclAttributeList* pList, int32_t nIdentity) noexcept {
  const CDeclAttribute* pFound = nullptr;
  ForEachInList(pList, [&](size_t, const CDeclAttribute& attribute) {
    if (attribute.nIdentity() == nIdentity)
      pFound = &attribute;
    return pFound == nullptr;
  });
  return pFound;
}

bool CollectAttributeClones(SAttributeCloneTarget& target, size_t, const CDeclAttribute& attribute) noexcept {
  if (!target.pList)
    target.pList = std::make_unique<CDeclAttributeList>();
  target.pList->push_back(attribute.pClone());
  return true;
}

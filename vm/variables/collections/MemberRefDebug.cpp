// What the debugger shows of a collection member reference: the object
// itself, and its children when the debugger expands it.
#include <new>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/variables/collections/InstanceIterators.h"
#include "vm/variables/storage/ValueDescription.h"

struct SMemberRefChild {
  std::u16string key;
  CStackEntry value{};
};

struct SMemberRefChildren {
  std::vector<SMemberRefChild> list;
};

void FreeMemberRefChildren(SMemberRefChildren* pChildren) noexcept {
  if (!pChildren) return;
  for (SMemberRefChild& child : pChildren->list) child.value.Clear(nullptr);
  delete pChildren;
}

namespace {

bool bHasAdapter(int32_t nKind) noexcept {
  switch (nKind) {
    case kCollectionList: case kCollectionGrid: case kCollectionKeyedList: case kCollectionKeyedGrid:
    case kCollectionMap: return true;
    default: return false;
  }
}

// The entry's value as wide text; false when it has none.
bool bEntryText(const CStackEntry& entry, std::u16string* pOut) noexcept {
  CTypedValue value;
  if (!bEntryTypedValue(entry, &value, nullptr, nullptr) || value.nConvert(16, 0, nullptr) >= 100) return false;
  const char16_t* psz = nullptr;
  if (value.nGetTextW(&psz) != 0) return false;
  try {
    *pOut = psz ? psz : u"";
  } catch (...) {
    return false;
  }
  return true;
}

// A value by its type, else by its text (flag bit 0 cleared).
void DescribeEntry(IValueDescription& description, const CStackEntry& entry) noexcept {
  if (bDescribeStoredValue(description, entry.pValue(), entry.m_type, nullptr, nullptr)) return;
  description.nFlags &= ~uint32_t(kDescriptionHasValue);
  description.type = entry.m_type;
  std::u16string text;
  if (bEntryText(entry, &text)) description.displayText.swap(text);
}

// Each element whose key and value can be read, in the member's order.
SMemberRefChildren* pWalkChildren(CInstance* pInstance, const CCollectionMember& member, int32_t nTextWidth) noexcept {
  auto* pChildren = new (std::nothrow) SMemberRefChildren;
  if (!pChildren) return nullptr;
  CXError error;
  IInstanceIterator* pIterator = pCreateInstanceIterator(pInstance, nullptr, &member, nullptr, &error);
  if (!pIterator) return pChildren;
  for (int32_t r = pIterator->nFirst(nullptr, &error); r == kIterElement; r = pIterator->nNext(nullptr, &error)) {
    CStackEntry key{}, value{};
    std::u16string text;
    const bool bRead = pIterator->bPositionValue(&key, nullptr, &error) && bEntryText(key, &text) &&
                       pIterator->bReadCurrent(&value, nullptr, &error);
    key.Clear(nullptr);
    bool bKept = false;
    if (bRead) {
      try {
        if (nTextWidth > 0 && text.size() > size_t(nTextWidth)) text.resize(size_t(nTextWidth));
        pChildren->list.push_back(SMemberRefChild{std::move(text), value});
        bKept = true;
      } catch (...) {
      }
    }
    if (!bKept) value.Clear(nullptr);
  }
  pIterator->Delete();
  return pChildren;
}

}  // namespace

bool CCollectionMemberRef::DescribeForDebugger(void* pDescription, CExecContext* pContext, CXError* pError) noexcept {
  if (!pDescription) return false;
  auto& description = *static_cast<IValueDescription*>(pDescription);
  if (m_nProperty >= 0) return bDescribeVariable(description, this, pContext, pError);
  if (!bHasAdapter(m_member.nKind())) return false;
  CRefString text;
  if (!GetText(&text, pContext, pError)) return false;
  try {
    description.displayText = u"<" + std::u16string(pszOrEmpty(text.pszGet())) + u">";
  } catch (...) {
    return false;
  }
  description.nFlags |= kDescriptionHasValue | kDescriptionExpandable;
  description.type = CValueType(kCollectionMemberRefCode, 0);
  return true;
}

void CCollectionMemberRef::DescribeNextChild(int32_t* pnIndex, void* pRequest) noexcept {
  auto* pAsk = static_cast<SChildRequest*>(pRequest);
  if (!pnIndex || !pAsk || !pAsk->pKey || !pAsk->pDescription) return;
  if (!m_pChildren) m_pChildren = pWalkChildren(m_pInstance, m_member, pAsk->nTextWidth);
  if (!m_pChildren || *pnIndex < 0 || size_t(*pnIndex) >= m_pChildren->list.size()) {
    FreeMemberRefChildren(m_pChildren);
    m_pChildren = nullptr;
    *pnIndex = -1;
    return;
  }
  const SMemberRefChild& child = m_pChildren->list[size_t(*pnIndex)];
  try {
    *pAsk->pKey = child.key;
  } catch (...) {
    return;
  }
  DescribeEntry(*pAsk->pDescription, child.value);
  pAsk->pDescription->nFlags |= kDescriptionHasValue | kDescriptionExpandable;
  ++*pnIndex;
}

#include "database/records/SourceItem.h"

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"

uint32_t nSearchKeySize(uint32_t physicalKind, const CItemDescription& item) noexcept {
  const bool computed = item.bIsKey();
  switch (physicalKind) {
    case 1: case 2: case 6: case 16: case 18:
      return computed ? item.nGetKeySize() + 8 : item.nItemSize();
    case 3: case 9: case 14:
      return item.nItemSize();
    case 4: case 15:
      return item.nGetKeySize();
    case 13:
      return computed ? item.nGetKeySize() : item.nItemSize();
    default:
      return 0;
  }
}

namespace {

// Text keys end at their terminator: one byte for 8-bit texts, two for
// Unicode texts and text memos.
uint32_t nTextTerminator(const CItemDescription& item) noexcept {
  switch (item.nKind()) {
    case kKindText: return 1;
    case kKindUnicode: case kKindTextMemo: return 2;
    default: return 0;
  }
}

}  // namespace

CSourceItem::CSourceItem(IItemSource& dataSource, CItemDescription& description) noexcept
    : m_source(&dataSource), m_description(&description) {
  description.AddRef();
}

CSourceItem::~CSourceItem() { Detach(); }

void CSourceItem::Release() noexcept {
  if (m_uses <= 0) return;
  if (--m_uses > 0) return;
  Detach();
  if (m_holders == 0) delete this;
}

void CSourceItem::ReleaseHolder() noexcept {
  if (m_holders <= 0) return;
  if (--m_holders == 0 && m_uses == 0) delete this;
}

void CSourceItem::Detach() noexcept {
  if (bIsDetached()) return;
  m_flags |= kDetached;
  m_search.reset();
  if (m_description) m_description->Release();
  m_description = nullptr;
  m_source = nullptr;
}

void CSourceItem::AttachSearchState() {
  if (!m_source || !m_description) return;
  const uint32_t size = nSearchKeySize(m_source->nPhysicalKind(), *m_description);
  std::unique_ptr<CItemSearchState> fresh;
  if (size) {
    fresh = std::make_unique<CItemSearchState>(size, nTextTerminator(*m_description), m_description->pGetCollation());
    if (m_search) fresh->CopyFrom(*m_search);
    fresh->SetSource(m_source);
  }
  m_search = std::move(fresh);
}

const std::u16string& CSourceItem::FileName() const noexcept {
  static const std::u16string none;
  return m_source ? m_source->FileName() : none;
}

bool CSourceItem::bIsUsable() const noexcept {
  return m_uses > 0 && !bIsDetached() && (m_flags & kUsable) != 0;
}

uint32_t CSourceItem::nGetLanguageType() const noexcept { return bIsUsable() ? m_description->nValueType() : 0; }

uint32_t CSourceItem::nGetDimension() const noexcept { return bIsUsable() ? m_description->nDimension() : 0; }

bool CSourceItem::bIsComposite() const noexcept { return bIsUsable() && m_description->bIsComposite(); }

bool CSourceItem::bCheckElement(int32_t& element, bool write, CXError* error) const noexcept {
  const auto fail = [&](uint32_t code, auto... inserts) {
    if (error) error->SetError(DatabaseModuleInfo(), code, inserts...);
    return false;
  };
  if (!bIsUsable()) return fail(kErrItemNotInUse);
  const char16_t* file = FileName().c_str();
  if (!bCheckSubscript(*m_description, file, element, write, fail)) return false;
  if (!m_enabled) return fail(kErrItemDisabled, m_description->Name().c_str(), file);
  element = int32_t(nSubscriptElement(element));
  return true;
}

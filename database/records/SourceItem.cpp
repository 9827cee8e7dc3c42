#include "database/records/SourceItem.h"

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"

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
  if (m_description) m_description->Release();
  m_description = nullptr;
  m_source = nullptr;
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
  const char16_t* name = m_description->Name().c_str();
  const int32_t dimension = int32_t(m_description->nDimension());
  if (element == -1 && dimension != 1) return fail(kErrWholeArray, file, name);
  if (element != -1 && (element < 1 || element > dimension)) return fail(kErrElementIndex, element, file, name);
  if (write && m_description->bIsComposite()) return fail(kErrCompositeWrite, file, name);
  if (!m_enabled) return fail(kErrItemDisabled, name, file);
  element = element == -1 ? 0 : element - 1;
  return true;
}

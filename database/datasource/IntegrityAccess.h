#pragma once
// IIntegrityAccess: what link processing asks of a data source (the local
// file engine's write pipeline): its kind and name, its key items, its
// physical file, item comparison between two records and whether its
// writes skip the checks of its links. The entries keep their fixed
// order.
#include <cstdint>
#include <string>

class CItemDescription;
class CPhysicalFile;
class CRecordBuffer;

class IIntegrityAccess {
 public:
  virtual int32_t nGetKind() const noexcept = 0;
  virtual bool bIntegrityReservedA() const noexcept = 0;
  virtual bool bIntegrityReservedB() const noexcept = 0;
  virtual const char16_t* pszGetName() const noexcept = 0;
  virtual uint32_t nIntegrityReservedC() const noexcept = 0;
  virtual uint32_t nIntegrityReservedD() const noexcept = 0;
  virtual uint32_t nGetKeyCount() const noexcept = 0;
  // The description of key item n, null past the keys.
  virtual const CItemDescription* pGetKeyItemDescription(uint32_t n) const noexcept = 0;
  virtual CPhysicalFile* pGetPhysicalFile() const noexcept = 0;
  // Whether the item's value differs between the two records.
  virtual bool bItemValueDiffers(const CItemDescription& item, const CRecordBuffer& first,
                                 const CRecordBuffer& second) const = 0;
  // Whether the rules of the kind are off for every link, and whether they
  // are on for a link from one side (the engine core's switches).
  virtual bool nLinkState(uint32_t kind) const = 0;
  // Whether the writes of the source skip the integrity checks of its
  // links (set once the source filled a record-number set; never cleared).
  virtual bool bSkipsIntegrity() const noexcept = 0;
  virtual bool bIsLinkActive(const std::u16string& link, uint32_t kind, bool source) const = 0;
  // The integrity side of the database context; it has none yet (null).
  virtual IIntegrityAccess* pGetContextInterface() noexcept = 0;

 protected:
  ~IIntegrityAccess() = default;
};

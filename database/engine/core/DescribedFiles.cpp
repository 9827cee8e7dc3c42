// Files and items the program describes: an item added to a description
// under construction, the finished description declared under its name,
// and a description completed with what another one of the file knows.
#include <string>

#include "database/context/ContextErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/RefCounted.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

constexpr uint32_t kModuleDescribed = 40;
constexpr uint32_t kLocationNoName = 17, kLocationItemName = 19, kLocationAutoId = 20;

bool bIsAutoId(const CItemDescription& item) noexcept { return item.nItemType() == 24 || item.nItemType() == 38; }

// A description whose items cannot be placed in a record is refused as a
// damaged header, as when it is read from a file.
void CheckLayoutFits(const CFileDescription& description) {
  if (!description.bLayoutFits()) RaiseDataFileError(kErrDamagedHeader, description.Name());
}

}  // namespace

void CEngineCore::AddDescribedItem(CFileDescription& description, const CItemDescription& item) {
  const std::u16string& fileName = description.Name();
  if (description.pFindItemByName(item.Name()))
    ThrowInternalError(kModuleDescribed, kLocationItemName, kErrItemNamePresent, item.Name().c_str(),
                       fileName.c_str());
  for (uint32_t n = 0; bIsAutoId(item) && n < description.nGetItemCount(); ++n) {
    const CItemDescription* present = description.pGetItem(n);
    if (present && bIsAutoId(*present))
      ThrowInternalError(kModuleDescribed, kLocationAutoId, kErrSecondAutoId, item.Name().c_str(),
                         present->Name().c_str(), fileName.c_str());
  }
  // The item goes in only when the record can still hold every item.
  const UseHolder<CFileDescription> trial(description.pCopy());
  const UseHolder<CItemDescription> copy(item.pCopy());
  trial->AddItem(copy.get());
  CheckLayoutFits(*trial);
  description.AddItem(copy.get());
}

void CEngineCore::DeclareDescribedFile(const CFileDescription& described) {
  if (described.Name().empty())
    ThrowInternalError(kModuleDescribed, kLocationNoName, kErrEmptyLogicalName, described.Name().c_str());
  CheckNameFree(described.Name());
  CheckLayoutFits(described);
  const UseHolder<CFileDescription> copy(described.pCopy());
  copy->CompleteDefaults();
  AddKnownNameUse(copy->Name(), kKnownDeclared, copy.get());
}

void CEngineCore::MergeDescription(CFileDescription& description, const CFileDescription& other) {
  for (uint32_t n = 0; n < description.nGetItemCount(); ++n) {
    CItemDescription* item = description.pGetItem(n);
    const CItemDescription* known = item ? other.pFindItemByName(item->Name()) : nullptr;
    if (!known || known->Name() != item->Name()) continue;
    if (item->MemberLink().empty() && !known->MemberLink().empty()) item->SetMemberLink(known->MemberLink());
    if (item->OwnerLinks().empty())
      for (const std::u16string& link : known->OwnerLinks()) item->AddOwnerLink(link);
  }
  description.SetShortCode(other.ShortCode());
  description.SetFolder(other.Folder());
  description.SetPhysicalName(other.PhysicalName());
}

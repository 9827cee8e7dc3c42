// The views the core makes: the view of one source's items, and the
// merges and joins of two sources. A builder makes each one, then the view
// is entered in the table of open sources under its name.
#include "database/datasource/JoinedViewDataSource.h"
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/QueryErrors.h"
#include "database/datasource/ViewBuilder.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"
#include "database/records/SourceItem.h"

#include <memory>

namespace {

// The location of the refusal of two views of different items.
constexpr uint32_t kModuleCore = 32, kLocationDescriptions = 53;
constexpr int32_t kInfoLogicalName = 6;

}  // namespace

CQueryDataSource* CEngineCore::pBuildDataSource(const std::u16string& name, CFileDataSource& source,
                                                const std::u16string* items, uint32_t mode) {
  CViewBuilder builder(*this);
  builder.Build(name, source, items, mode);
  return builder.pTakeResult();
}

CQueryDataSource* CEngineCore::pCreateView(const std::u16string& name, CFileDataSource& first, CFileDataSource* second,
                                           uint32_t operation, const std::u16string* items,
                                           const std::u16string* firstItem, const std::u16string* secondItem) {
  CQueryDataSource* view = nullptr;
  switch (operation) {
    case kMergeNone:
      view = pBuildDataSource(name, first, items, kViewLinked);
      break;
    case kMergeAll:
    case kMergeDifference:
      if (second) {
        CXError differences;
        if (!second->pGetFileDescription()->bCompare(*first.pGetFileDescription(), kCompareItems, &differences)) {
          try {
            ThrowInternalError(kModuleCore, kLocationDescriptions, kErrDescriptionsDiffer, first.LogicalName().c_str(),
                               second->LogicalName().c_str());
          } catch (_CXErrorModule7& error) {
            error.Error().SetInfoItem(kInfoLogicalName, name.c_str());
            throw;
          }
        }
      }
      [[fallthrough]];
    case kMergeMatching:
    case kMergeNotMatching:
    case kMergeJoin:
      if (!second) return nullptr;
      view = pBuildMergedView(name, first, *second, operation, firstItem, secondItem);
      break;
    default:
      return nullptr;
  }
  // The table holds the view with the maker's reference and its own.
  CLocked locked(*this);
  try {
    RegisterOpenDataSource(view);
  } catch (...) {
    view->ReleaseReference();
    throw;
  }
  return view;
}

CQueryDataSource* CEngineCore::pBuildMergedView(const std::u16string& name, CFileDataSource& first,
                                                CFileDataSource& second, uint32_t operation,
                                                const std::u16string* firstItem, const std::u16string* secondItem) {
  // The items compared: the first item of the first source unless named,
  // and the second source's item of the first's name unless named.
  const CFileDescription* description = first.pGetFileDescription();
  std::u16string firstName = firstItem && !firstItem->empty() ? *firstItem : u"";
  if (firstName.empty() && description && description->nGetItemCount() > 0)
    firstName = description->pGetItem(0)->Name();
  const std::u16string secondName = secondItem && !secondItem->empty() ? *secondItem : firstName;
  const CItemDescription* firstKey = first.pGetItemByNameOrNumber(firstName).pGetDescription();
  const CItemDescription* secondKey = second.pGetItemByNameOrNumber(secondName).pGetDescription();
  const std::u16string all = u"*";
  std::unique_ptr<CViewBuilder> builder;
  if (operation == kMergeJoin)
    builder = std::make_unique<CJoinedViewBuilder>(*this, second, firstName, secondName);
  else
    builder = std::make_unique<CMergedViewBuilder>(*this, second, operation);
  builder->Build(name, first, &all, kViewLinked);
  auto* view = static_cast<CJoinedViewDataSource*>(builder->pTakeResult());
  view->SetKeyItems(firstKey, secondKey);
  return view;
}

// Merging two views into a new one, by name or under the core's next view
// number: the checks of the operation, its options and its items, then the
// merged view built by the core and filled.
#include "database/context/DatabaseContext.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>

#include "database/component/DatabaseModule.h"
#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/datasource/DataSource.h"
#include "database/datasource/FileDataSource.h"
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/QueryErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/TextFolding.h"

namespace {

constexpr uint32_t kViewOptions = 0x107F;
constexpr uint32_t kNumberedViewOption = 0x1;
constexpr uint32_t kMergeOperations[] = {0x80, 0x100, 0x200, 0x400, 0x800};
constexpr uint32_t kMergeOperationBits = 0xF80;
// The difference of two views needs two views.
constexpr uint32_t kMergeDifference = 0x800;
constexpr uint32_t kMergeLocation = 88;
// A merged view may be written back to its sources.
constexpr uint32_t kMergeWriteBack = 0x4;

bool bIsMergeOperation(uint32_t operation) noexcept {
  return std::find(std::begin(kMergeOperations), std::end(kMergeOperations), operation) !=
         std::end(kMergeOperations);
}

// The item of a view compared in the merge; one the view's description
// does not have is refused naming it and the view.
const CItemDescription& MergedItem(const CDataSource& view, const std::u16string& item,
                                   const std::u16string& name) {
  const CFileDescription* description = view.pGetDescription();
  const CItemDescription* found = description ? description->pFindItem(item) : nullptr;
  if (!found) throw _CXErrorModule7(kErrItemDisabled, item.c_str(), name.c_str());
  return *found;
}

std::u16string Decimal(int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

bool CDatabaseContext::MergeViews(const std::u16string& view, const std::u16string& first,
                                  const std::u16string& second, uint32_t operation, const std::u16string* firstItem,
                                  const std::u16string* secondItem, uint32_t options, uint32_t) {
  FramedCall call;
  call.fileName = pszErrorFileName(view, nullptr);
  return bRunFramed(call, [&] {
    const uint32_t flags = CheckedOptions(options, kViewOptions, kMergeLocation) | kMergeWriteBack;
    if (!bIsMergeOperation(operation)) RaiseCoreError(kErrMergeOperation, kMergeLocation);
    m_core.CheckNameFree(view);
    if (operation == kMergeDifference && CompareFoldedName(first.c_str(), second.c_str()) == 0)
      RaiseCoreError(kErrMergeWithItself, kMergeLocation, first.c_str());
    auto* firstSource = dynamic_cast<CFileDataSource*>(pGetOperationSource(first, kNeedRead, false, u""));
    auto* secondSource = dynamic_cast<CFileDataSource*>(pGetOperationSource(second, kNeedRead, false, u""));
    if (!firstSource) RaiseCoreError(kErrViewNoSource, kMergeLocation, first.c_str());
    if (!secondSource) RaiseCoreError(kErrViewNoSource, kMergeLocation, second.c_str());
    // Without items, the first item of the first view is compared in both.
    std::u16string compared = firstItem ? *firstItem : u"";
    if (compared.empty()) {
      const CFileDescription* description = firstSource->pGetDescription();
      const CItemDescription* item = description ? description->pGetItem(0) : nullptr;
      if (item) compared = item->Name();
    }
    const std::u16string other = secondItem && !secondItem->empty() ? *secondItem : compared;
    MergedItem(*firstSource, compared, first);
    MergedItem(*secondSource, other, second);
    CQueryDataSource* merged =
        m_core.pCreateView(view, *firstSource, secondSource, operation, nullptr, &compared, &other);
    if (!merged) RaiseCoreError(kErrMergeOperation, kMergeLocation);
    try {
      merged->ExecuteQueryText(nullptr, SConditionText(), flags, 0);
    } catch (...) {
      m_core.CloseDataSource(merged);
      throw;
    }
    m_core.SetCurrentDataSource(merged);
    return true;
  });
}

bool CDatabaseContext::MergeNumberedViews(int32_t* out, int32_t first, int32_t second, uint32_t options,
                                          const std::u16string* item) {
  if (out) *out = 0;
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  const int32_t number = m_core.nNextViewNumber();
  uint32_t operation = 0;
  for (uint32_t bit : kMergeOperations) {
    if (!(options & bit)) continue;
    // Two operations at once: the merge is refused as an unknown one.
    operation = operation ? ~0u : bit;
  }
  if (!MergeViews(Decimal(number), Decimal(first), Decimal(second), operation, item, nullptr,
                  (options & ~kMergeOperationBits) | kNumberedViewOption, 0))
    return false;
  if (out) *out = number;
  return true;
}

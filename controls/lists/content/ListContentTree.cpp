// The tree fill of a tree view: each record of the file, or element of
// the variable, gives the path of a node (its item data, the texts from
// the top level down separated by tabs), added with the nodes missing on
// the way; the nodes made are counted against the owner's row limit. A
// file held in memory fills its first page at once, the rest on the
// background timer, a batch of records per step; a variable's elements
// are walked at once.
#include <algorithm>

#include "controls/lists/content/ListContent.h"
#include "platform/Clock.h"

namespace {
constexpr int32_t kTreeGoesOn = 1, kTreeComplete = 0, kTreeFull = 2, kTreeFailed = -1;
}  // namespace

int64_t CListContent::nMaximumRows() noexcept {
  return sink_->nMaximumRows() > 0 ? sink_->nMaximumRows() : IListRowSink::kDefaultMaximumRows;
}

int32_t CListContent::nAddCurrentNode() noexcept {
  std::u16string path;
  if (!bCurrentItemData(&path)) return kTreeFailed;
  const int32_t position = source_->nSavePosition(file_.c_str(), pszKeyItem().c_str());
  const int32_t made = sink_->nAddTreeNode(path, position, nMaximumRows() - treeFill_.nodes);
  if (made == IListRowSink::kTooManyNodes) return kTreeFull;
  if (made < 0) return kTreeFailed;
  treeFill_.nodes += made;
  return kTreeGoesOn;
}

bool CListContent::bTreeFill(uint32_t flags, uint32_t* error) noexcept {
  constexpr uint32_t kErrTooManyRows = 10164;
  treeFill_ = {};
  if (!bound_) return false;
  treeFill_.running = true;
  backgroundRunning_ = true;
  if (!bReadFirst(flags)) {
    empty_ = true;
    EndTreeFill();
    EndBackground();
    return true;
  }
  empty_ = false;
  const uint32_t start = platform::TickCount();
  int32_t state = bSkipRejected(false, nullptr) ? nAddCurrentNode() : kTreeComplete;
  const int64_t page = std::max(sink_->nFirstPageRows(), 1);
  if (state == kTreeGoesOn) state = nTreeFillBatch(page - 1);
  rowsCounted_ = treeFill_.nodes;
  if (state == kTreeGoesOn) {
    StartBackgroundCount(treeFill_.nodes);
    batch_ = page;
    AdaptBatch(start);
    return true;
  }
  EndTreeFill();
  EndBackground();
  if (state != kTreeFull) return state != kTreeFailed;
  if (error) *error = kErrTooManyRows;
  sink_->ShowLimitMessage(int32_t(nMaximumRows()));
  return false;
}

int32_t CListContent::nTreeFillBatch(int64_t batch) noexcept {
  if (!treeFill_.running) return kTreeComplete;
  for (int64_t read = 0; read < batch; ++read) {
    if (!bReadRowAfter(-1)) return kTreeComplete;
    if (const int32_t state = nAddCurrentNode(); state != kTreeGoesOn) return state;
  }
  return kTreeGoesOn;
}

bool CListContent::bTreeFillBatch(int64_t batch) noexcept { return nTreeFillBatch(batch) == kTreeGoesOn; }

void CListContent::EndTreeFill() noexcept { treeFill_.running = false; }

bool CListContent::bFillTreeBatch() noexcept {
  const uint32_t start = platform::TickCount();
  const int32_t state = nTreeFillBatch(batch_);
  rowsCounted_ = treeFill_.nodes;
  if (state == kTreeGoesOn) {
    SaveBackgroundCursor();
    AdaptBatch(start);
    return true;
  }
  EndTreeFill();
  EndBackground();
  if (state == kTreeFull) sink_->ShowLimitMessage(int32_t(nMaximumRows()));
  return false;
}

bool CListContent::bAddElementNode(const std::u16string& path) noexcept {
  const int32_t made = sink_->nAddTreeNode(path, listsource::kNoPosition, nMaximumRows() - treeFill_.nodes);
  if (made == IListRowSink::kTooManyNodes) {
    treeFill_.full = true;
    sink_->ShowLimitMessage(int32_t(nMaximumRows()));
    return true;
  }
  if (made < 0) return false;
  treeFill_.nodes += made;
  return true;
}

// The rows a program fills from a data file, read by a file browser: the
// list box is its browse source. The list's own rows keep no place in the
// file, so the positions the browser saves stay the browser's.
#include <climits>

#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/lists/source/FileBrowser.h"
#include "controls/objectmodel/errors/ControlsError.h"

namespace {

class CListBoxBrowseRows final : public IBrowseSource {
 public:
  CListBoxBrowseRows(CListBox& box, IListSource* source, int32_t count) noexcept
      : box_(box), source_(source), count_(count) {}

  uint32_t nAcceptNames(const std::u16string&, const std::u16string&) noexcept override { return 0; }
  std::u16string DefaultFileName() noexcept override { return box_.linkedFile; }
  std::u16string DefaultKeyName() noexcept override { return box_.browseItem; }
  bool bReverseOrder() noexcept override { return !box_.ascendingBrowse; }
  int32_t nMaxRows() noexcept override { return INT_MAX; }
  bool bGetLevel(SBrowseLevel* level) noexcept override {
    level->wanted = count_;
    return true;
  }
  bool bReadRow(std::u16string* row) noexcept override { return box_.bRecordRowText(source_, row); }
  bool bAddRow(const std::u16string& row, int32_t) noexcept override { return box_.nAddRowText(row) >= 0; }
  void RowsRead(int32_t) noexcept override {}

 private:
  CListBox& box_;
  IListSource* source_;
  int32_t count_;
};

}  // namespace

bool CListBox::bReadRows(IListSource* source, int32_t count) noexcept {
  CListBoxBrowseRows rows(*this, source, count);
  CFileBrowser browser(&rows, source, source == contextSource_ ? contextSource_->pContext() : nullptr);
  CXError error;
  const bool read = browser.bFillPage(0, &error);
  if (error.bIsError() && !bHasPendingError()) SetPendingErrorCopy(&error);
  return read;
}

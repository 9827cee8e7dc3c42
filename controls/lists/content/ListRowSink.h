#pragma once
// IListRowSink: what a list's content model asks of the list field that
// embeds it: its settings (row limit, browse direction and item, first page,
// fixed row count), the item data it makes from the current record, the
// rows it keeps itself in memory mode, and the notices of changed rows; for
// a language variable, the variable itself and the rows of its elements.
#include <cstdint>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "platform/ui/Types.h"

class CListContent;
class CRowValueArray;
class IListElement;
class IListSource;
class CListRow;
class IListVariable;

class IListRowSink {
 public:
  static constexpr int32_t kDefaultMaximumRows = 100000;

  // The owner's limit of rows of a bound list.
  virtual int32_t nMaximumRows() noexcept { return kDefaultMaximumRows; }
  // 1 cache mode, 2 memory mode.
  virtual int32_t nFillMode() noexcept = 0;
  virtual bool bAscending() noexcept { return true; }
  virtual std::u16string DefaultBrowseItem() noexcept = 0;
  virtual bool bPrefixSearch() noexcept { return true; }
  virtual int32_t nFixedRowCount() noexcept { return -1; }
  virtual int32_t nFirstPageRows() noexcept = 0;
  // The item data of the source's current record.
  virtual bool bMakeItemData(IListSource* source, const std::u16string& file, std::u16string* out) noexcept = 0;
  // A cached row was made from the current record (after its item data).
  virtual void RowMade(CListRow&) noexcept {}
  // A display row changed (flags as the cache's notices give them).
  virtual void RowChanged(int32_t row, uint32_t flags) noexcept = 0;
  // Memory mode: the owner's own rows.
  virtual void AppendItem(const std::u16string&, int32_t) noexcept {}
  virtual void DeleteLastItem() noexcept {}
  // Re-sorts the own rows in browse order by their browse key's values
  // (keys[i] the value of row i).
  virtual void SortItemsByKeys(const std::vector<CTypedValue>&) noexcept {}
  virtual int32_t nItemCount() noexcept { return 0; }
  // The saved record position of an own row (-1: none).
  virtual int32_t nItemPosition(int32_t) noexcept { return -1; }
  // The window that carries the background timer (0: none).
  virtual platform::ui::Hwnd hTimerWindow() noexcept = 0;
  // After a background step: the row count may have changed; `ended` when
  // the background work is over.
  virtual void BackgroundStepped(bool ended) noexcept = 0;
  // The step the content's timer runs: the content's background step, which
  // the owner may wrap to take the rows it added (1 while the work goes on).
  virtual int32_t nRunBackgroundStep(CListContent& content) noexcept;
  // Whether the owner's code has code for the event.
  virtual bool bHasEventCode(uint32_t) noexcept { return false; }
  // The owner's row filter procedure (its code for event 45), run on the
  // current record (false when it could not run); an empty result keeps
  // the record, else 1 keeps it, 0 skips it, 2 ends the list.
  virtual bool bRunFilterProcedure(CTypedValue*) noexcept { return false; }
  // A browse the owner's procedures make (events 22 to 25: first, next,
  // previous, last record), and running one of them.
  virtual bool bProgrammedBrowse() noexcept { return false; }
  virtual void RunBrowseProcedure(uint32_t) noexcept {}
  // An information message (the row limit was reached).
  virtual void ShowLimitMessage(int32_t maximum) noexcept = 0;
  // A read of the source failed with an error the user is told of (its
  // engine code and message).
  virtual void ReportSourceError(uint32_t, const char16_t*) noexcept {}
  // The rows could not be read again around a found record: the owner
  // fills itself again from its source.
  virtual void RefillFromSource() noexcept {}

  // A source that is a language variable. Whether the owner's code runs
  // already (a variable is only looked for then); the variable of a name
  // (one reference; null, with *error set, when there is none).
  virtual bool bHasCodeContext() noexcept { return false; }
  virtual IListVariable* pFindVariable(const std::u16string&, uint32_t*) noexcept { return nullptr; }
  // The values of a row.
  virtual int32_t nRowValueCount() noexcept { return 1; }
  // Room for that many more own rows (a large variable's elements).
  virtual void ReserveItems(int32_t) noexcept {}
  // A fill from a variable begins (false refuses it, *error set) and ends.
  virtual bool bBeginFill(IListVariable*, uint32_t*) noexcept { return true; }
  virtual void EndFill() noexcept {}
  // The values of an element's row: column c takes the element's value c.
  virtual bool bFillFromElement(CRowValueArray& values, IListElement& element, uint32_t* error) noexcept;
  // The item data of a row's values: the first value's text.
  virtual std::u16string MakeItemData(const CRowValueArray& values) noexcept;
  // Appends an own row for an element (its handle); -1 when it cannot.
  virtual int32_t nAppendElementItem(const std::u16string&, int32_t) noexcept { return -1; }
  virtual void AfterAdd(int32_t, IListElement&) noexcept {}
  // Rows of members: whether the owner asks for them, and whether it can
  // show nothing else.
  virtual bool bAsksMemberRows() noexcept { return false; }
  virtual bool bRequiresMemberRows() noexcept { return false; }

  // A tree of rows (a tree view in memory mode): each record or element
  // gives the path of a node, its texts from the top level down separated
  // by tabs. The node of a path is added with the missing ones on the way,
  // the record's position kept by the path's last node; the answer is the
  // number of nodes made (0: the node stood there already), kTooManyNodes
  // when the path needs more than `room` new nodes (nothing is added), or
  // kNodeFailed.
  static constexpr int32_t kTooManyNodes = -2, kNodeFailed = -1;
  virtual bool bFillsTree() noexcept { return false; }
  virtual int32_t nAddTreeNode(const std::u16string&, int32_t, int64_t) noexcept { return kNodeFailed; }

 protected:
  ~IListRowSink() = default;
};

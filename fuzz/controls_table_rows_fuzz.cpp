// Runs arbitrary sequences of row operations on a table of two columns and
// checks them against a model: adds and inserts from texts, replaced rows,
// deletions, sorts kept or not, and searches. Nothing may crash or leak;
// the table holds the model's rows in its order (a sort only reorders
// them, in its keys' order), an add without a kept sort appends, and a
// search answers a row, the end or -1.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/table/Table.h"

namespace {

struct SInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool bMore() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  // A short text of the letters a to d, tabs and spaces.
  std::u16string Text() {
    static constexpr char16_t kLetters[] = u"abcd\t ";
    std::u16string text(Byte() % 6, u'a');
    for (char16_t& c : text) c = kLetters[Byte() % 6];
    return text;
  }
};

// The two cells a table keeps of a text: the first two pieces.
std::u16string Cells(const std::u16string& text) {
  const size_t tab = text.find(u'\t');
  if (tab == std::u16string::npos) return text + u"\t";
  const size_t next = text.find(u'\t', tab + 1);
  return text.substr(0, next == std::u16string::npos ? std::u16string::npos : next);
}

std::vector<std::u16string> Rows(CTable& table) {
  std::vector<std::u16string> rows;
  for (int32_t row = 0; row < table.nGetRowCount(); ++row) {
    const std::u16string* text = table.pszGetRowText(row);
    if (!text) std::abort();
    rows.push_back(*text);
  }
  return rows;
}

// A sort keeps the rows: the model takes the table's new order.
void ExpectSameRows(std::vector<std::u16string> rows, std::vector<std::u16string>* model) {
  std::vector<std::u16string> sorted = rows, before = *model;
  std::sort(sorted.begin(), sorted.end());
  std::sort(before.begin(), before.end());
  if (sorted != before) std::abort();
  *model = std::move(rows);
}

void ExpectSorted(CTable& table) {
  for (int32_t row = 1; row < table.nGetRowCount(); ++row) {
    CTable::RowValues values = table.ParseRowText(*table.pszGetRowText(row));
    if (table.nCompareRowWithKeys(table.savedSort.keys, values, row - 1) < 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7707)) == 1; }();
  (void)started;
  IFieldWindowPart* made = nullptr;
  if (CTable::nCreate(&made) < 0 || !made) std::abort();
  auto* table = static_cast<CTable*>(made);
  if (!table->pAddColumn(u"A", 40) || !table->pAddColumn(u"B", 40)) std::abort();
  SInput input{data, size};
  std::vector<std::u16string> model;
  for (int step = 0; step < 64 && input.bMore(); ++step) {
    const int32_t count = table->nGetRowCount();
    const int32_t row = int32_t(input.Byte() % 8) - 1;
    switch (input.Byte() % 7) {
      case 0: {
        const std::u16string text = input.Text();
        const int32_t added = table->nAddRowFromText(text);
        if (added < 0 || added > count) std::abort();
        if (!table->savedSort.present && added != count) std::abort();
        model.insert(model.begin() + added, Cells(text));
        break;
      }
      case 1: {
        const std::u16string text = input.Text();
        const int32_t inserted = table->nInsertRowFromText(text, row);
        if (inserted < 0 || inserted > count) std::abort();
        if (!table->savedSort.present && inserted != std::clamp(row, 0, count)) std::abort();
        model.insert(model.begin() + inserted, Cells(text));
        break;
      }
      case 2: {
        const std::u16string text = input.Text();
        const int32_t modified = table->nModifyRowText(text, row);
        if (modified != (row >= 0 && row < count ? row : -1)) std::abort();
        if (modified >= 0) model[size_t(modified)] = Cells(text);
        break;
      }
      case 3:
        if (table->bDeleteRow(row) != (row >= 0 && row < count)) std::abort();
        if (row >= 0 && row < count) model.erase(model.begin() + row);
        break;
      case 4: {
        const uint8_t how = input.Byte();
        std::vector<CTable::SSortKey> keys{{how & 1, (how & 2) != 0}};
        if (how & 4) keys.push_back({!(how & 1), (how & 8) != 0});
        table->SortRows(keys, (how & 16) ? CTable::kSortSaves : 0);
        ExpectSameRows(Rows(*table), &model);
        if (table->savedSort.present) ExpectSorted(*table);
        break;
      }
      case 5: {
        CTypedValue value;
        value.SetString(input.Text().c_str());
        const uint32_t flags = input.Byte() % 2 ? 0x4001 : input.Byte() % 5;
        const int32_t found = table->nFindInColumn(value, input.Byte() % 3, flags, row);
        if (found < -1 || found > count) std::abort();
        break;
      }
      default:
        table->SortAll(input.Byte() % 2, input.Byte() % 2);
        ExpectSameRows(Rows(*table), &model);
        if (table->savedSort.present) ExpectSorted(*table);
        break;
    }
    if (Rows(*table) != model) std::abort();
  }
  table->nReleaseReference();
  return 0;
}

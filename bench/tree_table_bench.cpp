// The hierarchical table's rows, each beside the same rows of a plain
// table: building a tree of 100,001 rows through the tree's insertion
// beside appending them to the table; deleting a node with 100,000
// descendants beside deleting the table's rows one by one from the last
// (as the tree does); collapsing and expanding the whole tree beside
// setting and clearing a flag of every row of the table, each laid out. Every cost must stay linear in the rows.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/tree/HierarchicalTable.h"

namespace {

// One root, 100 branches of 999 leaves each: 100,000 descendants.
constexpr int kBranches = 100, kLeaves = 999, kRows = 1 + kBranches * (1 + kLeaves);

template <typename Kind>
Kind* NewField() {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7793)) == 1; }();
  if (!started) std::abort();
  IFieldWindowPart* made = nullptr;
  if (Kind::nCreate(&made) < 0 || !made) std::abort();
  return static_cast<Kind*>(pFieldOfInterface(made));
}

CHierarchicalTable* NewTree() {
  auto* tree = NewField<CHierarchicalTable>();
  const int32_t root = tree->nInsertRow(u"Racine\t0", CHierarchicalTable::kTopLevel, -1);
  for (int b = 0; b < kBranches; ++b) {
    const int32_t branch = tree->nInsertRow(u"Branche\t1", root, -1);
    for (int n = 0; n < kLeaves; ++n) tree->nInsertRow(u"Feuille\t2", branch, -1);
  }
  if (tree->nGetRowCount() != kRows) std::abort();
  return tree;
}

CTable* NewPlainTable() {
  auto* table = NewField<CTable>();
  for (int n = 0; n < kRows; ++n) table->nInsertRowText(u"Feuille\t2", n);
  if (table->nGetRowCount() != kRows) std::abort();
  return table;
}

void BM_TreeBuild(benchmark::State& state) {
  for (auto _ : state) {
    CHierarchicalTable* tree = NewTree();
    state.PauseTiming();
    tree->nReleaseReference();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TreeBuild)->Unit(benchmark::kMillisecond);

void BM_PlainTableBuild(benchmark::State& state) {
  for (auto _ : state) {
    CTable* table = NewPlainTable();
    state.PauseTiming();
    table->nReleaseReference();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlainTableBuild)->Unit(benchmark::kMillisecond);

void BM_TreeDeleteBranch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CHierarchicalTable* tree = NewTree();
    state.ResumeTiming();
    if (!tree->bDeleteRow(0) || tree->nGetRowCount() != 0) std::abort();
    state.PauseTiming();
    tree->nReleaseReference();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TreeDeleteBranch)->Unit(benchmark::kMillisecond);

void BM_PlainTableDeleteRows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CTable* table = NewPlainTable();
    state.ResumeTiming();
    for (int32_t row = kRows - 1; row >= 0; --row) table->bDeleteRow(row);
    if (table->nGetRowCount() != 0) std::abort();
    state.PauseTiming();
    table->nReleaseReference();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlainTableDeleteRows)->Unit(benchmark::kMillisecond);

void BM_TreeCollapseAndExpandAll(benchmark::State& state) {
  CHierarchicalTable* tree = NewTree();
  for (auto _ : state) {
    tree->CollapseAll();
    tree->ExpandAll();
  }
  tree->nReleaseReference();
}
BENCHMARK(BM_TreeCollapseAndExpandAll)->Unit(benchmark::kMillisecond);

// Each row's flags set, then cleared, each pass laid out.
void BM_PlainTableFlagEveryRowTwice(benchmark::State& state) {
  CTable* table = NewPlainTable();
  for (auto _ : state) {
    for (uint32_t flags : {1u, 0u}) {
      for (int32_t row = 0; row < kRows; ++row) table->SetRowFlags(row, flags);
      table->ResetDisplay();
    }
  }
  table->nReleaseReference();
}
BENCHMARK(BM_PlainTableFlagEveryRowTwice)->Unit(benchmark::kMillisecond);

}  // namespace

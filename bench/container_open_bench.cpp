// Opening a library container of 10,000 elements and finding every element
// by name, beside reading the same file into memory with read() and beside
// the same names found in the dictionary's folded-name map.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DevicePaths.h"
#include "platform/HostText.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/types/dictionary/FoldedName.h"
#include "tools/fixturekit/ContainerWriter.h"

namespace {

// The benchmarks split the cost of using a container into opening, finding and both together, with
// a plain file read and a bare map lookup to measure against. All but the map benchmark share one
// Fixture, which is written on first use, before the timed loop, and removed when the process
// exits. Names are prepared ahead of the loops, so formatting them is not timed.
constexpr int kElements = 10000;

// The letter cycles from A to Z and the number keeps each name unique: 27 gives ElementB27 and
// 9999 gives ElementP9999.
std::u16string Name(int i) {
  return u"Element" + std::u16string(1, u'A' + i % 26) + platform::FromHostText(std::to_string(i));
}

struct Fixture {
  // Declared first because hostPath is built from it. The process id keeps two runs at the same
  // time from overwriting or deleting each other's container.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("kvl-bench-" + std::to_string(getpid()));
  std::string hostPath = (root / "big.kvl").string();
  std::u16string devicePath = u"\\big.kvl";

  Fixture() {
    std::filesystem::create_directories(root);
    // Makes devicePath lead to the same file as hostPath, so the container and the plain read work
    // on the same bytes.
    platform::SetDeviceRoot(root.string());
    fixture::KvlContainer c;
    for (int i = 0; i < kElements; ++i) {
      fixture::KvlElement e;
      e.name = Name(i);
      e.path = u"Project\\" + e.name + u".wnd";
      e.kind = 2;
      // Four bytes of content per element, 40,000 in all, which is little beside the 10,000 names
      // and paths.
      e.mainParts.push_back({0, {'d', 'a', 't', 'a'}});
      c.elements.push_back(e);
    }
    fixture::WriteFileBytes(hostPath, fixture::WriteContainer(c));
  }
  ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_OpenContainerAndFindEveryElement(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<std::u16string> names;
  for (int i = 0; i < kElements; ++i) names.push_back(Name(i));
  for (auto _ : state) {
    CLibraryContainer container;
    if (!container.bOpen(f.devicePath.c_str(), 0)) state.SkipWithError("open failed");
    for (const std::u16string& name : names)
      benchmark::DoNotOptimize(container.pFindElementByNameOrPath(name.c_str(), nullptr));
  }
}

void BM_OpenContainer(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    CLibraryContainer container;
    if (!container.bOpen(f.devicePath.c_str(), 0)) state.SkipWithError("open failed");
  }
}

void BM_FindEveryElement(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<std::u16string> names;
  for (int i = 0; i < kElements; ++i) names.push_back(Name(i));
  CLibraryContainer container;
  if (!container.bOpen(f.devicePath.c_str(), 0)) state.SkipWithError("open failed");
  for (auto _ : state)
    for (const std::u16string& name : names)
      benchmark::DoNotOptimize(container.pFindElementByNameOrPath(name.c_str(), nullptr));
}

void BM_FoldedMapFindEveryName(benchmark::State& state) {
  std::vector<std::u16string> names, keys;
  for (int i = 0; i < kElements; ++i) {
    names.push_back(Name(i));
    // The folded text is copied into keys at once, as the temporary CFoldedName is gone at the end
    // of the statement.
    keys.push_back(CFoldedName(names.back().c_str()).psz());
  }
  CFoldedMap map;
  for (const std::u16string& key : keys) map.bInsertFolded(key.c_str(), 1);
  for (auto _ : state)
    for (const std::u16string& name : names) {
      uintptr_t value = 0;
      // The map was filled with names folded beforehand but is searched with the plain ones, so
      // any folding a search needs is timed with it.
      benchmark::DoNotOptimize(map.bFind(name.c_str(), &value));
    }
}

void BM_ReadWholeFile(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    int fd = ::open(f.hostPath.c_str(), O_RDONLY);
    // Asking for the size and allocating the zero-filled buffer are timed along with the read.
    std::vector<char> bytes(std::filesystem::file_size(f.hostPath));
    ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    benchmark::DoNotOptimize(got);
  }
}

BENCHMARK(BM_OpenContainerAndFindEveryElement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenContainer)->Unit(benchmark::kMillisecond);
// An iteration makes 10,000 lookups, so 1 ms means 100 ns a name.
BENCHMARK(BM_FindEveryElement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldedMapFindEveryName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace

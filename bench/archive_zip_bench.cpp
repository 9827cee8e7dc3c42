// Compressing and extracting 100 MB of mixed files (text-like and random
// runs, 200 files of 500 KB) with the archive component's zip archive
// object, beside Info-ZIP's zip and unzip and Python's zipfile, all at
// deflate level 6, in the same run. Each benchmark is one whole pass.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "archives/objects/Archive.h"
#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"

namespace {

constexpr int kFiles = 200;
constexpr size_t kFileSize = 500 * 1000;

// The work folder (200 MB and more) goes when the run ends.
struct WorkFolder {
  // Stays empty until Root() has written the test files, and the destructor removes nothing while
  // it is empty. The error_code overload keeps a failed removal from throwing out of the
  // destructor.
  std::string path;
  ~WorkFolder() {
    std::error_code error;
    if (!path.empty()) std::filesystem::remove_all(path, error);
  }
} gWork;

// The folder and its files are made once, on the first call, with a fixed seed, so the contents
// are the same in every run.
std::string Root() {
  static const std::string root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-zip-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    platform::SetDeviceRoot(pattern);
    std::filesystem::create_directories(pattern + "/src");
    std::mt19937 random(7);
    static const char kWords[] = "lorem ipsum dolor sit amet, consectetur adipiscing elit 0123456789\n";
    for (int f = 0; f < kFiles; ++f) {
      std::string bytes;
      while (bytes.size() < kFileSize) {
        // One draw in four, on average, adds 256 random bytes and the others add the 67-byte line.
        // About 256 of every 457 bytes are therefore random and hardly compress.
        if (random() % 4 == 0)
          for (int i = 0; i < 256; ++i) bytes.push_back(char(random()));
        else
          bytes.append(kWords);
      }
      // The last run usually overshoots; cutting to the exact size keeps the byte count in
      // SetBytes right.
      bytes.resize(kFileSize);
      std::ofstream(pattern + "/src/f" + std::to_string(f) + ".dat", std::ios::binary) << bytes;
    }
    gWork.path = pattern;
    return pattern;
  }();
  return root;
}

// Runs a command inside the work folder with its output discarded. A nonzero status ends the whole
// run, so a missing tool cannot pass for a fast one.
void Shell(const std::string& command) {
  const std::string line = "cd '" + Root() + "' && " + command + " >/dev/null 2>&1";
  if (std::system(line.c_str()) != 0) std::abort();
}

std::u16string Device(const std::string& relative) { return u"\\" + Utf8ToUtf16(relative); }

// Counts uncompressed bytes for both directions: 3 iterations of 200 files of 500,000 bytes are
// 300,000,000.
void SetBytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * kFileSize); }

void BM_ArchiveObjectCompress(benchmark::State& state) {
  // Makes the test files before the timed loop, so that their creation is not measured.
  Root();
  for (auto _ : state) {
    archives::CArchive archive;
    if (archive.nCreate(Device("ours.zip")) || archive.nOpen(Device("ours.zip"), 1, 0)) std::abort();
    for (int f = 0; f < kFiles; ++f) {
      const std::string name = "f" + std::to_string(f) + ".dat";
      if (archive.nAddFile(Device("src\\" + name), Utf8ToUtf16(name), 0, false)) std::abort();
    }
    archive.nEndChanges();
  }
  SetBytes(state);
}

void BM_ArchiveObjectExtract(benchmark::State& state) {
  // Also makes sure that the root exists. The target folder is made once, so the second and third
  // passes extract over the files of the first.
  Shell("rm -rf ours-out && mkdir ours-out");
  archives::CArchive archive;
  // Opened once, outside the timing; unzip and Python open their archives in each pass.
  if (archive.nOpen(Device("ours.zip"), 0, 0)) std::abort();
  for (auto _ : state)
    if (archive.nExtractAll(Device("ours-out"), nullptr, 0, 0, 0x40, nullptr)) std::abort();
  SetBytes(state);
}

void BM_InfoZipCompress(benchmark::State& state) {
  Root();
  // The old archive is removed first because zip would otherwise update it instead of building a
  // new one.
  for (auto _ : state) Shell("rm -f info.zip && cd src && zip -q -6 ../info.zip *.dat");
  SetBytes(state);
}

void BM_InfoZipExtract(benchmark::State& state) {
  for (auto _ : state) Shell("rm -rf info-out && unzip -q -o info.zip -d info-out");
  SetBytes(state);
}

void BM_PythonZipfileCompress(benchmark::State& state) {
  Root();
  // p[4:] drops "src/", so an entry is named "f0.dat", as in the other two archives.
  for (auto _ : state)
    Shell("python3 -c \"import zipfile,glob; z=zipfile.ZipFile('py.zip','w',zipfile.ZIP_DEFLATED,compresslevel=6); "
          "[z.write(p, p[4:]) for p in sorted(glob.glob('src/*.dat'))]; z.close()\"");
  SetBytes(state);
}

void BM_PythonZipfileExtract(benchmark::State& state) {
  for (auto _ : state) Shell("rm -rf py-out && python3 -c \"import zipfile; zipfile.ZipFile('py.zip').extractall('py-out')\"");
  SetBytes(state);
}

// Benchmarks run in the order of registration, and the extracting ones read the archives that the
// compressing ones leave behind, so compression has to be registered first. Real time is used
// because zip, unzip and Python work in child processes, whose processor time is not counted for
// this one.
BENCHMARK(BM_ArchiveObjectCompress)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoZipCompress)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonZipfileCompress)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveObjectExtract)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoZipExtract)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonZipfileExtract)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

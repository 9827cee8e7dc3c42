/*
 * Keeps the library's process-wide state in one static object that State() creates on first use.
 * bStartLibrary fills the random table that dNextRandom then reads and rewrites, and TakeEngine
 * stores the pointer that Engine() answers. The parse lock is a separate recursive one, which the
 * same thread may take again.
 */
#include "sql/library/SqlLibrary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>

#include "sql/library/SqlXmlGate.h"

namespace sql {
namespace {

// The access components of other database systems that may ask for the
// handshake.
constexpr uint32_t kAccessComponents[] = {15, 16, 17, 32, 33, 34, 35, 38, 39, 47, 49, 50, 57, 74, 76, 101};

struct RandomState {
  std::array<uint32_t, kRandomWords> words{};
  int firstRead = 0;
  int secondRead = 31;
  int write = 55;
};

struct LibraryState {
  void* module = nullptr;
  bool started = false;
  std::atomic<ISqlLibraryEngine*> engine{nullptr};
  RandomState random;
};

LibraryState& State() noexcept {
  static LibraryState state;
  return state;
}

// Each word is one rand() plus a second one shifted up by 16 bits; filled
// again until the table holds an odd and an even word.
void FillRandomTable(RandomState& random) noexcept {
  auto isOdd = [](uint32_t word) { return (word & 1u) != 0; };
  // Were all words even, every later sum would be even as well.
  do {
    for (uint32_t& word : random.words)
      word = static_cast<uint32_t>(std::rand()) + (static_cast<uint32_t>(std::rand()) << 16);
  } while (std::none_of(random.words.begin(), random.words.end(), isOdd) ||
           std::all_of(random.words.begin(), random.words.end(), isOdd));
}

}  // namespace

bool bIsCompatible(uint32_t caller, uint32_t version, uint32_t* answered) noexcept {
  uint32_t needed = 0;
  if (caller == kDatabaseEngineComponent)
    needed = kDatabaseEngineVersion;
  else if (std::find(std::begin(kAccessComponents), std::end(kAccessComponents), caller) != std::end(kAccessComponents))
    needed = kAccessComponentVersion;
  else
    return false;
  // Written before the version test, so a database engine at version 73 gets false and still
  // learns that 74 is needed.
  if (answered) *answered = needed;
  return version >= needed;
}

bool bStartLibrary(void* module) noexcept {
  LibraryState& state = State();
  state.module = module;
  state.started = true;
  FillRandomTable(state.random);
  return true;
}

void EndLibrary() noexcept {
  SetXmlManager(nullptr);
  // The engine pointer and the random table stay, so Engine() answers the same after the end.
  State().started = false;
}

bool bIsStarted() noexcept { return State().started; }

std::recursive_mutex& LibraryLock() noexcept {
  static std::recursive_mutex lock;
  return lock;
}

void TakeEngine(ISqlLibraryEngine* engine) noexcept {
  ISqlLibraryEngine* none = nullptr;
  // Exchanges only while the pointer is null; a later hand-over changes nothing.
  State().engine.compare_exchange_strong(none, engine);
}

ISqlLibraryEngine* Engine() noexcept { return State().engine.load(); }

const uint32_t* RandomTable() noexcept { return State().random.words.data(); }

double dNextRandom() noexcept {
  RandomState& random = State().random;
  // The write position runs 55 places after the first read and 24 after the second. All three
  // advance together round the ring of 64, so these lags hold across its end; the sum wraps at 32
  // bits.
  const uint32_t sum = random.words[random.firstRead] + random.words[random.secondRead];
  random.words[random.write] = sum;
  random.firstRead = (random.firstRead + 1) % kRandomWords;
  random.secondRead = (random.secondRead + 1) % kRandomWords;
  random.write = (random.write + 1) % kRandomWords;
  // The range is 0 to 1 with 1.0 included, for the largest sum.
  return static_cast<double>(sum) / 4294967295.0;
}

}  // namespace sql

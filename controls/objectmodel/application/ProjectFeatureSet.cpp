// The application's disabled-feature set from the outside: the project's
// feature block, read once per library life, and the features a window
// host that takes over the windows switches off.
#include <atomic>

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/component/MachineInterface.h"
#include "common/component/NumberedOperation.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/application/FeatureSetObject.h"

namespace {

// The project's feature block is read at most once per library life.
std::atomic<bool> gProjectFeatureSetLoaded{false};

// The description must hold at least this many elements for its feature
// block to be read.
constexpr uint32_t kFeatureDescriptionElements = 3;

// Window host operation 33: non-zero when the host takes over the windows.
constexpr uint32_t kWindowHostTakesOverWindows = 33;

// The features a window host switches off: all of the full set except, in
// word 0, bits 0-2 and 15-18, and, in word 1, bits 13-20.
constexpr CFlagSet kWindowHostMasks = {{~(0x7u | 0xFu << 15), ~(0xFFu << 13), ~0u, ~0u}};

}  // namespace

void CApplication::LoadProjectFeatureSet() noexcept {
  void* machine = host_.vmInterface;
  if (!machine || gProjectFeatureSetLoaded.exchange(true)) return;
  IProjectDescriptionBlocks* description = pProjectDescriptionBlocks(machine, 0);
  if (!description || description->nElementCount() < kFeatureDescriptionElements) return;
  SProjectBlock block = description->Element(kFeatureSetElement);
  if (!block.pData || block.nSize == 0) return;
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  CFeatureSetObject* read = new (std::nothrow) CFeatureSetObject;
  if (!read) return;
  IFeatureSetStream* reader = read;
  if (stream.WriteBytes(block.pData, block.nSize) && stream.bSetPosition(0)) reader->bRead(&stream);
  disabledFeatures_ = read->Features();
  static_cast<IFeatureSetBase*>(read)->nReleaseReference();
}

void CApplication::SetWindowHost(void* host) noexcept {
  host_.windowHost = host;
  if (!host || !CallNumberedOperation<uintptr_t>(host, kWindowHostTakesOverWindows)) return;
  CFlagSet masked;
  for (size_t i = 0; i < 4; ++i) masked.words[i] = kFullFlagSet.words[i] & kWindowHostMasks.words[i];
  disabledFeatures_.SwitchOffAll(masked);
}

#pragma once
// One running instance per program file: the first start publishes its
// process id in a small named shared memory; a later start finds it there and
// stops, bringing the first one's window forward or saying that it cannot
// run twice. The memory lives until the launcher closes or LibereMutex releases it.
#include <cstdint>
#include <string>

namespace launcher {

struct LauncherObject;

// The instance name: the program's file name with its extension, in upper
// case, with every "." replaced by "_".
std::u16string InstanceName(std::u16string_view modulePath);
// True to go on; false with `exitCode` set to -1 when another instance runs.
bool bSingleInstance(LauncherObject& launcher, int32_t* exitCode);
// Unmaps and closes the instance memory of the launcher.
void ReleaseInstanceObjects(LauncherObject& launcher);

}  // namespace launcher

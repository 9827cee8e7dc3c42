/*
 * Keeps one shared copy of the service pointers, both null until a set is installed.
 */
#include "drawing/surface/SurfaceServices.h"

namespace {

SurfaceServices g_services;

}  // namespace

void InstallSurfaceServices(const SurfaceServices& services) noexcept { g_services = services; }

const SurfaceServices& CurrentSurfaceServices() noexcept { return g_services; }

#pragma once
// What a surface asks of the component it belongs to: the image component's
// factory and new pictures of the gate. The component's library installs
// them at its start and takes them back at its end; without them a surface
// answers null.
class CImageFactory;
class IPicture;
class ISurface;

struct SurfaceServices {
  CImageFactory* (*imageFactory)() noexcept = nullptr;      // one reference, or null
  IPicture* (*newPicture)(ISurface* source) noexcept = nullptr;  // the caller's reference, or null
};

void InstallSurfaceServices(const SurfaceServices& services) noexcept;
const SurfaceServices& CurrentSurfaceServices() noexcept;

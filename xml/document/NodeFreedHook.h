#pragma once
// libxml2 tells the node objects through its node-deregistration callback
// that their nodes were freed. libxml2 keeps the callback per thread, so
// every thread that builds or frees trees installs it (cheap when done).
void InstallNodeFreedHook() noexcept;

#pragma once

namespace startup {

class MirrorDisplay;

// Copies the server's tables this terminal needs while offline into its
// local database ("SincronizaTabelasLocais"). Runs on client terminals once
// both connections are open, showing its progress on `display`.
class LocalSync {
public:
    virtual ~LocalSync() = default;
    virtual void synchronize(MirrorDisplay& display) = 0;
};

} // namespace startup

#pragma once

namespace startup {

// Copies the server's tables this terminal needs while offline into its
// local database ("SincronizaTabelasLocais"). Runs on client terminals once
// both connections are open.
class LocalSync {
public:
    virtual ~LocalSync() = default;
    virtual void synchronize() = 0;
};

} // namespace startup

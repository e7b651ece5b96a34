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

// Until the offline mirror exists nothing is copied.
class NoLocalSync final : public LocalSync {
public:
    void synchronize() override {}
};

} // namespace startup

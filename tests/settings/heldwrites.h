#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "settings/configfile.h"

// A disk that hangs: every write of the configuration file waits on the writer's thread until the
// test lets it go. Counts the writes begun. A hold that nobody releases (the test's own thread
// waiting for the write) ends after a while and is recorded, so that the test fails instead of
// hanging.
class HeldWrites
{
public:
    explicit HeldWrites(dmConfigFile& file) : file(file)
    {
        file.SetBeforeWrite([this] {
            std::unique_lock lock(mutex);
            ++begun;
            changed.notify_all();
            if (!changed.wait_for(lock, std::chrono::seconds(20), [this] { return released; }))
                stuck = true;
        });
    }

    ~HeldWrites()
    {
        Release();
        file.WaitForWrites();
        file.SetBeforeWrite(nullptr);
    }

    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // Returns once a write has begun and hangs.
    void WaitUntilHeld()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return begun > 0; });
    }

    // Lets every write, held or to come, go through.
    void Release()
    {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }

    int Begun()
    {
        const std::lock_guard lock(mutex);
        return begun;
    }

    // Whether a write was held until nobody could release it.
    bool Stuck()
    {
        const std::lock_guard lock(mutex);
        return stuck;
    }

private:
    dmConfigFile& file;
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0;
    bool released = false;
    bool stuck = false;
};

/*
 * Carries bytes from the threads that hand them over to one writing thread through two buffers.
 * HandOver fills `pending` under the mutex and wakes Run, whose WritePending copies it to
 * `current` and writes with the mutex released. The flags hasPending, writing and notifying tell
 * how far that has got, and the waiting methods sleep on `idle` until the flags they depend on are
 * clear.
 */
#include "settings/filewriter.h"

#include <system_error>
#include <utility>

dmFileWriter::dmFileWriter(Write write_) : write(std::move(write_))
{
}

dmFileWriter::~dmFileWriter()
{
    {
        // Set under the mutex, so that Run cannot miss it between testing its condition and
        // falling asleep.
        const std::lock_guard lock(mutex);
        ending = true;
    }
    work.notify_one();
    if (thread.joinable())
        thread.join();
}

void dmFileWriter::Submit(const std::string& bytes)
{
    HandOver(bytes, false);
}

void dmFileWriter::Append(const std::string& bytes)
{
    HandOver(bytes, true);
}

void dmFileWriter::HandOver(const std::string& bytes, bool keepWaiting)
{
    std::unique_lock lock(mutex);
    if (keepWaiting && hasPending)
        pending.append(bytes);
    else
        pending.assign(bytes);
    hasPending = true;
    // Still holding the mutex, so a new thread's Run blocks until the bytes are in place and the
    // lock is released.
    if (!thread.joinable())
    {
        try
        {
            thread = std::thread([this] { Run(); });
        }
        catch (const std::system_error&)
        {
            // No thread to be had: the caller writes, as a slow disk is better than lost bytes.
            while (hasPending)
                WritePending(lock);
            return;
        }
    }
    lock.unlock();
    work.notify_one();
}

std::string dmFileWriter::Wait()
{
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return !hasPending && !writing && !notifying; });
    return lastFailure;
}

bool dmFileWriter::WaitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex);
    return idle.wait_until(lock, deadline, [this] { return !hasPending && !writing && !notifying; });
}

std::string dmFileWriter::LastFailure() const
{
    const std::lock_guard lock(mutex);
    return lastFailure;
}

void dmFileWriter::SetOnChange(std::function<void()> onChange_)
{
    std::unique_lock lock(mutex);
    // WritePending copies the callback and sets `notifying` without unlocking in between, so once
    // this wait ends no old copy can still start.
    idle.wait(lock, [this] { return !notifying; });
    onChange = std::move(onChange_);
}

void dmFileWriter::SetBeforeWrite(std::function<void()> beforeWrite_)
{
    const std::lock_guard lock(mutex);
    beforeWrite = std::move(beforeWrite_);
}

void dmFileWriter::Run()
{
    std::unique_lock lock(mutex);
    for (;;)
    {
        work.wait(lock, [this] { return hasPending || ending; });
        // `ending` alone does not stop the loop: bytes still waiting are written first.
        if (!hasPending)
            return;
        WritePending(lock);
    }
}

void dmFileWriter::WritePending(std::unique_lock<std::mutex>& lock)
{
    current.assign(pending);
    pending.clear(); // keeps its memory
    hasPending = false;
    writing = true;
    const std::function<void()> before = beforeWrite;
    lock.unlock();
    if (before)
        before();
    std::string failure = write(current);
    lock.lock();
    writing = false;
    const bool changed = failure != lastFailure;
    lastFailure = std::move(failure);
    const std::function<void()> notify = changed ? onChange : nullptr;
    if (notify)
    {
        // Raised before the unlock, so Wait cannot return between the write and its callback; the
        // mutex is free meanwhile, so the callback may call LastFailure.
        notifying = true;
        lock.unlock();
        notify();
        lock.lock();
        notifying = false;
    }
    idle.notify_all();
}

#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Writes bytes on a thread of its own, so that whoever hands them over goes on at once however
// slow the disk is. Two ways to hand over:
//   - Submit, a snapshot of a whole file: only the newest matters, and one still waiting when a
//     newer one comes is dropped, never written after it;
//   - Append, a piece to add: every piece is kept, and pieces handed over while a write runs wait
//     together and go to the next write as one, in the order they came.
// Writes run one at a time, in the order the bytes came.
//
// One mutex guards everything the threads share (the waiting snapshot, whether a write is under
// way, the last outcome, the callbacks); a write itself runs without it, so handing over never
// waits for the disk. The thread starts with the first snapshot and ends with the object, after
// writing the one still waiting.
class dmFileWriter
{
public:
    // Writes the bytes; returns why that failed, or an empty string. Runs on the writer's thread,
    // one call at a time.
    using Write = std::function<std::string(const std::string& bytes)>;

    explicit dmFileWriter(Write write);
    ~dmFileWriter();
    dmFileWriter(const dmFileWriter&) = delete;
    dmFileWriter& operator=(const dmFileWriter&) = delete;

    // Hands over the file's bytes as they are now and returns without waiting for the write.
    void Submit(const std::string& bytes);
    // Hands over bytes to follow everything handed over before and returns without waiting.
    void Append(const std::string& bytes);
    // Returns once everything handed over is written and told of: why the last write failed, or "".
    std::string Wait();
    // As Wait, but only until the deadline: false when a write is still under way then (a disk
    // that hangs), which the caller may then leave to it.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);
    // Why the last write failed, or "" (also before the first write).
    std::string LastFailure() const;

    // Called on the writer's thread after a write whose outcome (written, or the reason it was
    // not) differs from the write's before it. Once this returns, the callback it replaces is
    // neither running nor called again; it must not be called from a callback.
    void SetOnChange(std::function<void()> onChange);
    // Called on the writer's thread before each write; tests hold a write up with it.
    void SetBeforeWrite(std::function<void()> beforeWrite);

private:
    void Run();
    // Submit and Append: the bytes replace what is waiting, or are added to it.
    void HandOver(const std::string& bytes, bool keepWaiting);
    // Writes the waiting bytes; the lock is let go for the write and the callbacks.
    void WritePending(std::unique_lock<std::mutex>& lock);

    const Write write;
    mutable std::mutex mutex;
    std::condition_variable work; // a snapshot is waiting, or the object is going
    std::condition_variable idle; // nothing is waiting or being written, or no callback running
    // The bytes waiting, and those being written. Each buffer is only ever filled by copying
    // into it, so that it keeps its memory from one write to the next and no memory passes from
    // one thread to the other: freeing on one thread what another allocated makes the allocator's
    // heaps grow on for a long while.
    std::string pending;
    bool hasPending = false;
    std::string current; // the writer's own
    bool writing = false;
    bool ending = false;
    bool notifying = false; // onChange is running
    std::string lastFailure;
    std::function<void()> onChange;
    std::function<void()> beforeWrite;
    std::thread thread; // last: it is started when everything above is ready
};

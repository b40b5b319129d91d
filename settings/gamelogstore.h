#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "settings/filewriter.h"
#include "settings/gamelog.h"

// The folder of the games' time logs, $XDG_DATA_HOME/duomark/games (~/.local/share/duomark/games
// by default), one file per game, named after the time the game started
// (2026-12-14-153005.log). Lines are appended on a writer thread (dmFileWriter, keeping every
// piece), each batch written and synced before the next, so that a slow disk never holds up the
// clock; whatever was handed over is written in order, and destroying the store waits for it. Only the 50 most recent games
// are kept: a new file removes the oldest ones beyond that.
//
// A write that fails (a full disk, a folder gone) loses nothing: a line it wrote in part is cut
// back off the file, and the lines it was to write wait, in order, with everything handed over
// after them, for the next write (the next Append, or Retry), up to maxBacklog bytes. GetProblem
// says why meanwhile.
//
// The folders are made with mode 0700. "duomark" and "games" must be real folders of this user:
// a symbolic link or someone else's folder there is not followed, and nothing is logged (one line
// on stderr and GetProblem say why). Files are opened without following links, and only regular files with
// names of the store's form are read or removed; anything else in the folder is left alone.
class dmGameLogStore
{
public:
    explicit dmGameLogStore(std::string folder);
    ~dmGameLogStore();
    dmGameLogStore(const dmGameLogStore&) = delete;
    dmGameLogStore& operator=(const dmGameLogStore&) = delete;

    // $XDG_DATA_HOME/duomark/games when that is an absolute path, else ~/.local/share/duomark/games.
    static std::string DefaultFolder();
    const std::string& GetFolder() const { return folder; }

    // A file name for a game that started then: after every name in the folder and every name
    // handed out before, also when two games start in the same second or the clock went back.
    std::string NewName(long long started);
    // The newest name in the folder as the caller found it (List), so that the first NewName
    // need not read the folder while a clock runs.
    void SetNewest(const std::string& name);
    // Appends the text to the game's file, on the writer's thread, and returns at once.
    void Append(const std::string& name, const std::string& text);
    // Returns once everything handed over is written: why the last write failed, or "".
    std::string Wait();
    // Writes again what a failed write left waiting, on the writer's thread; returns at once.
    void Retry();
    // Why the lines are not being written (the system's reason), or "" while they are.
    std::string GetProblem() const { return writer.LastFailure(); }
    // Called on the writer's thread when GetProblem changes; once this returns, the listener it
    // replaces is neither running nor called again. Not to be called from a listener.
    void SetProblemListener(std::function<void()> listener);
    // As Wait, but only until the deadline: false when a write is still under way then.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) { return writer.WaitUntil(deadline); }
    // Called on the writer's thread before each write; tests hold a write up with it.
    void SetBeforeWrite(std::function<void()> beforeWrite) { writer.SetBeforeWrite(std::move(beforeWrite)); }

    // The games' file names in the folder, oldest first.
    std::vector<std::string> List() const;
    // Reads a game's file (up to maxFileSize); false when it cannot be read or is not a log.
    bool Read(const std::string& name, dmGameLog& log) const;

    // Writes a file wherever the user chose (an export): through a synced temporary file beside
    // it, renamed over it, the folder then synced, so that a failed write leaves an older file as
    // it was. Returns why it failed, or "".
    static std::string WriteFile(const std::string& path, const std::string& bytes);
    // Writes the file as WriteFile does, on a thread of its own, and returns at once, so that no
    // window waits for the disk. On that thread, `before` (when set; tests hold the write with it)
    // is called first, and `done` last, with why the write failed, or "".
    static void WriteFileInBackground(std::string path, std::string bytes, std::function<void()> before,
                                      std::function<void(const std::string& failure)> done);

    static constexpr size_t kept = 50;
    static constexpr size_t maxFileSize = 4 * 1024 * 1024;
    // The most that waits for a disk that refuses it; what comes beyond is lost (hours of moves).
    static constexpr size_t maxBacklog = 1024 * 1024;

    // Whether the name is one of the store's; the order of two such names, oldest first.
    static bool IsGameName(const std::string& name);
    static bool Older(const std::string& a, const std::string& b);

private:
    // On the writer's thread: the batches Append framed, the lines of one file in one write.
    std::string WriteBatches(const std::string& bytes);
    std::string WriteOut(const std::string& name, const std::string& bytes);
    std::string MakeFolder() const;
    void Prune(const std::string& keep);

    const std::string folder;
    std::string lastName; // the newest name known; the caller's thread's alone
    bool listed = false;  // lastName takes the folder's names into account
    std::string batch;    // Append's framing; the caller's thread's alone, keeping its memory

    // The writer's own, each filled by copying so that it keeps its memory.
    std::string currentName;
    std::string current;
    std::string openedName; // the file last written to, whose end has been checked
    std::string backlog;    // the framed batches a failed write left, and those after them
    dmFileWriter writer;    // last: its thread uses everything above and ends before it goes
};

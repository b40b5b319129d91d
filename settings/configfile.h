#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <wx/fileconf.h>

#include "settings/filewriter.h"

// The program's configuration file, in the toolkit's format and default place (~/.duomark),
// written so that it can never be lost: a temporary file in the same folder, synced, then renamed
// over the old one; behind a symbolic link, over the file the link names, and the link stays. A
// write that fails leaves the old file as it was and says so on stderr and in GetProblem. The
// settings are put into text on the caller's thread and written on the writer's (dmFileWriter).
// The file is read only up to a bound on its size and with its toolkit warnings silenced: it is
// hand-editable, and whatever it holds must load quietly into something the store can check. A file
// that cannot be read whole (too large, not a regular file, unreadable) is never replaced.
class dmConfigFile : public wxFileConfig
{
public:
    dmConfigFile();                            // the default file of the program "duomark"
    explicit dmConfigFile(const wxString& path);
    // Writes what is unsaved and waits for every write.
    ~dmConfigFile() override;

    // The path of the default file, ~/.duomark.
    static wxString DefaultPath();
    // The application's configuration (wxConfigBase::Get) when it is one of these, else null.
    static dmConfigFile* Installed();
    // A path as the user knows it: with ~ for the home folder.
    static wxString ShownPath(const wxString& path);
    // The file that a save of the configuration at this path replaces: behind a symbolic link
    // (or a chain of them), the file the last one names, whether it is there yet or not. Empty
    // when the links cannot be followed.
    static std::string TargetOf(const std::string& path);
    // Removes the temporary files that saves cut short (by a crash or a kill) left beside the
    // file the configuration at this path is saved to: only regular files of this user's named
    // as the writer names them. Called by the program that holds the file, before it writes.
    static void RemoveLeftovers(const wxString& path);

    // Writes the file now: true once it is on disk.
    bool Flush(bool currentOnly = false) override;
    // Puts the settings into text and hands them to the file's writer thread, so that a slow disk
    // holds up no one; a newer text replaces one not yet written. False when the file is one that
    // is never replaced.
    bool FlushInBackground();
    // Waits until everything handed over is written; false when the last write failed.
    bool WaitForWrites();
    // Waits as WaitForWrites, but only until the deadline: false when a write is still under way
    // then (a disk that hangs).
    bool WaitForWritesUntil(std::chrono::steady_clock::time_point deadline);
    // Takes the application's configuration away (wxConfigBase::Set) without waiting for its
    // writer, stuck on a disk that hangs, so that the program can end: the object is never
    // destroyed, its thread is let be, and the file on disk stays the last one written whole.
    // Nothing makes a toolkit configuration in its place.
    static void AbandonInstalled();

    const wxString& GetFilePath() const { return path; }
    // Why the settings are not kept, as the line the window shows: "Not saved: <reason> (<path>)",
    // the path with ~ for the home folder. Empty while the last write succeeded.
    wxString GetProblem() const;
    // Called on the writer's thread when the last write's outcome changes (from written to failed,
    // from failed to written, or to another reason); GetProblem then tells it.
    void SetProblemListener(std::function<void()> listener);
    // Called on the writer's thread before each write (tests).
    void SetBeforeWrite(std::function<void()> hook);

    // The largest file that is read. A longer one is not the program's: it is neither read nor
    // replaced, and the built-in settings are played.
    static constexpr size_t maxFileSize = 64 * 1024;

protected:
    // The toolkit warns about some entries of a damaged file when they are written (a key
    // marked immutable with "!"); the program keeps such warnings to itself.
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;

private:
    struct Contents;
    dmConfigFile(const wxString& path, Contents&& contents);
    // Replaces the file with the bytes unless it holds them already; on the writer's thread.
    std::string WriteOut(const std::string& bytes);

    const wxString path;
    const std::string target;    // the path as the system takes it, for the writer's thread
    const std::string shownPath; // the path in messages on stderr
    const std::string refusal;   // why an existing file that was not read is never replaced; empty if it was
    std::string handedOver;      // the bytes last handed to the writer; the caller's thread's alone
    std::string onDisk;          // the bytes the file holds as far as we know; the writer's thread's alone
    dmFileWriter writer;         // last, so that it is gone, its writes done, before what it writes from
};

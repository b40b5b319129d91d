#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// How the program's files reach the disk, the same for the configuration and the games' logs, so
// that a crash, a power cut or a full disk never costs what was stored before:
//   - a file replaced whole (Replace) goes through a temporary file in its folder, written,
//     synced, then renamed over it, and the folder synced: at any moment the file is the old one
//     or the new one, whole, also after a crash;
//   - a log appended to (Append) is written at its end and synced, and a new file's folder
//     synced; what a failed append wrote in part is cut back off, so the file stays the old one;
//   - a file is read (Read) only up to a bound, and only if it is a regular file.
// A failure is told as the system's reason (ErrorText), in the locale's language, or as one of the
// few texts of this unit's own below; the caller shows it as it is.
//
// All of it is blocking file-system work, meant for a writer thread (dmFileWriter) or the start.
namespace dmDurableFile
{
// The system's text for an errno value ("No space left on device").
std::string ErrorText(int error);

// Whether a symbolic link at the path's last part is followed or refused.
enum class Links
{
    Follow,
    Refuse,
};

struct ReadResult
{
    enum Outcome
    {
        Read,       // the file, whole
        Missing,    // no file there (nor its folder)
        Unreadable, // not a regular file, a link refused, or the system would not read it
        TooLarge,   // longer than the bound
    };
    Outcome outcome = Missing;
    // What was read, up to the bound: the file, or the part of it read before the outcome was
    // known (a read error, or the bound); empty when it could not be opened.
    std::string bytes;
};

// Reads the file, up to `limit` bytes. Opening without blocking and refusing anything but a regular
// file keeps a FIFO or a device at the file's place from hanging or flooding the caller.
ReadResult Read(const std::string& path, size_t limit, Links links);

// How a replacement names its temporary file beside the target.
enum class TemporaryNames
{
    // "<target>.XXXXXX.tmp", six letters or digits: the names RemoveLeftovers knows as its own.
    Lettered,
    // "<target>.tmp-<process id>-<attempt>".
    Numbered,
};

// The file a replacement makes has the permissions a new file gets (0666, the umask applied by the
// system); with `keepPermissions`, a file that replaces another takes the old one's instead.
struct ReplaceOptions
{
    TemporaryNames names = TemporaryNames::Lettered;
    bool keepPermissions = true;
};

// Replaces the file at `target` with the bytes, as said above. A link at the target is replaced,
// not followed (resolve it first to write where it points); the temporary file is never made
// through a link. A failure leaves the target as it was and no temporary file. Returns why it
// failed, or "". A folder that cannot be synced is no failure: the file is whole on disk by then.
std::string Replace(const std::string& target, const std::string& bytes, const ReplaceOptions& options = {});

// Removes the temporary files that replacements of `target` cut short (by a crash or a kill) left
// beside it: only regular files of this user's with lettered names (TemporaryNames::Lettered).
void RemoveLeftovers(const std::string& target);

struct AppendResult
{
    std::string failure; // why the bytes are not in the file, or ""
    bool created = false; // the bytes went into a file that was new (or empty)
    // False when a failed append's part could not be cut back off, so the file's end is not known
    // to be where the last append left it: the next append should check it (checkEnd).
    bool endKnown = true;
};

// Not a regular file where a log is to be appended to. Not translated, as no system reason is.
extern const char* const notRegularFile;

// Appends the bytes to the file `name` in `folder`, which is made with `mode` if it is not there.
// Neither the folder nor the file is followed if it is a link (the reason is then the system's
// "Not a directory" for the folder, "Too many levels of symbolic links" for the file). With `checkEnd`, a file whose last line was cut short (a
// crash mid-write) first gets a line break, so that the bytes begin on a line of their own.
AppendResult Append(const std::string& folder, const std::string& name, const std::string& bytes, mode_t mode,
                    bool checkEnd);
} // namespace dmDurableFile

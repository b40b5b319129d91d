#include "settings/configfile.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <dirent.h>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct FileBytes
{
    std::string bytes;
    // Why an existing file is left as it is, or null when it was read (or there is none).
    const char* refusal = nullptr;
};

// Marked for translation here, translated where they are shown (GetProblem).
const char* const unreadableFile = wxTRANSLATE("a file is there that could not be read, and it is left as it is");
const char* const oversizedFile = wxTRANSLATE("the file is larger than 64 KiB, and it is left as it is");

// Reads the file whole, up to `limit` bytes; a longer one is not read at all, since whatever a cut
// version lost would be lost for good at the next save. Opening without blocking and refusing
// anything but a regular file keeps a FIFO or a device at the configuration's place from hanging or
// flooding the start.
FileBytes ReadBounded(const wxString& path, size_t limit)
{
    FileBytes result;
    const int fd = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno != ENOENT && errno != ENOTDIR)
            result.refusal = unreadableFile;
        return result;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        result.refusal = unreadableFile;
        close(fd);
        return result;
    }
    // One byte past the limit tells a file of exactly the limit from a longer one. The buffer is
    // freed here; what is kept is a string of the file's own size.
    std::string buffer(limit + 1, '\0');
    size_t got = 0;
    while (got < limit + 1)
    {
        const ssize_t n = read(fd, buffer.data() + got, limit + 1 - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            result.refusal = unreadableFile;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (!result.refusal && got > limit)
        result.refusal = oversizedFile;
    if (!result.refusal)
        result.bytes.assign(buffer, 0, got);
    close(fd);
    return result;
}

// The text handed to the toolkit's parser: decoded as the toolkit decodes a configuration file
// (a byte order mark if there is one, else UTF-8, else Latin-1), then passed on as UTF-8. The
// parser stops at a NUL character, so NULs become replacement characters rather than hide the
// rest of the file; text that cannot be decoded at all reads as an empty file.
wxCharBuffer ParserText(const std::string& bytes)
{
    if (bytes.empty())
        return wxCharBuffer("");
    wxString text(bytes.data(), wxConvAuto(), bytes.size());
    text.Replace(wxString(wxUniChar(0), 1), wxString(wxUniChar(0xFFFD), 1));
    wxCharBuffer utf8 = text.utf8_str();
    if (utf8.length() == 0)
        return wxCharBuffer("");
    return utf8;
}

// The file a save replaces. A configuration kept elsewhere behind a symbolic link (or a chain of
// them) is written where the last link points, whether that file exists yet or not, and the links
// stay. Returns 0 or the error that stops the resolution.
int ResolveTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        std::string named(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), named.data(), named.size());
        if (n < 0)
            return errno;
        if (static_cast<size_t>(n) >= named.size() || n == 0)
            return ENAMETOOLONG;
        named.resize(static_cast<size_t>(n));
        // A relative link is relative to the folder the link is in.
        if (named.front() != '/')
        {
            const std::string::size_type slash = target.rfind('/');
            if (slash != std::string::npos)
                named.insert(0, target, 0, slash + 1);
        }
        target = named;
    }
    return ELOOP;
}

// The toolkit's parser asserts on some malformed lines ("[]", "=5") and then carries on; in the
// program an assertion would stop the start-up with a dialog about a file the user merely edited.
class QuietAsserts
{
public:
    QuietAsserts() : previous(wxSetAssertHandler(nullptr)) {}
    ~QuietAsserts() { wxSetAssertHandler(previous); }
    QuietAsserts(const QuietAsserts&) = delete;
    QuietAsserts& operator=(const QuietAsserts&) = delete;

private:
    wxAssertHandler_t previous;
};

bool Report(const std::string& path, const std::string& reason)
{
    fprintf(stderr, "duomark: could not save the settings in %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

std::string ErrorText(int error)
{
    char buffer[256];
    // The GNU strerror_r: the text is in the buffer or in a string of the library's.
    return strerror_r(error, buffer, sizeof buffer);
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A temporary file is named after the target: its name, a dot, six of these letters and ".tmp"
// (".duomark.x3Fq0Z.tmp"). The ending keeps a name the user might give a copy, such as
// ".duomark.backup", from being taken for one that a save cut short left behind.
const char temporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t temporaryLetterCount = 6;
const std::string temporaryEnding = ".tmp";

bool IsTemporaryName(const std::string& name, const std::string& targetName)
{
    const size_t letters = targetName.size() + 1;
    return name.size() == letters + temporaryLetterCount + temporaryEnding.size() &&
           name.compare(0, targetName.size(), targetName) == 0 && name[targetName.size()] == '.' &&
           name.find_first_not_of(temporaryLetters, letters) == letters + temporaryLetterCount &&
           name.compare(letters + temporaryLetterCount, std::string::npos, temporaryEnding) == 0;
}

// Creates a file of a name nobody uses beside the target and returns its descriptor, or -1 with
// errno set. It is created with the permissions a new file gets, the process's umask applied by the
// system: reading the umask would mean setting it, and it belongs to every thread of the process.
int CreateTemporary(const std::string& target, std::string& temp)
{
    thread_local std::minstd_rand pick(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temp = target + ".";
        for (size_t i = 0; i < temporaryLetterCount; ++i)
            temp += temporaryLetters[pick() % (sizeof temporaryLetters - 1)];
        temp += temporaryEnding;
        // O_EXCL also refuses a link planted at that name.
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes a temporary file beside the target, syncs it and renames it over the target, so that at
// any moment the target is either the old file or the new one, whole. Returns why it failed, or
// an empty string.
std::string ReplaceDurably(const std::string& path, const std::string& bytes)
{
    std::string target;
    if (const int error = ResolveTarget(path, target); error != 0)
        return ErrorText(error);
    std::string temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0)
        return ErrorText(errno);

    // The new file keeps the old one's permissions; a first file keeps those it was created with.
    int error = 0;
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && fchmod(fd, info.st_mode & 07777) != 0)
        error = errno;
    if (error == 0 && (!WriteAll(fd, bytes) || fsync(fd) != 0))
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
    {
        unlink(temp.c_str());
        return ErrorText(error);
    }

    // Makes the rename itself durable. Some file systems cannot sync a folder; the file is whole
    // on disk by now either way, so that is not a failed save.
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        fsync(dirFd);
        close(dirFd);
    }
    return {};
}
} // namespace

// Lives for the whole construction of the base class: it holds the text the parser reads and
// keeps the parser's complaints about a damaged file out of the log (the program shows no
// messages about what the file holds; the store falls back to defaults instead).
struct dmConfigFile::Contents
{
    explicit Contents(const wxString& path)
        : file(ReadBounded(path, maxFileSize)), text(ParserText(file.bytes)), stream(text.data(), text.length())
    {
    }

    wxLogNull quiet;
    QuietAsserts quietAsserts;
    FileBytes file;
    wxCharBuffer text;
    wxMemoryInputStream stream;
};

dmConfigFile::dmConfigFile() : dmConfigFile(DefaultPath())
{
}

wxString dmConfigFile::DefaultPath()
{
    return wxFileConfig::GetLocalFileName("duomark");
}

dmConfigFile* dmConfigFile::Installed()
{
    return dynamic_cast<dmConfigFile*>(wxConfigBase::Get(false));
}

dmConfigFile::dmConfigFile(const wxString& path_) : dmConfigFile(path_, Contents(path_))
{
}

// The base is built from a stream, not a file name, so it never writes a file of its own: every
// write, the one in the destructor included, goes through the writer below.
dmConfigFile::dmConfigFile(const wxString& path_, Contents&& contents)
    : wxFileConfig(contents.stream, wxConvUTF8), path(path_), target(path_.fn_str()), shownPath(path_.utf8_str()),
      refusal(contents.file.refusal ? contents.file.refusal : ""), handedOver(contents.file.bytes),
      onDisk(std::move(contents.file.bytes)),
      writer([this](const std::string& bytes) { return WriteOut(bytes); })
{
    // Values are data, never "$HOME"-style references to the environment.
    SetExpandEnvVars(false);
}

dmConfigFile::~dmConfigFile()
{
    Flush();
}

bool dmConfigFile::DoWriteString(const wxString& key, const wxString& value)
{
    wxLogNull quiet;
    QuietAsserts quietAsserts;
    return wxFileConfig::DoWriteString(key, value);
}

bool dmConfigFile::DoWriteLong(const wxString& key, long value)
{
    wxLogNull quiet;
    QuietAsserts quietAsserts;
    return wxFileConfig::DoWriteLong(key, value);
}

bool dmConfigFile::Flush(bool /*currentOnly*/)
{
    return FlushInBackground() && writer.Wait().empty();
}

bool dmConfigFile::FlushInBackground()
{
    wxMemoryOutputStream out;
    {
        wxLogNull quiet;
        QuietAsserts quietAsserts;
        if (!Save(out, wxConvUTF8))
            return Report(shownPath, "the settings could not be put into text");
    }
    std::string bytes(out.GetSize(), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    if (!refusal.empty())
        return bytes.empty() || Report(shownPath, refusal);
    // The same text as the last one handed over, which the disk did not refuse: nothing to write.
    if (bytes == handedOver && writer.LastFailure().empty())
        return true;
    handedOver.assign(bytes);
    writer.Submit(bytes);
    return true;
}

bool dmConfigFile::WaitForWrites()
{
    return writer.Wait().empty();
}

bool dmConfigFile::WaitForWritesUntil(std::chrono::steady_clock::time_point deadline)
{
    return writer.WaitUntil(deadline);
}

void dmConfigFile::AbandonInstalled()
{
    dmConfigFile* file = Installed();
    if (!file)
        return;
    // Its writer would tell a window that is gone, should the disk ever answer.
    file->SetProblemListener(nullptr);
    // The toolkit's own file would be made on the next Get, and written at the exit without a
    // sync (and in place of ours).
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase::Set(nullptr);
    // Kept where a leak checker sees it, by a list that is never destroyed either.
    static auto* const abandoned = new std::vector<dmConfigFile*>;
    abandoned->push_back(file);
}

// On the writer's thread.
std::string dmConfigFile::WriteOut(const std::string& bytes)
{
    if (bytes == onDisk)
        return {};
    std::string failure = ReplaceDurably(target, bytes);
    if (!failure.empty())
    {
        Report(shownPath, failure);
        return failure;
    }
    onDisk.assign(bytes);
    return {};
}

wxString dmConfigFile::GetProblem() const
{
    // The system's reasons come in the locale's language already.
    const wxString reason = refusal.empty() ? wxString(writer.LastFailure()) : wxGetTranslation(wxString(refusal));
    if (reason.empty())
        return {};
    // TRANSLATORS: a line in the main window and a message of the settings dialog: %1$s is why
    // (for example "Permission denied"), %2$s the configuration file.
    return wxString::Format(_("Not saved: %1$s (%2$s)"), reason, ShownPath(path));
}

std::string dmConfigFile::TargetOf(const std::string& path)
{
    std::string target;
    return ResolveTarget(path, target) == 0 ? target : std::string();
}

void dmConfigFile::RemoveLeftovers(const wxString& configPath)
{
    const std::string target = TargetOf(std::string(configPath.fn_str()));
    const std::string::size_type slash = target.rfind('/');
    if (target.empty() || slash == std::string::npos)
        return;
    const std::string folder = slash == 0 ? "/" : target.substr(0, slash);
    const std::string targetName = target.substr(slash + 1);
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* entries = fdopendir(dirFd);
    if (!entries)
    {
        close(dirFd);
        return;
    }
    while (const dirent* entry = readdir(entries))
    {
        const std::string name = entry->d_name;
        struct stat info;
        // Looked at where it is, without following a link: a link of that name, a folder, or a
        // file of another user's is not one of ours.
        if (IsTemporaryName(name, targetName) && fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == getuid())
            unlinkat(dirFd, name.c_str(), 0);
    }
    closedir(entries);
}

wxString dmConfigFile::ShownPath(const wxString& path)
{
    const wxString home = wxGetHomeDir();
    wxString rest;
    if (home.length() > 1 && path.StartsWith(home + "/", &rest))
        return "~/" + rest;
    return path;
}

void dmConfigFile::SetProblemListener(std::function<void()> listener)
{
    writer.SetOnChange(std::move(listener));
}

void dmConfigFile::SetBeforeWrite(std::function<void()> hook)
{
    writer.SetBeforeWrite(std::move(hook));
}

#include "settings/configfile.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct FileBytes
{
    std::string bytes;
    bool unreadable = false;
};

// Reads at most maxFileSize bytes. Opening without blocking and refusing anything but a regular
// file keeps a FIFO or a device at the configuration's place from hanging or flooding the start.
FileBytes ReadBounded(const wxString& path, size_t limit)
{
    FileBytes result;
    const int fd = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        result.unreadable = errno != ENOENT && errno != ENOTDIR;
        return result;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        result.unreadable = true;
        close(fd);
        return result;
    }
    result.bytes.resize(limit);
    size_t got = 0;
    while (got < limit)
    {
        const ssize_t n = read(fd, result.bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            result.unreadable = true;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    result.bytes.resize(result.unreadable ? 0 : got);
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

std::string ResolvedTarget(const wxString& path)
{
    std::string target(path.fn_str());
    // A configuration kept elsewhere behind a link is updated where it lives, and the link stays.
    struct stat info;
    if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    {
        if (char* real = realpath(target.c_str(), nullptr))
        {
            target = real;
            free(real);
        }
    }
    return target;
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

bool Report(const wxString& path, const char* reason)
{
    fprintf(stderr, "duomark: could not save the settings in %s: %s\n", static_cast<const char*>(path.utf8_str()),
            reason);
    return false;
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

// Writes a temporary file beside the target, syncs it and renames it over the target, so that at
// any moment the target is either the old file or the new one, whole.
bool ReplaceDurably(const wxString& path, const std::string& bytes)
{
    const std::string target = ResolvedTarget(path);
    std::string temp = target + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Report(path, strerror(errno));

    // The new file keeps the old one's permissions; a first file gets the usual ones.
    struct stat info;
    mode_t mode;
    if (stat(target.c_str(), &info) == 0)
        mode = info.st_mode & 07777;
    else
    {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    int error = 0;
    if (fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
    {
        unlink(temp.c_str());
        return Report(path, strerror(error));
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
    return true;
}
} // namespace

// Lives for the whole construction of the base class: it holds the text the parser reads and
// keeps the parser's complaints about a damaged file out of the log (the program shows no
// messages about its configuration; the store falls back to defaults instead).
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

dmConfigFile::dmConfigFile() : dmConfigFile(wxFileConfig::GetLocalFileName("duomark"))
{
}

dmConfigFile::dmConfigFile(const wxString& path_) : dmConfigFile(path_, Contents(path_))
{
}

// The base is built from a stream, not a file name, so it never writes a file of its own: every
// write, the one in the destructor included, goes through Flush below.
dmConfigFile::dmConfigFile(const wxString& path_, Contents&& contents)
    : wxFileConfig(contents.stream, wxConvUTF8), path(path_), onDisk(std::move(contents.file.bytes)),
      unreadable(contents.file.unreadable)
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
    wxMemoryOutputStream out;
    {
        wxLogNull quiet;
        QuietAsserts quietAsserts;
        if (!Save(out, wxConvUTF8))
            return Report(path, "the settings could not be put into text");
    }
    std::string bytes(out.GetSize(), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    if (bytes == onDisk)
        return true;
    if (unreadable)
        return Report(path, "a file is there that could not be read, and it is left as it is");
    if (!ReplaceDurably(path, bytes))
        return false;
    onDisk = std::move(bytes);
    return true;
}

#include "settings/durablefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dmDurableFile
{
const char* const notRegularFile = "not a regular file";

namespace
{
// Returns 0 or the error that stopped the write.
int WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // A write that takes nothing and says no more is what a full device does.
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename or a new file's name durable. Some file systems cannot sync a folder; what was
// written is on disk by then either way, so that is not a failure.
void SyncFolder(int folderFd)
{
    fsync(folderFd);
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        SyncFolder(fd);
        close(fd);
    }
}

// The lettered names: the target's name, a dot, six of these letters and ".tmp"
// (".duomark.x3Fq0Z.tmp"). The ending keeps a name the user might give a copy, such as
// ".duomark.backup", from being taken for one that a replacement cut short left behind.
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

std::string TemporaryName(const std::string& target, TemporaryNames names, int attempt)
{
    if (names == TemporaryNames::Numbered)
        return target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    thread_local std::minstd_rand pick(std::random_device{}());
    std::string temp = target + ".";
    for (size_t i = 0; i < temporaryLetterCount; ++i)
        temp += temporaryLetters[pick() % (sizeof temporaryLetters - 1)];
    return temp + temporaryEnding;
}

// Creates a file of a name nobody uses beside the target and returns its descriptor, or -1 with
// errno set. It is created with the permissions a new file gets, the process's umask applied by the
// system: reading the umask would mean setting it, and it belongs to every thread of the process.
int CreateTemporary(const std::string& target, TemporaryNames names, std::string& temp)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temp = TemporaryName(target, names, attempt);
        // O_EXCL refuses a link planted at that name as well.
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}
} // namespace

std::string ErrorText(int error)
{
    char buffer[256];
    // The GNU strerror_r: the text is in the buffer or in a string of the library's.
    return strerror_r(error, buffer, sizeof buffer);
}

ReadResult Read(const std::string& path, size_t limit, Links links)
{
    ReadResult result;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0)
    {
        if (errno != ENOENT && errno != ENOTDIR)
            result.outcome = ReadResult::Unreadable;
        return result;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        result.outcome = ReadResult::Unreadable;
        close(fd);
        return result;
    }
    // One byte past the limit tells a file of exactly the limit from a longer one. The buffer
    // starts at the size the file has now, and grows should the file grow while it is read.
    result.outcome = ReadResult::Read;
    const size_t wanted = limit + 1;
    result.bytes.resize(std::min(static_cast<size_t>(std::max<off_t>(info.st_size, 0)), limit) + 1);
    size_t got = 0;
    while (got < wanted)
    {
        if (got == result.bytes.size())
            result.bytes.resize(std::min(wanted, 2 * got));
        const ssize_t n = read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            result.outcome = ReadResult::Unreadable;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got > limit)
    {
        result.outcome = ReadResult::TooLarge;
        got = limit;
    }
    result.bytes.resize(got);
    return result;
}

std::string Replace(const std::string& target, const std::string& bytes, const ReplaceOptions& options)
{
    std::string temp;
    const int fd = CreateTemporary(target, options.names, temp);
    if (fd < 0)
        return ErrorText(errno);

    int error = 0;
    struct stat info;
    if (options.keepPermissions && stat(target.c_str(), &info) == 0 && fchmod(fd, info.st_mode & 07777) != 0)
        error = errno;
    if (error == 0)
        error = WriteAll(fd, bytes.data(), bytes.size());
    if (error == 0 && fsync(fd) != 0)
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
    SyncFolder(FolderOf(target));
    return {};
}

void RemoveLeftovers(const std::string& target)
{
    const std::string::size_type slash = target.rfind('/');
    if (target.empty() || slash == std::string::npos)
        return;
    const std::string targetName = target.substr(slash + 1);
    const int folderFd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* entries = fdopendir(folderFd);
    if (!entries)
    {
        close(folderFd);
        return;
    }
    while (const dirent* entry = readdir(entries))
    {
        const std::string name = entry->d_name;
        struct stat info;
        // Looked at where it is, without following a link: a link of that name, a folder, or a
        // file of another user's is not one of ours.
        if (IsTemporaryName(name, targetName) && fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == getuid())
            unlinkat(folderFd, name.c_str(), 0);
    }
    closedir(entries);
}

AppendResult Append(const std::string& folder, const std::string& name, const std::string& bytes, mode_t mode,
                    bool checkEnd)
{
    AppendResult result;
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
    {
        result.failure = ErrorText(errno);
        return result;
    }
    const int fd = openat(folderFd, name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
    {
        result.failure = ErrorText(errno);
        close(folderFd);
        return result;
    }
    int error = 0;
    struct stat status{};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        result.failure = notRegularFile;
    result.created = result.failure.empty() && status.st_size == 0;
    off_t whole = status.st_size; // the file up to its last whole line
    if (result.failure.empty() && checkEnd && status.st_size > 0)
    {
        char last = '\n';
        if (pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n')
        {
            error = WriteAll(fd, "\n", 1);
            if (error == 0)
                ++whole;
        }
    }
    if (result.failure.empty() && error == 0)
    {
        error = WriteAll(fd, bytes.data(), bytes.size());
        if (error == 0 && fsync(fd) != 0)
            error = errno;
        // A full device takes part of a write: that part is cut back off, so that the bytes can be
        // appended again later, whole; should that fail too, the file's end is not known.
        if (error != 0 && (ftruncate(fd, whole) != 0 || fsync(fd) != 0))
            result.endKnown = false;
    }
    if (error != 0)
        result.failure = ErrorText(error);
    close(fd);
    if (result.failure.empty() && result.created)
        // The new file's name survives a crash too.
        SyncFolder(folderFd);
    close(folderFd);
    return result;
}
} // namespace dmDurableFile

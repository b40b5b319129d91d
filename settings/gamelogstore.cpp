#include "settings/gamelogstore.h"

#include "settings/durablefile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/intl.h>
#include <wx/utils.h>

namespace
{
constexpr size_t baseLength = 17; // 2026-12-14-153005

// The number after the base, 0 without one; -1 when the name is not of the form.
long Suffix(const std::string& name)
{
    if (name.size() < baseLength + 4 || name.compare(name.size() - 4, 4, ".log") != 0)
        return -1;
    static const char pattern[] = "dddd-dd-dd-dddddd";
    for (size_t i = 0; i < baseLength; ++i)
    {
        const char c = name[i];
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i])
            return -1;
    }
    const std::string rest = name.substr(baseLength, name.size() - 4 - baseLength);
    if (rest.empty())
        return 0;
    if (rest.size() < 2 || rest.size() > 7 || rest[0] != '-' || rest[1] == '0' ||
        rest.find_first_not_of("0123456789", 1) != std::string::npos)
        return -1;
    return std::strtol(rest.c_str() + 1, nullptr, 10);
}

// A folder that is this user's own and no link.
bool OwnFolder(const std::string& path)
{
    struct stat status{};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}
} // namespace

dmGameLogStore::dmGameLogStore(std::string folder_)
    : folder(std::move(folder_)), writer([this](const std::string& bytes) { return WriteBatches(bytes); })
{
    SetProblemListener(nullptr);
}

// Ends the writer before the members it uses go, after one more try of what a failed write left.
dmGameLogStore::~dmGameLogStore()
{
    if (!writer.LastFailure().empty())
        Retry();
}

std::string dmGameLogStore::DefaultFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative XDG_DATA_HOME is not to be trusted (the desktop conventions say to ignore it).
    if (data && data[0] == '/')
        base = data;
    else
        base = wxGetHomeDir().utf8_string() + "/.local/share";
    return base + "/duomark/games";
}

bool dmGameLogStore::IsGameName(const std::string& name)
{
    return Suffix(name) >= 0;
}

bool dmGameLogStore::Older(const std::string& a, const std::string& b)
{
    const int base = a.compare(0, baseLength, b, 0, baseLength);
    return base != 0 ? base < 0 : Suffix(a) < Suffix(b);
}

std::string dmGameLogStore::NewName(long long started)
{
    if (!listed)
    {
        const std::vector<std::string> names = List();
        SetNewest(names.empty() ? std::string() : names.back());
    }
    const std::time_t when = static_cast<std::time_t>(started);
    std::tm local{};
    char base[32] = "1970-01-01-000000";
    if (localtime_r(&when, &local))
        std::strftime(base, sizeof base, "%Y-%m-%d-%H%M%S", &local);
    std::string name = std::string(base) + ".log";
    if (!lastName.empty() && !Older(lastName, name))
        name = lastName.substr(0, baseLength) + "-" + std::to_string(Suffix(lastName) + (Suffix(lastName) == 0 ? 2 : 1)) + ".log";
    lastName = name;
    return name;
}

void dmGameLogStore::SetNewest(const std::string& name)
{
    listed = true;
    if (lastName.empty() || Older(lastName, name))
        lastName = name;
}

// Each batch is framed as "<name> <length>\n<text>", so that batches that wait together while a
// write runs can be told apart by the writer (a new game's first line may follow the old game's
// last). Names are the store's own and hold no space or line break.
void dmGameLogStore::Append(const std::string& name, const std::string& text)
{
    batch.assign(name);
    batch += ' ';
    batch += std::to_string(text.size());
    batch += '\n';
    batch += text;
    writer.Append(batch);
}

std::string dmGameLogStore::Wait()
{
    return writer.Wait();
}

void dmGameLogStore::Retry()
{
    // An empty piece: the write it makes is of what waits.
    writer.Append(std::string());
}

void dmGameLogStore::SetProblemListener(std::function<void()> listener)
{
    writer.SetOnChange([this, listener = std::move(listener)] {
        // One line when writing starts to fail, or fails for another reason; none per move.
        const std::string failure = writer.LastFailure();
        if (!failure.empty())
            std::fprintf(stderr, "duomark: could not write the game's log in %s: %s\n", folder.c_str(), failure.c_str());
        if (listener)
            listener();
    });
}

std::string dmGameLogStore::WriteBatches(const std::string& bytes)
{
    // What a failed write left goes first, and the new lines after it, so that every file gets its
    // lines in the order they came. Beyond the bound the newest are lost rather than the memory.
    if (backlog.empty() || backlog.size() + bytes.size() <= maxBacklog)
        backlog.append(bytes);
    std::string failure;
    size_t done = 0; // the backlog before this is on disk
    // Writes the lines gathered for one file, which were framed in the backlog up to `end`.
    const auto writeGathered = [&](size_t end) {
        if (!current.empty())
            failure = WriteOut(currentName, current);
        current.clear();
        if (failure.empty())
            done = end;
        return failure.empty();
    };
    size_t at = 0;
    while (at < backlog.size())
    {
        const size_t end = backlog.find('\n', at);
        const size_t space = end == std::string::npos ? end : backlog.rfind(' ', end);
        if (space == std::string::npos || space < at)
            break; // not framed by Append: cannot happen
        size_t length = 0;
        std::from_chars(backlog.data() + space + 1, backlog.data() + end, length);
        length = std::min(length, backlog.size() - end - 1);
        if (backlog.compare(at, space - at, currentName) != 0)
        {
            if (!writeGathered(at))
                break;
            currentName.assign(backlog, at, space - at);
        }
        current.append(backlog, end + 1, length);
        at = end + 1 + length;
    }
    if (failure.empty())
        writeGathered(at);
    // Keeps the lines of the file that failed and all after them (erase keeps the memory).
    backlog.erase(0, done);
    return failure;
}

std::string dmGameLogStore::MakeFolder() const
{
    // Every missing folder on the way, this user's alone.
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return dmDurableFile::ErrorText(errno);
        if (slash == std::string::npos)
            break;
    }
    const std::string parent = folder.substr(0, folder.rfind('/'));
    if (!OwnFolder(parent) || !OwnFolder(folder))
        // Translated where it is shown, as the system's reasons come translated.
        return wxTRANSLATE("not a folder of this user's own (a link, or another's folder)");
    return {};
}

std::string dmGameLogStore::WriteOut(const std::string& name, const std::string& bytes)
{
    if (std::string problem = MakeFolder(); !problem.empty())
        return problem;
    // A file this program ends with a line cut short (a crash of an earlier run, or a write whose
    // cut line could not be taken back) is checked when it is first written to.
    const dmDurableFile::AppendResult appended = dmDurableFile::Append(folder, name, bytes, 0600, name != openedName);
    if (!appended.failure.empty())
    {
        // The lines are written again later, whole: the file's end is checked again first when
        // what got through of them now could not be cut back off.
        if (!appended.endKnown)
            openedName.clear();
        return appended.failure;
    }
    openedName = name;
    if (appended.created)
        Prune(name);
    return {};
}

void dmGameLogStore::Prune(const std::string& keep)
{
    std::vector<std::string> names = List();
    if (names.size() <= kept)
        return;
    names.resize(names.size() - kept);
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return;
    for (const std::string& name : names)
    {
        struct stat status{};
        if (name != keep && fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            unlinkat(folderFd, name.c_str(), 0);
    }
    close(folderFd);
}

std::vector<std::string> dmGameLogStore::List() const
{
    std::vector<std::string> names;
    if (!OwnFolder(folder) || !OwnFolder(folder.substr(0, folder.rfind('/'))))
        return names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir))
    {
        std::string name = entry->d_name;
        struct stat status{};
        if (IsGameName(name) && fstatat(dirfd(dir), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), Older);
    return names;
}

bool dmGameLogStore::Read(const std::string& name, dmGameLog& log) const
{
    log = dmGameLog{};
    if (!IsGameName(name) || !OwnFolder(folder))
        return false;
    // A longer file is read as far as the bound: it is only shown, never written back.
    return dmGameLogText::Parse(dmDurableFile::Read(folder + "/" + name, maxFileSize, dmDurableFile::Links::Refuse).bytes, log);
}

std::string dmGameLogStore::WriteFile(const std::string& path, const std::string& bytes)
{
    // The file is the user's to share: made with the usual mode (0666 less the umask), not a
    // temporary file's 0600, and replacing one leaves it so too.
    return dmDurableFile::Replace(path, bytes, {dmDurableFile::TemporaryNames::Numbered, false});
}

void dmGameLogStore::WriteFileInBackground(std::string path, std::string bytes, std::function<void()> before,
                                           std::function<void(const std::string& failure)> done)
{
    const auto write = [path = std::move(path), bytes = std::move(bytes), before = std::move(before),
                        done = std::move(done)] {
        if (before)
            before();
        done(WriteFile(path, bytes));
    };
    try
    {
        // Nothing waits for it: a hung disk must not hold up the program's end either. It owns
        // everything it uses.
        std::thread(write).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to be had: written here, as a slow export is better than none.
        write();
    }
}

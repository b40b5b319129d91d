#include "app/singleinstance.h"

#include <glib-unix.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "settings/configfile.h"

namespace
{
// How long a later start waits for the holder to answer once connected. A holder still building
// its window answers as soon as its main loop runs.
constexpr std::chrono::milliseconds patience(5000);
// How long a later start waits for a holder that listens no more (it is closing, or has just
// taken the lock and is about to listen) to let the lock go: a close waits a few seconds at
// most for its last save.
constexpr std::chrono::milliseconds closingPatience(15000);
constexpr char answer[] = "raised\n";

// Opens a folder that only this user can enter: made with mode 0700 when missing; one that is
// there must be a real folder (not a link), the user's, closed to everybody else, or it is not
// used. The checks are made on the folder opened, so that it cannot be swapped after them.
int OpenPrivateFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// The folder of the user's state under the home ($XDG_STATE_HOME, ~/.local/state by default),
// its missing parts made as the standard asks, with mode 0700; empty without a home.
std::string StateFolder()
{
    const char* state = getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return state;
    const char* home = getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    const std::string local = std::string(home) + "/.local";
    mkdir(local.c_str(), 0700);
    return local + "/state";
}

// The session's runtime folder where there is one; else a folder under the home, which no other
// user can make first; else, with a home that cannot be written, a folder of the user's own in
// /tmp. Each must be private to be used (another user may have made the one in /tmp). Returns the
// folder opened, or -1.
int PrivateFolder(std::string& folder)
{
    std::string candidates[3];
    if (const char* runtime = getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        candidates[0] = std::string(runtime) + "/duomark";
    if (const std::string state = StateFolder(); !state.empty())
    {
        mkdir(state.c_str(), 0700);
        candidates[1] = state + "/duomark";
    }
    candidates[2] = "/tmp/duomark-" + std::to_string(getuid());
    for (const std::string& candidate : candidates)
    {
        if (candidate.empty())
            continue;
        if (const int fd = OpenPrivateFolder(candidate); fd >= 0)
        {
            folder = candidate;
            return fd;
        }
    }
    return -1;
}

// The file as the system finds it, so that two spellings of one path are one program's: the file
// that the configuration's saves replace (behind links, whether it is there yet or not), with its
// folder resolved.
std::string CanonicalPath(const std::string& path)
{
    std::string resolved = dmConfigFile::TargetOf(path);
    if (resolved.empty())
        resolved = path;
    if (char* real = realpath(resolved.c_str(), nullptr))
    {
        resolved = real;
        free(real);
    }
    else if (const std::string::size_type slash = resolved.rfind('/'); slash != std::string::npos && slash > 0)
    {
        if (char* folder = realpath(resolved.substr(0, slash).c_str(), nullptr))
        {
            resolved = folder + resolved.substr(slash);
            free(folder);
        }
    }
    return resolved;
}

// A short fixed-length name for a path: its 64-bit FNV-1a hash in hexadecimal.
std::string NameFor(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char name[17];
    snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

// The socket's address: its path, or where that is longer than an address holds (a long runtime
// folder), the same file reached through the folder's open descriptor.
bool AddressOf(const std::string& folder, int folderFd, const std::string& name, sockaddr_un& address)
{
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::string path = folder + "/" + name;
    if (path.size() >= sizeof address.sun_path)
        path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
    if (path.size() >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

gboolean OnConnection(gint, GIOCondition, gpointer instance)
{
    static_cast<dmSingleInstance*>(instance)->Accept();
    return G_SOURCE_CONTINUE;
}
} // namespace

dmSingleInstance::dmSingleInstance(const wxString& configPath)
{
    folderFd = PrivateFolder(folderPath);
    if (folderFd < 0)
    {
        fprintf(stderr, "duomark: no private folder for the lock, so a second start is not stopped\n");
        return;
    }
    const std::string name = NameFor(CanonicalPath(std::string(configPath.fn_str())));
    lockName = name + ".lock";
    socketName = name + ".socket";
    const int error = TryLock();
    if (error == 0)
    {
        outcome = Outcome::First;
        Listen();
    }
    else if (error == EWOULDBLOCK)
        Ask();
    else
        fprintf(stderr, "duomark: cannot lock %s/%s (%s), so a second start is not stopped\n", folderPath.c_str(),
                lockName.c_str(), strerror(error));
}

dmSingleInstance::~dmSingleInstance()
{
    StopAnswering();
    if (lockFd >= 0)
    {
        // Removed while held, so that a start that opened it meanwhile sees it gone (TryLock).
        unlinkat(folderFd, lockName.c_str(), 0);
        close(lockFd);
    }
    if (folderFd >= 0)
        close(folderFd);
}

// Returns 0 once the lock is held, else why not (EWOULDBLOCK: another start holds it).
int dmSingleInstance::TryLock()
{
    // A holder removes its lock file as it ends; a lock won on a file that is no longer at the
    // lock's place (removed or replaced meanwhile) is not the lock, and is tried again.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        lockFd = openat(folderFd, lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd < 0)
            return errno;
        if (flock(lockFd, LOCK_EX | LOCK_NB) != 0)
        {
            const int error = errno;
            close(lockFd);
            lockFd = -1;
            return error;
        }
        struct stat held;
        struct stat there;
        if (fstat(lockFd, &held) == 0 && fstatat(folderFd, lockName.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_dev == there.st_dev && held.st_ino == there.st_ino)
            return 0;
        close(lockFd);
        lockFd = -1;
    }
    return EWOULDBLOCK;
}

void dmSingleInstance::Listen()
{
    sockaddr_un address;
    if (!AddressOf(folderPath, folderFd, socketName, address))
        return;
    // Whatever is at the socket's place was left by a holder that is gone: the lock is ours.
    unlinkat(folderFd, socketName.c_str(), 0);
    listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd < 0)
        return;
    if (bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listenFd, 8) != 0)
    {
        fprintf(stderr, "duomark: cannot listen in %s (%s), so a second start cannot bring this one to the front\n",
                folderPath.c_str(), strerror(errno));
        close(listenFd);
        listenFd = -1;
        return;
    }
    source = g_unix_fd_add(listenFd, G_IO_IN, OnConnection, this);
}

void dmSingleInstance::StopAnswering()
{
    if (source)
        g_source_remove(source);
    source = 0;
    if (listenFd >= 0)
    {
        // Still under the lock, so the socket is ours to remove. A start connected but not yet
        // answered finds its connection closed, and waits for the lock.
        unlinkat(folderFd, socketName.c_str(), 0);
        close(listenFd);
        listenFd = -1;
    }
}

void dmSingleInstance::Accept()
{
    bool asked = false;
    std::vector<int> clients;
    for (int client; (client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
    {
        // The folder is the user's alone; the peer's user is checked all the same.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid())
        {
            asked = true;
            clients.push_back(client);
        }
        else
            close(client);
    }
    // The window comes to the front before the answer, so that whoever asked finds it there.
    if (asked && onRaise)
        onRaise();
    for (const int client : clients)
    {
        send(client, answer, sizeof answer - 1, MSG_NOSIGNAL);
        close(client);
    }
}

namespace
{
enum class Reply
{
    Raised,
    Silent, // connected, but no answer in time
    Gone,   // the connection closed unanswered: the holder stopped listening
};

Reply AwaitAnswer(int fd, std::chrono::steady_clock::time_point deadline)
{
    std::string got;
    while (got.size() < sizeof answer - 1)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                 std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        const int n = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Reply::Silent;
        char buffer[sizeof answer];
        const ssize_t read = recv(fd, buffer, sizeof buffer, 0);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return got.empty() ? Reply::Gone : Reply::Silent;
        got.append(buffer, static_cast<size_t>(read));
    }
    return got == answer ? Reply::Raised : Reply::Silent;
}
} // namespace

void dmSingleInstance::Ask()
{
    outcome = Outcome::Unreachable;
    sockaddr_un address;
    if (!AddressOf(folderPath, folderFd, socketName, address))
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + closingPatience;
    // The holder is listening (and answers), or is between taking the lock and listening, or is
    // closing and listens no more: then the lock is taken over once it has ended.
    while (Clock::now() < deadline)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        {
            const Reply reply = AwaitAnswer(fd, Clock::now() + patience);
            close(fd);
            if (reply == Reply::Raised)
                outcome = Outcome::Raised;
            if (reply != Reply::Gone)
                return;
        }
        else
        {
            const int error = errno;
            close(fd);
            if (error != ENOENT && error != ECONNREFUSED && error != EINTR)
                return;
        }
        if (const int error = TryLock(); error == 0)
        {
            outcome = Outcome::First;
            Listen();
            return;
        }
        else if (error != EWOULDBLOCK)
            return;
        usleep(50 * 1000);
    }
}

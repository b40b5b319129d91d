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

namespace
{
// How long a later start waits for the holder to listen and then to answer. A holder still
// building its window answers as soon as its main loop runs.
constexpr std::chrono::milliseconds patience(5000);
constexpr char answer[] = "raised\n";

// A folder that only this user can enter: made with mode 0700 when missing; one that is there must
// be a real folder (not a link), the user's, closed to everybody else, or it is not used.
bool IsPrivateFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The session's runtime folder where there is one, else a folder of the user's own in /tmp; empty
// when neither is private.
std::string PrivateFolder()
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
    {
        const std::string folder = std::string(runtime) + "/duomark";
        if (IsPrivateFolder(folder))
            return folder;
    }
    const std::string folder = "/tmp/duomark-" + std::to_string(getuid());
    return IsPrivateFolder(folder) ? folder : std::string();
}

// The file as the system finds it, so that two spellings of one path are one program's; the folder
// alone when the file is not there yet.
std::string CanonicalPath(const std::string& path)
{
    std::string resolved = path;
    if (char* real = realpath(path.c_str(), nullptr))
    {
        resolved = real;
        free(real);
    }
    else if (const std::string::size_type slash = path.rfind('/'); slash != std::string::npos && slash > 0)
    {
        if (char* folder = realpath(path.substr(0, slash).c_str(), nullptr))
        {
            resolved = folder + path.substr(slash);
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

bool AddressOf(const std::string& path, sockaddr_un& address)
{
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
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
    const std::string folder = PrivateFolder();
    if (folder.empty())
    {
        fprintf(stderr, "duomark: no private folder for the lock, so a second start is not stopped\n");
        return;
    }
    const std::string name = NameFor(CanonicalPath(std::string(configPath.fn_str())));
    lockPath = folder + "/" + name + ".lock";
    socketPath = folder + "/" + name + ".socket";
    int error = 0;
    // A holder removes its lock file as it ends; a lock won on a file that is no longer at the
    // lock's place (removed or replaced meanwhile) is not the lock, and is tried again.
    for (int attempt = 0; attempt < 10 && outcome != Outcome::First; ++attempt)
    {
        lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd < 0 || flock(lockFd, LOCK_EX | LOCK_NB) != 0)
        {
            error = errno;
            break;
        }
        struct stat held;
        struct stat there;
        if (fstat(lockFd, &held) == 0 && stat(lockPath.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
            held.st_ino == there.st_ino)
            outcome = Outcome::First;
        else
        {
            error = EAGAIN;
            close(lockFd);
            lockFd = -1;
        }
    }
    if (outcome == Outcome::First)
    {
        Listen();
        return;
    }
    if (lockFd >= 0)
        close(lockFd);
    lockFd = -1;
    if (error == EWOULDBLOCK)
        Ask();
    else
        fprintf(stderr, "duomark: cannot lock %s (%s), so a second start is not stopped\n", lockPath.c_str(),
                strerror(error));
}

dmSingleInstance::~dmSingleInstance()
{
    if (source)
        g_source_remove(source);
    if (listenFd >= 0)
    {
        close(listenFd);
        // Still under the lock, so the socket is ours to remove.
        unlink(socketPath.c_str());
    }
    if (lockFd >= 0)
    {
        // Removed while held, so that a start that opened it meanwhile sees it gone (above).
        unlink(lockPath.c_str());
        close(lockFd);
    }
}

void dmSingleInstance::Listen()
{
    sockaddr_un address;
    if (!AddressOf(socketPath, address))
        return;
    // Whatever is at the socket's place was left by a holder that is gone: the lock is ours.
    unlink(socketPath.c_str());
    listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd < 0)
        return;
    if (bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listenFd, 8) != 0)
    {
        close(listenFd);
        listenFd = -1;
        return;
    }
    source = g_unix_fd_add(listenFd, G_IO_IN, OnConnection, this);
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

void dmSingleInstance::Ask()
{
    outcome = Outcome::Unreachable;
    sockaddr_un address;
    if (!AddressOf(socketPath, address))
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience;
    int fd = -1;
    // The holder takes its lock just before it listens; it may be between the two.
    while (fd < 0 && Clock::now() < deadline)
    {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        close(fd);
        fd = -1;
        if (error != ENOENT && error != ECONNREFUSED && error != EINTR)
            return;
        usleep(50 * 1000);
    }
    if (fd < 0)
        return;
    std::string got;
    while (got.size() < sizeof answer - 1)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{fd, POLLIN, 0};
        const int n = left > 0 ? poll(&ready, 1, static_cast<int>(left)) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        char buffer[sizeof answer];
        const ssize_t read = recv(fd, buffer, sizeof buffer, 0);
        if (read <= 0)
            break;
        got.append(buffer, static_cast<size_t>(read));
    }
    close(fd);
    if (got == answer)
        outcome = Outcome::Raised;
}

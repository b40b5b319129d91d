// A disk that hangs, for the program under test (LD_PRELOAD): while the file that
// DUOMARK_HANG_WHILE names exists, every fsync waits, as a sync on a dead network file system or a
// failing drive does; once it is gone, the sync goes through. The program's own code is not
// touched.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd)
{
    using Sync = int (*)(int);
    static const Sync next = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    if (const char* flag = std::getenv("DUOMARK_HANG_WHILE"))
    {
        const timespec pause{0, 20 * 1000 * 1000};
        while (access(flag, F_OK) == 0)
            nanosleep(&pause, nullptr);
    }
    return next(fd);
}

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/durablefile.h"

namespace fs = std::filesystem;

namespace
{
const std::string oldBytes = "duomark-game-log 1\nstart 2026-12-14T12:00:00+0000\n";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Everything under a folder, each entry as what it holds: a file's bytes, "<folder>", "-> where"
// for a link, "<fifo>".
using Tree = std::map<std::string, std::string>;

Tree Snapshot(const fs::path& root)
{
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        const std::string name = entry.path().lexically_relative(root).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status))
            tree[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (fs::is_directory(status))
            tree[name] = "<folder>";
        else if (fs::is_fifo(status))
            tree[name] = "<fifo>";
        else
            tree[name] = ReadFile(entry.path());
    }
    return tree;
}

// A place for one row: root/files/target is the file the row's operation works on, with
// root/elsewhere beside the folder for what links point to. Rows that need a file system of their
// own mount a small tmpfs on root/files, which takes root.
class Place
{
public:
    Place()
    {
        std::string pattern = (fs::temp_directory_path() / "duomark-durable-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root / "files";
        target = folder / "target";
        fs::create_directories(folder);
        fs::create_directories(root / "elsewhere");
    }
    ~Place()
    {
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    // False when this process may not mount (not root).
    bool MountSmallFileSystem()
    {
        mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
        return mounted;
    }

    void Write(const fs::path& path, const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

    fs::path root;
    fs::path folder;
    fs::path target;
    bool mounted = false;
};

// Writes to the file until the file system has no room left, to the last byte it takes.
void Fill(const fs::path& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string chunk(4096, 'x');
    for (size_t size = chunk.size(); size > 0;)
    {
        if (write(fd, chunk.data(), size) < 0)
        {
            ASSERT_EQ(errno, ENOSPC);
            size /= 2;
        }
    }
    close(fd);
}

enum class Operation
{
    Replace,
    Append,
    Read,
};

const char* OutcomeName(dmDurableFile::ReadResult::Outcome outcome)
{
    switch (outcome)
    {
    case dmDurableFile::ReadResult::Read:
        return "read";
    case dmDurableFile::ReadResult::Missing:
        return "missing";
    case dmDurableFile::ReadResult::Unreadable:
        return "unreadable";
    case dmDurableFile::ReadResult::TooLarge:
        return "too large";
    }
    return "";
}

// Faults of a real file system. Each row makes one in a place that holds a file already, runs
// one operation on it, and says what the caller is told: the reason a replacement or an append
// gives, or what a read found. Whatever the fault, nothing stored is lost: every file, folder and
// link is as it was, and nothing is left beside them; only a replacement that succeeds changes
// its target, and only that.
TEST(DurableFile, AFaultLosesNothingAndSaysWhy)
{
    constexpr size_t readBound = 64;
    // More than one page, which a full small file system takes in part.
    std::string appended;
    while (appended.size() < 3 * 4096)
        appended += "move white 1 3000 57000 60000 1 2026-12-14T12:00:03+0000\n";
    const bool root = geteuid() == 0;

    struct Fault
    {
        const char* what;
        Operation operation;
        // Makes the fault; false when this machine cannot (the row is skipped).
        std::function<bool(Place&)> make;
        std::string told; // a replacement's or an append's reason, or what a read found
    };
    const auto oldFile = [](Place& p) {
        p.Write(p.target, oldBytes);
        return true;
    };
    const auto unwritableFolder = [&](Place& p) {
        // Root may write anywhere; a read-only file system stops it instead.
        if (root)
            return false;
        oldFile(p);
        fs::permissions(p.target, fs::perms::owner_read);
        fs::permissions(p.folder, fs::perms::owner_read | fs::perms::owner_exec);
        return true;
    };
    const auto readOnlyFileSystem = [&](Place& p) {
        return p.MountSmallFileSystem() && oldFile(p) &&
               mount(nullptr, p.folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    };
    const auto fullFileSystem = [&](Place& p) {
        if (!p.MountSmallFileSystem())
            return false;
        oldFile(p);
        Fill(p.folder / "filler");
        return true;
    };
    const auto folderAtTarget = [](Place& p) {
        fs::create_directory(p.target);
        p.Write(p.target / "inside", oldBytes);
        return true;
    };
    const auto linkAtTarget = [](Place& p) {
        p.Write(p.root / "elsewhere" / "file", oldBytes);
        fs::create_symlink("../elsewhere/file", p.target);
        return true;
    };
    const auto linkAsFolder = [](Place& p) {
        p.Write(p.root / "elsewhere" / "target", oldBytes);
        fs::remove(p.folder);
        fs::create_directory_symlink("elsewhere", p.folder);
        return true;
    };
    const auto fifoAtTarget = [](Place& p) { return mkfifo(p.target.c_str(), 0600) == 0; };
    const auto overTheBound = [&](Place& p) {
        p.Write(p.target, std::string(readBound + 1, 'x'));
        return true;
    };
    const auto missingFolder = [](Place& p) {
        fs::remove_all(p.folder);
        return true;
    };
    const Fault faults[] = {
        {"a folder that cannot be written", Operation::Replace, unwritableFolder, "Permission denied"},
        {"a folder that cannot be written", Operation::Append, unwritableFolder, "Permission denied"},
        {"a read-only file system", Operation::Replace, readOnlyFileSystem, "Read-only file system"},
        {"a read-only file system", Operation::Append, readOnlyFileSystem, "Read-only file system"},
        {"a full file system", Operation::Replace, fullFileSystem, "No space left on device"},
        {"a full file system, whose part of the lines is cut back off", Operation::Append, fullFileSystem,
         "No space left on device"},
        {"a folder at the target", Operation::Replace, folderAtTarget, "Is a directory"},
        {"a folder at the target", Operation::Append, folderAtTarget, "Is a directory"},
        {"a folder at the target", Operation::Read, folderAtTarget, "unreadable"},
        {"a FIFO at the target", Operation::Append, fifoAtTarget, dmDurableFile::notRegularFile},
        {"a FIFO at the target", Operation::Read, fifoAtTarget, "unreadable"},
        {"a link at the target, which an append refuses", Operation::Append, linkAtTarget,
         "Too many levels of symbolic links"},
        {"a link at the target, which a read refuses", Operation::Read, linkAtTarget, "unreadable"},
        {"a link at the target, which a replacement replaces", Operation::Replace, linkAtTarget, ""},
        {"a link as the folder, which an append refuses", Operation::Append, linkAsFolder, "Not a directory"},
        {"a file beyond the read's bound", Operation::Read, overTheBound, "too large"},
        {"a missing folder", Operation::Replace, missingFolder, "No such file or directory"},
        {"a missing folder", Operation::Append, missingFolder, "No such file or directory"},
        {"a missing folder", Operation::Read, missingFolder, "missing"},
    };
    for (const Fault& f : faults)
    {
        SCOPED_TRACE(f.what);
        Place place;
        if (!f.make(place))
        {
            // A mount takes root, and root is let write into any folder.
            std::printf("skipped here (%s): %s\n", root ? "as root" : "not root", f.what);
            continue;
        }
        const Tree before = Snapshot(place.root);
        std::string told;
        switch (f.operation)
        {
        case Operation::Replace:
            told = dmDurableFile::Replace(place.target.string(), appended);
            break;
        case Operation::Append:
            told = dmDurableFile::Append(place.folder.string(), "target", appended, 0600, true).failure;
            break;
        case Operation::Read:
        {
            const dmDurableFile::ReadResult read =
                dmDurableFile::Read(place.target.string(), readBound, dmDurableFile::Links::Refuse);
            told = OutcomeName(read.outcome);
            if (read.outcome == dmDurableFile::ReadResult::TooLarge)
            {
                EXPECT_EQ(read.bytes, std::string(readBound, 'x')) << "what is within the bound is read";
            }
            break;
        }
        }
        EXPECT_EQ(told, f.told);
        Tree expected = before;
        if (told.empty())
            expected["files/target"] = appended;
        EXPECT_EQ(Snapshot(place.root), expected);
    }
}
} // namespace

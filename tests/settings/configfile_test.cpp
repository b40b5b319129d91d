/*
 * Runs real saves on a configuration file in a fresh folder and compares what is on disk
 * afterwards: bytes, permissions, links, stray entries and messages on stderr. The usual path is
 * WriteFile, then Open, which loads the file, then a Write in memory and a Flush, a
 * FlushInBackground or the destructor's save through Close. The file has to be in its starting
 * state before Open. Where messages are checked, stderr stays captured until after Close, since
 * the destructor can report too.
 */
#include <cstdlib>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include "configfixture.h"
#include "filesizelimit.h"
#include "heldwrites.h"

namespace
{
using ConfigFile = ConfigTest;

// The last line is no entry, so it shows whether a save keeps text it has no reason to touch. The
// tests write durations other than 4000, which tells an old file from a saved one.
const std::string oldContents = "[UserGong]\nDuration=4000\n# kept as the user left it\n";

TEST_F(ConfigFile, ASaveReplacesTheFileAndLeavesNothingBehind)
{
    // Covers both ways to save, an explicit Flush and the destructor, and lists the folder after
    // each so that a leftover working file would show.
    WriteFile(oldContents);
    // Narrower than the usual umask gives a new file, so a replacement that did not take over the
    // old file's permissions would fail the comparison below.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    dmConfigFile* config = Open();
    config->Write("/UserGong/Duration", 5000L);
    EXPECT_TRUE(config->Flush());
    EXPECT_EQ(ReadFile(), "[UserGong]\nDuration=5000\n# kept as the user left it\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"duomark.cfg"});
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // What is still unsaved at the end is written by the destructor, the same way.
    config->Write("/UserGong/Duration", 6000L);
    Close();
    EXPECT_EQ(ReadFile(), "[UserGong]\nDuration=6000\n# kept as the user left it\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"duomark.cfg"});
}

// A save in the background returns while the disk hangs; of the texts handed over meanwhile only
// the newest is written, and closing the file waits for its last write.
TEST_F(ConfigFile, ASaveInTheBackgroundWaitsForNoDiskAndClosingWaitsForIt)
{
    WriteFile(oldContents);
    dmConfigFile* config = Open();
    {
        // The inner block ends the hold while the configuration still exists, so the save of 8000
        // further down runs without it.
        HeldWrites held(*config);
        config->Write("/UserGong/Duration", 5000L);
        EXPECT_TRUE(config->FlushInBackground());
        // Without this wait 6000 or 7000 could replace 5000 before its write began, and the count
        // of two below would not be certain.
        held.WaitUntilHeld();
        EXPECT_EQ(ReadFile(), oldContents);
        // Both are handed over while 5000 is held: 6000 waits, then 7000 takes its place. The
        // writes begun are those of 5000 and 7000.
        for (const long duration : {6000L, 7000L})
        {
            config->Write("/UserGong/Duration", duration);
            EXPECT_TRUE(config->FlushInBackground());
        }
        // Has to come before WaitForWrites, which would otherwise wait for a write that cannot
        // finish.
        held.Release();
        EXPECT_TRUE(config->WaitForWrites());
        EXPECT_EQ(held.Begun(), 2) << "6000 was replaced by 7000 before its write began";
        EXPECT_EQ(ReadFile(), "[UserGong]\nDuration=7000\n# kept as the user left it\n");
    }
    config->Write("/UserGong/Duration", 8000L);
    EXPECT_TRUE(config->FlushInBackground());
    // Nothing waits between the background save and this call, so 8000 is sure to be in the file
    // only if closing waits for the writer.
    Close();
    EXPECT_EQ(ReadFile(), "[UserGong]\nDuration=8000\n# kept as the user left it\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"duomark.cfg"});
}

// The end of the program waits for a disk that hangs only until a deadline; the file is then
// still the old one, whole, and the object can be let go without waiting for its writer.
TEST_F(ConfigFile, AWaitWithADeadlineGivesUpOnAHangingWrite)
{
    WriteFile(oldContents);
    dmConfigFile* config = Open();
    HeldWrites held(*config);
    config->Write("/UserGong/Duration", 5000L);
    EXPECT_TRUE(config->FlushInBackground());
    held.WaitUntilHeld();
    // This deadline is meant to pass, so it is short; the 20 seconds below are only a ceiling for
    // a write that is free to finish.
    EXPECT_FALSE(config->WaitForWritesUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
    EXPECT_EQ(ReadFile(), oldContents);
    EXPECT_FALSE(held.Stuck());
    held.Release();
    EXPECT_TRUE(config->WaitForWritesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    EXPECT_EQ(ReadFile(), "[UserGong]\nDuration=5000\n# kept as the user left it\n");
}

// No file is written first, so the save has no permissions to take over. With umask 027 a file
// asked for as 0666 becomes 0640: the owner reads and writes, the group reads.
TEST_F(ConfigFile, AFirstFileGetsThePermissionsTheUmaskGives)
{
    const mode_t previous = umask(027);
    Open()->Write("/UserGong/Duration", 5000L);
    Close();
    // The umask belongs to the whole process and is put back for later tests, but only after
    // Close, because the destructor's save is what creates the file.
    umask(previous);
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all,
              perms::owner_read | perms::owner_write | perms::group_read);
}

// A configuration kept elsewhere behind a link is written where the link points, the link stays,
// and a link that points nowhere is kept too: its file is made if its folder is there.
TEST_F(ConfigFile, ALinkIsKeptAndItsFileWritten)
{
    struct Link
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name in the folder, what it names
        const char* written;                                    // the file a save writes, or null
        const char* reason;                                     // why a save fails, or null
    };
    const Link cases[] = {
        {"to a file", {{"duomark.cfg", "dotfiles/duomark"}}, "dotfiles/duomark", nullptr},
        {"to no file yet", {{"duomark.cfg", "dotfiles/new"}}, "dotfiles/new", nullptr},
        {"by an absolute name to no file yet", {{"duomark.cfg", "@/dotfiles/new"}}, "dotfiles/new", nullptr},
        {"to a link to no file yet", {{"duomark.cfg", "second"}, {"second", "dotfiles/new"}}, "dotfiles/new", nullptr},
        {"into a folder that is not there", {{"duomark.cfg", "nowhere/new"}}, nullptr, "No such file or directory"},
        {"in a loop", {{"duomark.cfg", "second"}, {"second", "duomark.cfg"}}, nullptr,
         "could not be read, and it is left as it is"},
    };
    for (const Link& c : cases)
    {
        // The rows share one folder, so each starts from an empty one. dotfiles/duomark is made in
        // every row, to show that it stays untouched when the link leads elsewhere.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "dotfiles");
        std::ofstream(folder / "dotfiles" / "duomark") << oldContents;
        for (const auto& [name, target] : c.links)
        {
            // "@" stands for the test's folder, whose name is known only at run time.
            // "@/dotfiles/new" loses two characters and is joined as "dotfiles/new"; with the
            // slash kept, the join would discard the folder.
            const std::filesystem::path named =
                target.front() == '@' ? folder / target.substr(2) : std::filesystem::path(target);
            std::filesystem::create_symlink(named, folder / name);
        }
        // Reads the link's own text without following it, which also works for a loop or a link to
        // nothing.
        const auto before = std::filesystem::read_symlink(file);

        dmConfigFile* config = Open();
        config->Write("/UserGong/Duration", 5000L);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(config->Flush(), c.written != nullptr) << c.what;
        Close();
        const std::string messages = ::testing::internal::GetCapturedStderr();

        // Looks at the link itself, so a save that renamed its new file over the link would fail
        // here.
        EXPECT_TRUE(std::filesystem::is_symlink(file)) << c.what;
        EXPECT_EQ(std::filesystem::read_symlink(file), before) << c.what;
        if (c.written)
        {
            EXPECT_EQ(messages, "") << c.what;
            std::ifstream in(folder / c.written);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("Duration=5000"), std::string::npos) << c.what << ": " << text;
        }
        else
        {
            EXPECT_NE(messages.find(c.reason), std::string::npos) << c.what << ": " << messages;
            // A failed save must not create the missing folder to make room for its file.
            EXPECT_FALSE(std::filesystem::exists(folder / "nowhere")) << c.what;
        }
        std::ifstream kept(folder / "dotfiles" / "duomark");
        const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        // A null pointer must not reach the std::string constructor, so it becomes "". Only the
        // row that saves into dotfiles/duomark may change that file.
        if (std::string(c.written ? c.written : "") != "dotfiles/duomark")
        {
            EXPECT_EQ(text, oldContents) << c.what;
        }
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "dotfiles"))
            entries.push_back(entry.path().filename().string());
        EXPECT_LE(entries.size(), 2u) << c.what << ": nothing left behind";
    }
}

// A file larger than the bound would be read cut short and then written back without the rest, so
// it is not read at all: it is left as it is and the built-in settings are played.
TEST_F(ConfigFile, AFileOverTheBoundIsNeitherReadNorReplaced)
{
    const std::string head = "[UserGong]\nDuration=4000\n#";
    // The bound itself is still accepted; one byte more is refused.
    for (const size_t size : {dmConfigFile::maxFileSize, dmConfigFile::maxFileSize + 1})
    {
        const bool over = size > dmConfigFile::maxFileSize;
        // The head ends in "#", so the filler is one long comment line. The head has 26
        // characters, and size - 27 fillers plus the newline give exactly size.
        const std::string contents = head + std::string(size - head.size() - 1, 'x') + "\n";
        ASSERT_EQ(contents.size(), size);
        WriteFile(contents);
        dmConfigFile* config = Open();
        // The default of 0 comes back when the entry was not read.
        EXPECT_EQ(config->ReadLong("/UserGong/Duration", 0), over ? 0 : 4000) << size;
        // 5000 has as many digits as 4000, so the file at the bound does not grow past it.
        config->Write("/UserGong/Duration", 5000L);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(config->Flush(), !over) << size;
        Close();
        const std::string messages = ::testing::internal::GetCapturedStderr();
        if (over)
        {
            EXPECT_EQ(ReadFile(), contents);
            EXPECT_NE(messages.find(file.string() + ": the file is larger than 64 KiB, and it is left as it is"),
                      std::string::npos)
                << messages;
        }
        else
        {
            EXPECT_NE(ReadFile().find("Duration=5000"), std::string::npos);
        }
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"duomark.cfg"}) << size;
    }
}

// Every row makes two attempts, the Flush and the destructor's, and expects the same single line
// from both.
TEST_F(ConfigFile, AFailedSaveLeavesTheOldFileAndSaysWhyOnce)
{
    struct Failure
    {
        const char* what;
        std::function<void()> prepare;
        // The returned object keeps the fault in force while it lives; null means that prepare has
        // already made a lasting one.
        std::function<std::unique_ptr<FileSizeLimit>()> during;
        std::string reason;
    };
    const Failure failures[] = {
        {"disk full", [] {}, [] { return std::make_unique<FileSizeLimit>(1024); }, "File too large"},
        {"a folder where the file belongs",
         [this] {
             // Runs after Open, so the configuration was loaded from a regular file and meets the
             // folder only when it saves.
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
             std::ofstream(file / "inside") << "untouched";
         },
         [] { return nullptr; }, "Is a directory"},
        {"the folder is gone", [this] { std::filesystem::remove_all(folder); }, [] { return nullptr; },
         "No such file or directory"},
    };
    for (const Failure& f : failures)
    {
        // The row before may have removed the folder; where it still exists this does nothing.
        std::filesystem::create_directories(folder);
        WriteFile(oldContents);
        dmConfigFile* config = Open();
        config->Write("/UserGong/Duration", 5000L);
        // Makes the text longer than the 1024 bytes the first row allows; the old contents with a
        // new duration would fit.
        config->Write("/TimerState/CurrentSetting", wxString(std::string(2000, 'x')));
        f.prepare();
        ::testing::internal::CaptureStderr();
        {
            // Lives until after Close, so both attempts meet the limit, and is gone before the
            // checks below.
            const std::unique_ptr<FileSizeLimit> limit = f.during();
            EXPECT_FALSE(config->Flush()) << f.what;
            // The destructor tries once more; nothing of the toolkit's own saving may run after it.
            Close();
        }
        const std::string messages = ::testing::internal::GetCapturedStderr();
        const std::string expected = "duomark: could not save the settings in " + file.string() + ": ";
        ASSERT_EQ(messages.find(expected), 0u) << f.what << ": " << messages;
        const std::string first = messages.substr(0, messages.find('\n') + 1);
        EXPECT_NE(first.find(f.reason), std::string::npos) << f.what << ": " << first;
        // The first line, newline included, repeated once must be the whole output, which rules
        // out any third message.
        EXPECT_EQ(messages, first + first) << f.what << ": one line for the save and one for the destructor";

        if (std::filesystem::is_directory(file))
        {
            std::ifstream inside(file / "inside");
            std::string text;
            std::getline(inside, text);
            EXPECT_EQ(text, "untouched") << f.what;
            // Two removals are the folder and "inside", so the save put nothing in there. It also
            // frees the name for the next row's file.
            EXPECT_EQ(std::filesystem::remove_all(file), 2u) << f.what;
        }
        else if (std::filesystem::exists(folder))
        {
            EXPECT_EQ(ReadFile(), oldContents) << f.what;
        }
        // Listing a folder that is gone would throw, so the last row skips this.
        if (std::filesystem::exists(folder))
        {
            for (const std::string& name : FolderEntries())
                EXPECT_EQ(name, "duomark.cfg") << f.what;
        }
    }
}

TEST_F(ConfigFile, TheDefaultFileIsDotDuomarkInTheHomeFolder)
{
    // Set before the object is built without a path, since its default file is expected under this
    // folder.
    setenv("HOME", folder.c_str(), 1);
    {
        dmConfigFile config;
        EXPECT_EQ(config.GetFilePath(), wxString((folder / ".duomark").string()));
        config.Write("/UserGong/Duration", 1L);
    }
    // There was no Flush, so the file exists only because the destructor at the end of the block
    // saved the entry.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / ".duomark"));
}
} // namespace

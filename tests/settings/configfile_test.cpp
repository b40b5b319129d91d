#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

#include "configfixture.h"

namespace
{
using ConfigFile = ConfigTest;

const std::string oldContents = "[UserGong]\nDuration=4000\n# kept as the user left it\n";

// Every write of this process past `bytes` fails, as on a full disk. (The captured stderr is a
// file too, so the limit leaves room for the messages.)
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(ConfigFile, ASaveReplacesTheFileAndLeavesNothingBehind)
{
    WriteFile(oldContents);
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

TEST_F(ConfigFile, ALinkedFileIsUpdatedWhereItLives)
{
    const std::filesystem::path real = folder / "dotfiles-duomark";
    {
        std::ofstream(real) << oldContents;
    }
    std::filesystem::create_symlink(real, file);
    Open()->Write("/UserGong/Duration", 5000L);
    Close();
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_NE(ReadFile().find("Duration=5000"), std::string::npos);
}

TEST_F(ConfigFile, AFailedSaveLeavesTheOldFileAndSaysWhyOnce)
{
    struct Failure
    {
        const char* what;
        std::function<void()> prepare;
        std::function<std::unique_ptr<FileSizeLimit>()> during;
        std::string reason;
    };
    const Failure failures[] = {
        {"disk full", [] {}, [] { return std::make_unique<FileSizeLimit>(1024); }, "File too large"},
        {"a folder where the file belongs",
         [this] {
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
        std::filesystem::create_directories(folder);
        WriteFile(oldContents);
        dmConfigFile* config = Open();
        config->Write("/UserGong/Duration", 5000L);
        config->Write("/TimerState/CurrentSetting", wxString(std::string(2000, 'x')));
        f.prepare();
        ::testing::internal::CaptureStderr();
        {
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
        EXPECT_EQ(messages, first + first) << f.what << ": one line for the save and one for the destructor";

        if (std::filesystem::is_directory(file))
        {
            std::ifstream inside(file / "inside");
            std::string text;
            std::getline(inside, text);
            EXPECT_EQ(text, "untouched") << f.what;
            EXPECT_EQ(std::filesystem::remove_all(file), 2u) << f.what;
        }
        else if (std::filesystem::exists(folder))
        {
            EXPECT_EQ(ReadFile(), oldContents) << f.what;
        }
        if (std::filesystem::exists(folder))
        {
            for (const std::string& name : FolderEntries())
                EXPECT_EQ(name, "duomark.cfg") << f.what;
        }
    }
}

TEST_F(ConfigFile, TheDefaultFileIsDotDuomarkInTheHomeFolder)
{
    setenv("HOME", folder.c_str(), 1);
    {
        dmConfigFile config;
        EXPECT_EQ(config.GetFilePath(), wxString((folder / ".duomark").string()));
        config.Write("/UserGong/Duration", 1L);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / ".duomark"));
}
} // namespace

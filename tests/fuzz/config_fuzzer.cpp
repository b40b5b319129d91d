// Arbitrary bytes as the configuration file: loading must always give settings that a game can
// start from, and saving them and loading them again must give the same settings back. The game
// loaded is then played for a few moves as the program plays it, and the game as play leaves it
// must be kept exactly too.
#include <wx/confbase.h>
#include <wx/init.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/game.h"
#include "engine/timesource.h"
#include "settings/configfile.h"
#include "settings/settingsstore.h"
#include "tests/settings/storecheck.h"

namespace
{
std::string configFolder;
std::string configPath;
std::unique_ptr<dmConfigFile> configFile; // the file last loaded

void Fail(const char* stage, const std::string& problem)
{
    fprintf(stderr, "%s: %s\n", stage, problem.c_str());
    abort();
}

dmSettings Load()
{
    configFile = std::make_unique<dmConfigFile>(wxString(configPath));
    return dmSettingsStore(*configFile).Load();
}

// Saves the settings, loads them again, and fails unless they came back as they were.
void ExpectKept(const char* stage, const dmSettings& settings)
{
    if (const std::string problem = StoreProblem(settings); !problem.empty())
        Fail(stage, problem);
    // On disk before it is read again (the program's saves are written in the background).
    if (!dmSettingsStore(*configFile).SaveAndWait(settings))
        Fail(stage, "the save failed");
    const dmSettings again = Load();
    if (const std::string problem = StoreProblem(again); !problem.empty())
        Fail(stage, "reloaded: " + problem);
    if (const std::string difference = StoreDifference(settings, again); !difference.empty())
        Fail(stage, "saved and reloaded: " + difference);
}

// Builds the game from the settings as the program does at its start and plays it: the side to
// move's key starts it (a game held at its flag is begun anew), then four moves whose lengths the
// input's last bytes choose. A fallen flag holds the clocks or resets the game, as the program does
// once the message is answered. Returns the settings with
// the game as it then stands.
dmSettings Played(const dmSettings& loaded, const uint8_t* data, size_t size)
{
    dmManualTimeSource clock;
    dmGame game(clock);
    game.Setup(loaded.presets.PeriodsOf(loaded.choice), loaded.game);
    if (game.IsRunning())
        Fail("played", "the game came back running");
    // Held at a flag: no key moves the clocks until a new game.
    if (game.IsFrozen())
    {
        if (game.PlayerKey(game.PositionToMove()).started || game.Run())
            Fail("played", "a key moved the clocks held at a flag");
        game.Reset();
    }
    if (!game.PlayerKey(game.PositionToMove()).started)
        Fail("played", "the side to move's key does not start the game");
    for (size_t i = 0; i < 4; ++i)
    {
        clock.Advance(i < size ? data[size - 1 - i] * 250LL : 1000);
        if (game.Tick())
        {
            // The clocks kept as the flag left them (and saved so), or the game reset.
            game.Freeze();
            if (!loaded.preferences.keepClocksAfterFlag)
                game.Reset();
            break;
        }
        const dmGame::KeyResult result = game.PlayerKey(game.PositionToMove());
        if (!result.moved)
            Fail("played", "the running side's key did not end its move");
        if (result.periodChanged && !game.IsRunning())
            Fail("played", "the next period does not start");
    }
    dmSettings played = loaded;
    played.game = game.Snapshot();
    return played;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!wxInitialize())
        abort();
    wxConfigBase::DontCreateOnDemand();
    // A memory-backed folder where there is one: every run writes and syncs the file.
    std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/duomark-fuzz-XXXXXX" : "/tmp/duomark-fuzz-XXXXXX";
    if (!mkdtemp(folder.data()))
        abort();
    setenv("HOME", folder.c_str(), 1);
    configFolder = folder;
    configPath = folder + "/duomark.cfg";
    // The fuzzer ends by exit() when its time is up; the scratch folder goes with it.
    atexit([] {
        configFile.reset();
        unlink(configPath.c_str());
        rmdir(configFolder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A larger file is not the program's: it is neither read nor replaced.
    if (size > dmConfigFile::maxFileSize)
        return 0;
    std::ofstream(configPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
    const dmSettings first = Load();
    ExpectKept("loaded", first);
    ExpectKept("played", Played(first, data, size));
    configFile.reset();
    return 0;
}

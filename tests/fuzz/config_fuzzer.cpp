// Arbitrary bytes as the configuration file: loading must always give settings that a game can
// start from, and saving them and loading them again must give the same settings back.
#include <wx/confbase.h>
#include <wx/init.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "settings/configfile.h"
#include "settings/settingsstore.h"
#include "tests/settings/storecheck.h"

namespace
{
std::string configPath;

void Fail(const char* stage, const std::string& problem)
{
    fprintf(stderr, "%s: %s\n", stage, problem.c_str());
    abort();
}

dmSettings Load()
{
    delete wxConfigBase::Set(new dmConfigFile(wxString(configPath)));
    return dmSettingsStore::Load();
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
    configPath = folder + "/duomark.cfg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::ofstream(configPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
    const dmSettings first = Load();
    if (const std::string problem = StoreProblem(first); !problem.empty())
        Fail("loaded", problem);

    dmSettingsStore::Save(first);
    const dmSettings again = Load();
    if (const std::string problem = StoreProblem(again); !problem.empty())
        Fail("reloaded", problem);
    if (const std::string difference = StoreDifference(first, again); !difference.empty())
        Fail("saved and reloaded", difference);
    delete wxConfigBase::Set(nullptr);
    return 0;
}

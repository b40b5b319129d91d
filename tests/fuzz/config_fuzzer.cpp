// Arbitrary bytes as the configuration file: loading must always give a store that a game can
// start from, and saving that store and loading it again must give the same store back.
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

void Load(dmSettingsStore& store)
{
    delete wxConfigBase::Set(new dmConfigFile(wxString(configPath)));
    store.LoadAll();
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
    dmSettingsStore first;
    Load(first);
    if (const std::string problem = StoreProblem(first); !problem.empty())
        Fail("loaded", problem);

    first.SaveAll();
    dmSettingsStore again;
    Load(again);
    if (const std::string problem = StoreProblem(again); !problem.empty())
        Fail("reloaded", problem);
    // A single preset whose type was edited is saved under the name of that type, so it comes
    // back as a different preset; everything else must come back as it was.
    const bool namedByOwnType = first.settingType == 0 || first.current == first.UserPresetOfType(first.current->controlType);
    if (const std::string difference = StoreDifference(first, again, namedByOwnType); !difference.empty())
        Fail("saved and reloaded", difference);
    delete wxConfigBase::Set(nullptr);
    return 0;
}

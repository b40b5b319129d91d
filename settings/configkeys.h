#pragma once

#include <wx/confbase.h>
#include <wx/string.h>

// The configuration file's keys as the program reads and writes them, for the settings' groups and
// for the main window's: numbers that must be whole to count, and paths put back after.
namespace dmConfigKeys
{
// Puts the configuration's current path back however the caller left it.
class PathKeeper
{
public:
    explicit PathKeeper(wxConfigBase* config) : config(config), saved(config->GetPath()) {}
    ~PathKeeper() { config->SetPath(saved); }
    PathKeeper(const PathKeeper&) = delete;
    PathKeeper& operator=(const PathKeeper&) = delete;

private:
    wxConfigBase* config;
    wxString saved;
};

// The key's number in the current group, or the fallback when it is missing. A value counts as a
// number only when all of it is one: "12abc" or "0x10" take the fallback instead of a guess.
// Numbers beyond the 32-bit range are clamped to it.
int ReadInt(wxConfigBase* config, const char* key, int fallback);

void WriteInt(wxConfigBase* config, const char* key, int value);
} // namespace dmConfigKeys

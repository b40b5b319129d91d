#pragma once

#include <gtest/gtest.h>
#include <wx/confbase.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "settings/configfile.h"
#include "settings/settingsstore.h"

// A configuration file's entries, group by group: "[group]" lines open a group, "key=value" lines
// are its entries; the entries before the first group belong to "".
using ConfigEntries = std::map<std::string, std::map<std::string, std::string>>;

inline ConfigEntries ParseEntries(const std::string& text)
{
    ConfigEntries entries;
    std::string group;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            group = line.substr(1, line.size() - 2);
        else if (const size_t equals = line.find('='); equals != std::string::npos)
            entries[group][line.substr(0, equals)] = line.substr(equals + 1);
    }
    return entries;
}

// Each test gets its own folder and configuration file, installed as the application's
// configuration object the way the program installs its own.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "duomark-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "duomark.cfg";
    }

    void TearDown() override
    {
        Close();
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    dmConfigFile* Open()
    {
        auto* config = new dmConfigFile(wxString(file.string()));
        delete wxConfigBase::Set(config);
        return config;
    }

    // Deleting the configuration writes whatever is left unsaved, as at the program's exit.
    void Close() { delete wxConfigBase::Set(nullptr); }

    // The settings in the file opened last.
    static dmSettingsStore Store() { return dmSettingsStore(*dmConfigFile::Installed()); }

    void WriteFile(const std::string& bytes) const
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::string ReadFile() const
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

#pragma once

#include <wx/fileconf.h>

// The program's configuration file, in the toolkit's format and default place (~/.duomark),
// written so that it can never be lost: a temporary file in the same folder, synced, then renamed
// over the old one. A write that fails leaves the old file as it was and says so on stderr.
class dmConfigFile : public wxFileConfig
{
public:
    dmConfigFile();                            // the default file of the program "duomark"
    explicit dmConfigFile(const wxString& path);
    ~dmConfigFile() override;

    bool Flush(bool currentOnly = false) override;
    const wxString& GetFilePath() const { return path; }

private:
    wxString path;
};

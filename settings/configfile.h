#pragma once

#include <string>

#include <wx/fileconf.h>

// The program's configuration file, in the toolkit's format and default place (~/.duomark),
// written so that it can never be lost: a temporary file in the same folder, synced, then renamed
// over the old one; behind a symbolic link, over the file the link names, and the link stays. A
// write that fails leaves the old file as it was and says so on stderr.
// The file is read only up to a bound on its size and with its toolkit warnings silenced: it is
// hand-editable, and whatever it holds must load quietly into something the store can check. A file
// that cannot be read whole (too large, not a regular file, unreadable) is never replaced.
class dmConfigFile : public wxFileConfig
{
public:
    dmConfigFile();                            // the default file of the program "duomark"
    explicit dmConfigFile(const wxString& path);
    ~dmConfigFile() override;

    bool Flush(bool currentOnly = false) override;
    const wxString& GetFilePath() const { return path; }

    // The largest file that is read. A longer one is not the program's: it is neither read nor
    // replaced, and the built-in settings are played.
    static constexpr size_t maxFileSize = 64 * 1024;

protected:
    // The toolkit warns about some entries of a damaged file when they are written (a key
    // marked immutable with "!"); the program keeps such warnings to itself.
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;

private:
    struct Contents;
    dmConfigFile(const wxString& path, Contents&& contents);

    wxString path;
    std::string onDisk;    // the bytes the file holds as far as we know; saves of the same are skipped
    std::string refusal;   // why an existing file that was not read is never replaced; empty if it was
};

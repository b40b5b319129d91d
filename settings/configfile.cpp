#include "settings/configfile.h"

#include "settings/durablefile.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct FileBytes
{
    std::string bytes;
    // Why an existing file is left as it is, or null when it was read (or there is none).
    const char* refusal = nullptr;
};

// Marked for translation here, translated where they are shown (GetProblem).
const char* const unreadableFile = wxTRANSLATE("a file is there that could not be read, and it is left as it is");
const char* const oversizedFile = wxTRANSLATE("the file is larger than 64 KiB, and it is left as it is");

// Reads the file whole, up to `limit` bytes; a longer one is not read at all, since whatever a cut
// version lost would be lost for good at the next save.
FileBytes ReadBounded(const wxString& path, size_t limit)
{
    dmDurableFile::ReadResult read = dmDurableFile::Read(std::string(path.fn_str()), limit, dmDurableFile::Links::Follow);
    FileBytes result;
    switch (read.outcome)
    {
    case dmDurableFile::ReadResult::Read:
        result.bytes = std::move(read.bytes);
        break;
    case dmDurableFile::ReadResult::Missing:
        break;
    case dmDurableFile::ReadResult::Unreadable:
        result.refusal = unreadableFile;
        break;
    case dmDurableFile::ReadResult::TooLarge:
        result.refusal = oversizedFile;
        break;
    }
    return result;
}

// The text handed to the toolkit's parser: decoded as the toolkit decodes a configuration file
// (a byte order mark if there is one, else UTF-8, else Latin-1), then passed on as UTF-8. The
// parser stops at a NUL character, so NULs become replacement characters rather than hide the
// rest of the file; text that cannot be decoded at all reads as an empty file.
wxCharBuffer ParserText(const std::string& bytes)
{
    if (bytes.empty())
        return wxCharBuffer("");
    wxString text(bytes.data(), wxConvAuto(), bytes.size());
    text.Replace(wxString(wxUniChar(0), 1), wxString(wxUniChar(0xFFFD), 1));
    wxCharBuffer utf8 = text.utf8_str();
    if (utf8.length() == 0)
        return wxCharBuffer("");
    return utf8;
}

// The file a save replaces. A configuration kept elsewhere behind a symbolic link (or a chain of
// them) is written where the last link points, whether that file exists yet or not, and the links
// stay. Returns 0 or the error that stops the resolution.
int ResolveTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        std::string named(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), named.data(), named.size());
        if (n < 0)
            return errno;
        if (static_cast<size_t>(n) >= named.size() || n == 0)
            return ENAMETOOLONG;
        named.resize(static_cast<size_t>(n));
        // A relative link is relative to the folder the link is in.
        if (named.front() != '/')
        {
            const std::string::size_type slash = target.rfind('/');
            if (slash != std::string::npos)
                named.insert(0, target, 0, slash + 1);
        }
        target = named;
    }
    return ELOOP;
}

// The toolkit's parser asserts on some malformed lines ("[]", "=5") and then carries on; in the
// program an assertion would stop the start-up with a dialog about a file the user merely edited.
class QuietAsserts
{
public:
    QuietAsserts() : previous(wxSetAssertHandler(nullptr)) {}
    ~QuietAsserts() { wxSetAssertHandler(previous); }
    QuietAsserts(const QuietAsserts&) = delete;
    QuietAsserts& operator=(const QuietAsserts&) = delete;

private:
    wxAssertHandler_t previous;
};

bool Report(const std::string& path, const std::string& reason)
{
    fprintf(stderr, "duomark: could not save the settings in %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

} // namespace

// Lives for the whole construction of the base class: it holds the text the parser reads and
// keeps the parser's complaints about a damaged file out of the log (the program shows no
// messages about what the file holds; the store falls back to defaults instead).
struct dmConfigFile::Contents
{
    explicit Contents(const wxString& path)
        : file(ReadBounded(path, maxFileSize)), text(ParserText(file.bytes)), stream(text.data(), text.length())
    {
    }

    wxLogNull quiet;
    QuietAsserts quietAsserts;
    FileBytes file;
    wxCharBuffer text;
    wxMemoryInputStream stream;
};

dmConfigFile::dmConfigFile() : dmConfigFile(DefaultPath())
{
}

wxString dmConfigFile::DefaultPath()
{
    return wxFileConfig::GetLocalFileName("duomark");
}

dmConfigFile* dmConfigFile::Installed()
{
    return dynamic_cast<dmConfigFile*>(wxConfigBase::Get(false));
}

dmConfigFile::dmConfigFile(const wxString& path_) : dmConfigFile(path_, Contents(path_))
{
}

// The base is built from a stream, not a file name, so it never writes a file of its own: every
// write, the one in the destructor included, goes through the writer below.
dmConfigFile::dmConfigFile(const wxString& path_, Contents&& contents)
    : wxFileConfig(contents.stream, wxConvUTF8), path(path_), target(path_.fn_str()), shownPath(path_.utf8_str()),
      refusal(contents.file.refusal ? contents.file.refusal : ""), handedOver(contents.file.bytes),
      onDisk(std::move(contents.file.bytes)),
      writer([this](const std::string& bytes) { return WriteOut(bytes); })
{
    // Values are data, never "$HOME"-style references to the environment.
    SetExpandEnvVars(false);
}

dmConfigFile::~dmConfigFile()
{
    Flush();
}

bool dmConfigFile::DoWriteString(const wxString& key, const wxString& value)
{
    wxLogNull quiet;
    QuietAsserts quietAsserts;
    return wxFileConfig::DoWriteString(key, value);
}

bool dmConfigFile::DoWriteLong(const wxString& key, long value)
{
    wxLogNull quiet;
    QuietAsserts quietAsserts;
    return wxFileConfig::DoWriteLong(key, value);
}

bool dmConfigFile::Flush(bool /*currentOnly*/)
{
    return FlushInBackground() && writer.Wait().empty();
}

bool dmConfigFile::FlushInBackground()
{
    wxMemoryOutputStream out;
    {
        wxLogNull quiet;
        QuietAsserts quietAsserts;
        if (!Save(out, wxConvUTF8))
            return Report(shownPath, "the settings could not be put into text");
    }
    std::string bytes(out.GetSize(), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    if (!refusal.empty())
        return bytes.empty() || Report(shownPath, refusal);
    // The same text as the last one handed over, which the disk did not refuse: nothing to write.
    if (bytes == handedOver && writer.LastFailure().empty())
        return true;
    handedOver.assign(bytes);
    writer.Submit(bytes);
    return true;
}

bool dmConfigFile::WaitForWrites()
{
    return writer.Wait().empty();
}

bool dmConfigFile::WaitForWritesUntil(std::chrono::steady_clock::time_point deadline)
{
    return writer.WaitUntil(deadline);
}

void dmConfigFile::AbandonInstalled()
{
    dmConfigFile* file = Installed();
    if (!file)
        return;
    // Its writer would tell a window that is gone, should the disk ever answer.
    file->SetProblemListener(nullptr);
    // The toolkit's own file would be made on the next Get, and written at the exit without a
    // sync (and in place of ours).
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase::Set(nullptr);
    // Kept where a leak checker sees it, by a list that is never destroyed either.
    static auto* const abandoned = new std::vector<dmConfigFile*>;
    abandoned->push_back(file);
}

// On the writer's thread.
std::string dmConfigFile::WriteOut(const std::string& bytes)
{
    if (bytes == onDisk)
        return {};
    // Behind a link, the file it names is replaced, and the link stays.
    std::string resolved;
    const int error = ResolveTarget(target, resolved);
    std::string failure = error != 0 ? dmDurableFile::ErrorText(error) : dmDurableFile::Replace(resolved, bytes);
    if (!failure.empty())
    {
        Report(shownPath, failure);
        return failure;
    }
    onDisk.assign(bytes);
    return {};
}

wxString dmConfigFile::GetProblem() const
{
    // The system's reasons come in the locale's language already.
    const wxString reason = refusal.empty() ? wxString(writer.LastFailure()) : wxGetTranslation(wxString(refusal));
    if (reason.empty())
        return {};
    // TRANSLATORS: a line in the main window and a message of the settings dialog: %1$s is why
    // (for example "Permission denied"), %2$s the configuration file.
    return wxString::Format(_("Not saved: %1$s (%2$s)"), reason, ShownPath(path));
}

std::string dmConfigFile::TargetOf(const std::string& path)
{
    std::string target;
    return ResolveTarget(path, target) == 0 ? target : std::string();
}

void dmConfigFile::RemoveLeftovers(const wxString& configPath)
{
    const std::string target = TargetOf(std::string(configPath.fn_str()));
    if (!target.empty())
        dmDurableFile::RemoveLeftovers(target);
}

wxString dmConfigFile::ShownPath(const wxString& path)
{
    const wxString home = wxGetHomeDir();
    wxString rest;
    if (home.length() > 1 && path.StartsWith(home + "/", &rest))
        return "~/" + rest;
    return path;
}

void dmConfigFile::SetProblemListener(std::function<void()> listener)
{
    writer.SetOnChange(std::move(listener));
}

void dmConfigFile::SetBeforeWrite(std::function<void()> hook)
{
    writer.SetBeforeWrite(std::move(hook));
}

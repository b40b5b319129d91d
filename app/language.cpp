#include "app/language.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#ifndef DUOMARK_LOCALEDIR
#error "DUOMARK_LOCALEDIR names the installed catalogs' folder; app/CMakeLists.txt defines it"
#endif

std::vector<wxString> dmCatalogFolders(const wxString& programPath)
{
    const wxString programFolder = wxFileName(programPath).GetPath();
    const auto beside = [&](const wxString& relative) {
        wxFileName folder = wxFileName::DirName(programFolder + wxFILE_SEP_PATH + relative);
        folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        return folder.GetPath();
    };
    return {beside(".." + wxString(wxFILE_SEP_PATH) + "locale"),
            beside(".." + wxString(wxFILE_SEP_PATH) + "share" + wxFILE_SEP_PATH + "locale"),
            wxString::FromUTF8(DUOMARK_LOCALEDIR)};
}

void dmUseSystemLanguage(const std::vector<wxString>& folders)
{
    wxUILocale::UseDefault();

    // The toolkit keeps the folders for as long as the program runs; each is added once.
    static std::vector<wxString> added;
    std::vector<wxString> searched = folders;
    for (const wxString& folder : dmCatalogFolders(wxStandardPaths::Get().GetExecutablePath()))
        searched.push_back(folder);
    for (const wxString& folder : searched)
        if (std::find(added.begin(), added.end(), folder) == added.end())
        {
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);
            added.push_back(folder);
        }

    // The language comes from the environment; with none of ours the texts stay as the sources
    // have them. English needs no catalog, and looking for one means listing every folder of
    // languages on the system, twice (some 30 ms of the start-up): English skips it.
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    const auto preferred = wxUILocale::GetPreferredUILanguages();
    if (!preferred.empty() && preferred[0].StartsWith("en"))
        return;
    translations->AddStdCatalog();
    translations->AddCatalog("duomark");
}

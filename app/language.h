#pragma once

#include <vector>

#include <wx/string.h>

// The program speaks the system's language (LC_ALL, LC_MESSAGES or LANG) when it has a catalog of
// it, and English otherwise. The catalog duomark.mo is looked for under these folders, each laid
// out as <folder>/<language>/LC_MESSAGES/duomark.mo, in this order: the folders given, the build
// tree's (<program folder>/../locale), an installed copy's (<program folder>/../share/locale),
// and the install prefix's share/locale. The toolkit's own catalog comes from where the system
// keeps it. When the first language the system asks for is English, no catalog is loaded.
//
// The C library's locale follows the system's too. Nothing of the configuration file depends on
// it: the file holds whole numbers, written as plain digits and read back digit by digit.
void dmUseSystemLanguage(const std::vector<wxString>& folders = {});

// The folders dmUseSystemLanguage searches after the ones it is given, for a program at the path.
std::vector<wxString> dmCatalogFolders(const wxString& programPath);

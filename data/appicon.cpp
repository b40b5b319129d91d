#include "data/appicon.h"

#include "data/duomark_icon.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

wxIconBundle dmAppIcons()
{
    // The toolkit registers no image decoder by itself, and the program may not have done so yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);

    // A size that fails to decode is left out; the toolkit's error box about it would only stand
    // in the players' way.
    wxLogNull quiet;
    wxIconBundle icons;
    for (const dmIconPng& png : dmIconPngs)
    {
        wxMemoryInputStream stream(png.data, png.length);
        const wxImage image(stream, wxBITMAP_TYPE_PNG);
        if (!image.IsOk())
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}

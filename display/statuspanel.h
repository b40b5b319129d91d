#pragma once

#include <wx/html/htmlwin.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "engine/mode.h"

class dmStatusPanel;

// The key legend, a small white-on-black HTML page.
class dmLegendWindow : public wxHtmlWindow
{
public:
    dmLegendWindow(dmStatusPanel* owner, const wxPoint& position, const wxSize& size);

    // The page it shows already is left as it is: the legend is set again at every full redraw
    // (each start, pause and reset of the game), and parsing and laying out an unchanged page
    // again is costly work that changes nothing. (The legend is only ever given whole pages;
    // AppendToPage would go unnoticed.)
    bool SetPage(const wxString& source) override;
    bool LoadPage(const wxString& location) override;
    // The room around the page, from the next SetPage on (which then lays the page out again).
    void SetMargin(int pixels);

private:
    wxString shownSource;
    bool showsSource = false; // the page shown is shownSource
};

// The row of the four status labels under the legend.
class dmStatusStrip : public wxPanel
{
public:
    dmStatusStrip(dmStatusPanel* owner, const wxPoint& position, const wxSize& size);
};

// The smallest size of the status line's labels (when they have to be made smaller to fit, it
// is their width that decides): the size of the desktop's own menus and labels, so that nothing on
// the clock's screen is harder to read than its menu bar.
constexpr int dmReadableStatusPoints = 10;

// The top band of the main window: the key legend and, under it, the labels that name the time
// control in force.
class dmStatusPanel : public wxPanel
{
public:
    explicit dmStatusPanel(wxWindow* mainWindow);

    // Takes the size the main window gives it: at the top, as wide as the window.
    void FitToWindow();
    void RefreshLegend();
    void ShowControlNumber(int n);
    void ShowControlType(dmMode mode);
    void ShowDuration(int ms);
    void ShowMoves(int n);
    // The mark of the broadcast's link, at the panel's top right corner, in the named colour; it
    // is made at the first call, so that a clock that does not broadcast shows the panel as ever.
    void ShowLink(const wxString& text, const char* colour);
    wxStaticText* GetLinkLabel() const { return linkLabel; }

    const wxString& GetLegendPage() const { return legendPage; }
    dmLegendWindow* GetLegendWindow() const { return legendWindow; }
    dmStatusStrip* GetStrip() const { return strip; }
    wxStaticText* GetControlLabel() const { return controlLabel; }
    wxStaticText* GetTypeLabel() const { return typeLabel; }
    wxStaticText* GetDurationLabel() const { return durationLabel; }
    wxStaticText* GetMovesLabel() const { return movesLabel; }

private:
    void BuildLegend();
    void PlaceLink();
    // Shows as many of the keys' hints as the legend holds without wrapping a line.
    void FitLegend();
    void BuildStrip();
    // Puts the text in the label, at a smaller size of the status font when it is too long.
    void SetText(wxStaticText* label, const wxString& text);

    wxString legendPage;
    dmLegendWindow* legendWindow = nullptr;
    dmStatusStrip* strip = nullptr;
    wxStaticText* controlLabel = nullptr;
    wxStaticText* typeLabel = nullptr;
    wxStaticText* durationLabel = nullptr;
    wxStaticText* movesLabel = nullptr;
    wxStaticText* linkLabel = nullptr;
    dmMode shownMode = dmMode::AddBefore; // the mode the type label names
};

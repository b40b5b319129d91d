#pragma once

#include <wx/frame.h>

class dmGameTimer;
class dmSettingsDialog;
class wxMenu;

enum
{
    ID_SETTINGS = 192,
    ID_PAUSE = 193,
};

// The main window: menus, keyboard commands, painting and saving on close.
class dmFrame : public wxFrame
{
public:
    dmFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size, long style);

    void SetSettingsMenu(wxMenu* menu) { settingsMenu = menu; }
    void TogglePause();
    void ResetPauseItem();
    void HelpClosed() { helpOpen = false; }
    // A request to end the program from outside (a signal): saves and closes as the close box
    // does, once no modal window of ours is in the way.
    void RequestClose();

    void OnExit(wxCommandEvent& event);
    void OnSettings(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    bool IsPaused() const { return paused; }
    bool IsHelpOpen() const { return helpOpen; }
    wxMenu* GetSettingsMenu() const { return settingsMenu; }

    dmGameTimer* controller = nullptr;
    // Built the first time the settings command runs.
    dmSettingsDialog* settingsDialog = nullptr;

private:
    void Settings();
    void UpdatePauseItemAfterKey();

    wxMenu* settingsMenu = nullptr;
    bool paused = false;
    bool helpOpen = false;

    wxDECLARE_EVENT_TABLE();
};

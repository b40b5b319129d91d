#pragma once

#include <functional>

#include <wx/frame.h>

#include "engine/side.h"

class dmGameTimer;
class dmSettingsDialog;
class wxDialog;
class wxMenu;

// The thresholds the Low-time Warning menu offers, in ms: Off, 5 s, 10 s, 30 s, 1 min.
inline constexpr int dmLowTimeChoices[] = {0, 5000, 10000, 30000, 60000};

enum
{
    ID_SETTINGS = 192,
    ID_PAUSE = 193,
    ID_SOUND = 194,
    ID_LOW_TIME_FIRST = 195, // the low-time warning's choices, in the order of dmLowTimeChoices
};

// The main window: menus, keyboard commands, painting, the time-expired message and saving on
// close.
class dmFrame : public wxFrame
{
public:
    dmFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size, long style);

    void SetSettingsMenu(wxMenu* menu) { settingsMenu = menu; }
    void TogglePause();
    void ResetPauseItem();
    // The sound on or off (the M key and the menu's check item), remembered.
    void ToggleSound();
    // The low-time warning's threshold in ms (0: off), remembered.
    void SetLowTimeWarning(int ms);
    void HelpClosed() { helpOpen = false; }
    // A request to end the program from outside (a signal): saves and closes as the close box
    // does, once no modal window of ours is in the way.
    void RequestClose();
    // Tells the players whose flag fell; returns when the message is dismissed.
    void AnnounceExpiry(dmSide side);
    // Ends the time-expired message as its OK button would, if it is open.
    void DismissMessage();

    void OnExit(wxCommandEvent& event);
    void OnSettings(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    // Every key pressed anywhere in the window comes here first, whichever child has the focus.
    void OnKeyDown(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    bool IsPaused() const { return paused; }
    bool IsHelpOpen() const { return helpOpen; }
    wxMenu* GetSettingsMenu() const { return settingsMenu; }

    dmGameTimer* controller = nullptr;
    // Built the first time the settings command runs.
    dmSettingsDialog* settingsDialog = nullptr;
    // When set, receives the time-expired text instead of the modal message box (tests).
    std::function<void(const wxString&)> messageSink;

private:
    void Settings();
    void UpdatePauseItemAfterKey();
    void ShowMessage(const wxString& text);

    wxMenu* settingsMenu = nullptr;
    wxDialog* message = nullptr; // the time-expired message while it is open
    bool paused = false;
    bool helpOpen = false;

    wxDECLARE_EVENT_TABLE();
};

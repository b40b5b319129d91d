#include "app/frame.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/app.h>
#include <wx/toplevel.h>

#include "app/gametimer.h"
#include "app/helpframe.h"
#include "app/settingsdialog.h"
#include "data/appicon.h"
#include "display/backbuffer.h"

wxBEGIN_EVENT_TABLE(dmFrame, wxFrame)
    EVT_MENU(wxID_EXIT, dmFrame::OnExit)
    EVT_MENU(ID_SETTINGS, dmFrame::OnSettings)
    EVT_MENU(ID_PAUSE, dmFrame::OnPause)
    EVT_PAINT(dmFrame::OnPaint)
    EVT_CHAR_HOOK(dmFrame::OnKeyDown)
    EVT_CLOSE(dmFrame::OnClose)
wxEND_EVENT_TABLE()

dmFrame::dmFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size, long style)
{
    Create(parent, -1, title, position, size, style, "frame");
    SetAutoLayout(true);
    SetIcons(dmAppIcons());
}

void dmFrame::TogglePause()
{
    if (paused)
    {
        controller->RunGame();
        settingsMenu->SetLabel(ID_PAUSE, "Pause");
        paused = false;
    }
    else
    {
        controller->PauseGame();
        settingsMenu->SetLabel(ID_PAUSE, "Unpause");
        paused = true;
    }
}

void dmFrame::ResetPauseItem()
{
    paused = false;
    settingsMenu->Enable(ID_PAUSE, false);
    settingsMenu->SetLabel(ID_PAUSE, "Pause");
}

void dmFrame::ToggleSound()
{
    dmPreferences preferences = controller->GetStoredSettings().preferences;
    preferences.sound = !preferences.sound;
    controller->SetPreferences(preferences);
    if (settingsMenu && settingsMenu->FindItem(ID_SOUND))
        settingsMenu->Check(ID_SOUND, preferences.sound);
}

void dmFrame::SetLowTimeWarning(int ms)
{
    dmPreferences preferences = controller->GetStoredSettings().preferences;
    preferences.lowTimeMs = ms;
    controller->SetPreferences(preferences);
}

void dmFrame::UpdatePauseItemAfterKey()
{
    paused = !controller->IsClockRunning();
    settingsMenu->Enable(ID_PAUSE, true);
    settingsMenu->SetLabel(ID_PAUSE, paused ? "Unpause" : "Pause");
}

void dmFrame::OnExit(wxCommandEvent&)
{
    Close(false);
}

void dmFrame::OnSettings(wxCommandEvent&)
{
    Settings();
}

void dmFrame::Settings()
{
    if (!paused)
        TogglePause();
    dmSettings edited = controller->GetSettings();
    // Built on first use and kept hidden afterwards, so that it reopens where and as large as the
    // player left it; centred on this window when built.
    if (!settingsDialog)
        settingsDialog = new dmSettingsDialog(this, &edited);
    settingsDialog->SetSettings(&edited);
    if (settingsDialog->ShowModal() == wxID_OK)
        controller->ApplySettings(edited);
    else
        controller->RedrawAll();
    settingsDialog->SetSettings(nullptr);
}

void dmFrame::OnPause(wxCommandEvent&)
{
    TogglePause();
}

void dmFrame::OnPaint(wxPaintEvent&)
{
    // Everything the faces draw is kept in the backing bitmap; a paint only copies it.
    dmBackBuffer::For(this).Paint();
}

void dmFrame::OnKeyDown(wxKeyEvent& event)
{
    // Keys can arrive before the game exists (or after it is gone) while windows are built or
    // torn down.
    // A key hook event climbs from the focused window to its parents, also out of a window of
    // its own such as the help window: only keys of this window and its children are commands.
    auto* origin = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!controller || (origin && wxGetTopLevelParent(origin) != this))
    {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode())
    {
    case WXK_CONTROL:
        controller->PlayerKey(dmPosition::Left);
        UpdatePauseItemAfterKey();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        controller->PlayerKey(dmPosition::Right);
        UpdatePauseItemAfterKey();
        break;
    case 'P':
    case 'p':
        TogglePause();
        break;
    case 'R':
    case 'r':
        controller->ResetGame();
        ResetPauseItem();
        break;
    case 'S':
    case 's':
        Settings();
        break;
    case 'M':
    case 'm':
        ToggleSound();
        break;
    case 'H':
    case 'h':
        if (!helpOpen)
        {
            auto* help = new dmHelpFrame(this);
            helpOpen = true;
            help->Show(true);
        }
        break;
    default:
        // Not ours: the focused window and the menus get it as usual.
        event.Skip();
        break;
    }
}

void dmFrame::AnnounceExpiry(dmSide side)
{
    ShowMessage(wxString(side == dmSide::White ? "WHITE" : "BLACK") + "'s time has expired!");
    ResetPauseItem();
}

void dmFrame::DismissMessage()
{
    if (message && message->IsModal())
        message->EndModal(wxID_OK);
}

void dmFrame::ShowMessage(const wxString& text)
{
    if (messageSink)
    {
        messageSink(text);
        return;
    }
    // The toolkit's own message dialog rather than the GTK one: GTK drops the caption "Message"
    // (it is the toolkit's default), and a close request from outside must be able to end it.
    wxGenericMessageDialog dialog(this, text, "Message", wxOK);
    message = &dialog;
    dialog.ShowModal();
    message = nullptr;
}

void dmFrame::RequestClose()
{
    if (!controller)
        return;
    // Leave a modal window of ours as its Cancel or OK button would, then close once its modal
    // loop has unwound.
    if (settingsDialog && settingsDialog->IsModal())
    {
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        settingsDialog->GetEventHandler()->ProcessEvent(cancel);
        CallAfter(&dmFrame::RequestClose);
        return;
    }
    if (controller->IsAnnouncing())
    {
        DismissMessage();
        CallAfter(&dmFrame::RequestClose);
        return;
    }
    Close(true);
    // The window is deleted at the next idle time; a signal arrives outside any window event, so
    // make sure that idle time comes.
    wxWakeUpIdle();
}

void dmFrame::OnClose(wxCloseEvent&)
{
    if (controller)
    {
        controller->SaveAll();
        delete controller;
        controller = nullptr;
    }
    Destroy();
}

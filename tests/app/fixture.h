#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "app/app.h"
#include "app/frame.h"
#include "app/controller.h"
#include "app/settingsdialog.h"
#include "engine/timecontrol.h"
#include "engine/timesource.h"
#include "settings/configfile.h"
#include "settings/settingsstore.h"
#include "tests/common/guitest.h"

// The whole program built in-process on a manual clock, with its configuration in a temporary
// file that a test may fill before the program starts.
class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        configPath = wxFileName::CreateTempFileName("duomark-test");
        wxRemoveFile(configPath);
        UseConfig();
        wxGetApp().messageSink = [this](const wxString& text) { messages.push_back(text.ToStdString()); };
    }

    void TearDown() override
    {
        if (frame())
            Close();
        delete wxConfigBase::Set(nullptr);
        wxRemoveFile(configPath);
        wxGetApp().messageSink = nullptr;
    }

    void UseConfig() { delete wxConfigBase::Set(new dmConfigFile(configPath)); }

    // Writes a configuration file as a user (or an earlier run) would have left it.
    void WriteConfig(const std::string& text)
    {
        delete wxConfigBase::Set(nullptr);
        wxFile file(configPath, wxFile::write);
        file.Write(text.data(), text.size());
        file.Close();
        UseConfig();
    }

    void Start()
    {
        wxGetApp().Build(clock, configFile());
        dmPumpEvents();
    }

    void Close()
    {
        frame()->Close(true);
        dmPumpEvents();
        wxGetApp().frame = nullptr;
    }

    // Closes the program and starts it again on the same configuration file.
    void Restart()
    {
        Close();
        UseConfig();
        Start();
    }

    dmConfigFile& configFile() const { return *static_cast<dmConfigFile*>(wxConfigBase::Get(false)); }
    // The settings in the configuration file as it stands.
    dmSettingsStore store() const { return dmSettingsStore(configFile()); }
    dmFrame* frame() const { return wxGetApp().frame; }
    dmController& game() const { return *wxGetApp().GetController(); }
    const dmSettings& settings() const { return game().GetStoredSettings(); }
    int white() const { return game().GetWhiteClock().GetDisplayed().GetMilliseconds(); }
    int black() const { return game().GetBlackClock().GetDisplayed().GetMilliseconds(); }
    wxString pauseLabel() const { return frame()->GetSettingsMenu()->GetLabelText(ID_PAUSE); }
    bool pauseEnabled() const { return frame()->GetSettingsMenu()->IsEnabled(ID_PAUSE); }

    // A key pressed and released: the press as the toolkit hands it to the main window before any
    // child sees it, the release as it reaches the focused window.
    void Key(int code, int modifiers = wxMOD_NONE)
    {
        Hold(code, modifiers);
        Release(code);
    }
    // A key pressed and kept down; another Hold of it is the desktop's key repeat.
    void Hold(int code, int modifiers = wxMOD_NONE)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.m_altDown = (modifiers & wxMOD_ALT) != 0;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_metaDown = (modifiers & wxMOD_META) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        frame()->OnKeyDown(event);
    }
    void Release(int code)
    {
        wxKeyEvent event(wxEVT_KEY_UP);
        event.m_keyCode = code;
        frame()->GetEventHandler()->ProcessEvent(event);
    }
    void Ctrl() { Key(WXK_CONTROL); }
    void Enter() { Key(WXK_RETURN); }
    // Leaves the open settings dialog as its Cancel button does.
    void Cancel()
    {
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        frame()->settingsDialog->GetEventHandler()->ProcessEvent(cancel);
    }

    // Lets time pass with the timer ticking every 50 ms, as the event loop would deliver it.
    void Pass(long long ms)
    {
        for (long long t = 0; t < ms; t += 50)
        {
            clock.Advance(std::min<long long>(50, ms - t));
            game().Notify();
        }
    }

    dmManualTimeSource clock;
    wxString configPath;
    std::vector<std::string> messages;
};

#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "app/app.h"
#include "app/frame.h"
#include "app/gametimer.h"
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
        wxGetApp().Build(clock);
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
    dmFrame* frame() const { return wxGetApp().frame; }
    dmGameTimer& game() const { return *frame()->controller; }
    const dmSettings& settings() const { return game().GetStoredSettings(); }
    int white() const { return game().GetWhiteClock().GetDisplayed().GetMilliseconds(); }
    int black() const { return game().GetBlackClock().GetDisplayed().GetMilliseconds(); }
    wxString pauseLabel() const { return frame()->GetSettingsMenu()->GetLabelText(ID_PAUSE); }
    bool pauseEnabled() const { return frame()->GetSettingsMenu()->IsEnabled(ID_PAUSE); }

    // A key press as the toolkit hands it to the main window before any child sees it.
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        frame()->OnKeyDown(event);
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

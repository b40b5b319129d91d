// The program in the language of the locale the test runs in (CTest runs it once for each of
// C, de_DE.UTF-8, fr_FR.UTF-8, es_ES.UTF-8 and ru_RU.UTF-8): what it shows is that language's,
// every text fits the control or the room it is shown in, and the configuration file is written
// the same whatever the locale.
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include "app/broadcastdialog.h"
#include "app/commands.h"
#include "app/helpframe.h"
#include "app/language.h"
#include "app/settingsdialog.h"
#include "display/clockface.h"
#include "display/fittext.h"
#include "display/statuspanel.h"
#include "engine/timecontrol.h"
#include "tests/app/fixture.h"

namespace
{
// What the program shows in each language.
struct Language
{
    const char* code; // the locale's language, "C" for none
    const char* fileMenu;
    const char* settingsMenu;
    const char* settingsItem;
    const char* pauseItem;
    const char* unpauseItem;
    const char* white; // the faces' side names
    const char* black;
    const char* settingsTitle;
    const char* whiteExpired;
};

const Language languages[] = {
    {"C", "&File", "&Settings", "&Settings...", "&Pause", "Unpause", "WHITE", "BLACK", "Settings",
     "WHITE's time has expired!"},
    {"de", "&Datei", "&Einstellungen", "&Einstellungen …", "&Pause", "Fortsetzen", "WEISS", "SCHWARZ", "Einstellungen",
     "Weiß hat die Bedenkzeit überschritten!"},
    {"fr", "&Fichier", "&Réglages", "&Réglages…", "&Pause", "Reprendre", "BLANCS", "NOIRS", "Réglages",
     "Temps écoulé pour les Blancs\u00a0!"},
    {"es", "&Archivo", "&Configuración", "&Configuración…", "&Pausa", "Reanudar", "BLANCAS", "NEGRAS",
     "Configuración", "¡Se acabó el tiempo de las Blancas!"},
    {"ru", "&Файл", "&Настройки", "&Настройки…", "&Пауза", "Продолжить", "БЕЛЫЕ", "ЧЁРНЫЕ", "Настройки",
     "У белых истекло время!"},
};

// The row of the locale the test runs in, from LANG as CTest sets it.
const Language& Current()
{
    const char* lang = std::getenv("LANG");
    const std::string code = lang && std::string(lang).size() >= 2 && std::string(lang) != "C"
                                 ? std::string(lang).substr(0, 2)
                                 : std::string("C");
    for (const Language& language : languages)
        if (code == language.code)
            return language;
    ADD_FAILURE() << "no row for LANG=" << (lang ? lang : "(unset)");
    return languages[0];
}

bool English()
{
    return std::string(Current().code) == "C";
}

std::string Text(const wxString& s)
{
    return s.utf8_string();
}

std::string FileBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LanguageTest : ProgramTest
{
    // Starts the program and opens the help window with H; its page, or null.
    wxHtmlWindow* OpenHelp();
};

TEST_F(LanguageTest, MenusFacesAndMessagesSpeakTheLanguage)
{
    const Language& language = Current();
    Start();
    wxMenuBar* bar = frame()->GetMenuBar();
    EXPECT_EQ(Text(bar->GetMenuLabel(0)), language.fileMenu);
    EXPECT_EQ(Text(bar->GetMenuLabel(2)), language.settingsMenu);
    EXPECT_EQ(Text(frame()->GetSettingsMenu()->GetLabel(ID_SETTINGS).BeforeFirst('\t')), language.settingsItem);
    EXPECT_EQ(Text(frame()->GetSettingsMenu()->GetLabel(ID_PAUSE).BeforeFirst('\t')), language.pauseItem);
    EXPECT_EQ(Text(frame()->GetTitle()), "Duomark");

    EXPECT_EQ(Text(game().GetLeftFace().GetLabel()), language.white);
    EXPECT_EQ(Text(game().GetRightFace().GetLabel()), language.black);

    frame()->TogglePause();
    EXPECT_EQ(Text(pauseLabel()), language.unpauseItem);

    frame()->FlagFell(dmSide::White);
    EXPECT_EQ(messages, std::vector<std::string>{language.whiteExpired});

    auto* dialog = new dmSettingsDialog(frame(), &const_cast<dmSettings&>(settings()));
    EXPECT_EQ(Text(dialog->GetTitle()), language.settingsTitle);
    delete dialog;
}

// Each face's side name stays inside its half of the window, clear of the frame, with either side
// on either face.
TEST_F(LanguageTest, SideNamesFitTheirFaces)
{
    Start();
    const wxSize client = frame()->GetClientSize();
    for (int sideIndex : {0, 1})
        for (dmClockFace* face : {&game().GetLeftFace(), &game().GetRightFace()})
        {
            face->SetSideIndex(face == &game().GetLeftFace() ? sideIndex : 1 - sideIndex);
            const wxRect label = face->GetLabelRect();
            const int left = face == &game().GetLeftFace() ? 0 : client.x / 2;
            EXPECT_GE(label.GetLeft(), left + dmClockFace::labelMargin) << Text(face->GetLabel());
            EXPECT_LE(label.GetRight(), left + client.x / 2 - dmClockFace::labelMargin) << Text(face->GetLabel());
        }
}

wxHtmlWindow* LanguageTest::OpenHelp()
{
    Start();
    Key('H');
    dmSettle();
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<dmHelpFrame*>(window))
            for (wxWindow* child : window->GetChildren())
                if (auto* html = dynamic_cast<wxHtmlWindow*>(child))
                    return html;
    return nullptr;
}

// The help page names every mode of the table as the settings dialog does and has its sentence on
// each, in the language's words (the catalog has them), in the table's order.
TEST_F(LanguageTest, HelpPageDescribesEveryMode)
{
    wxHtmlWindow* html = OpenHelp();
    ASSERT_NE(html, nullptr);
    const wxString page = html->ToText();
    size_t previous = 0;
    for (const dmModeInfo& mode : dmModes())
    {
        SCOPED_TRACE(mode.presetGroup);
        const wxString name = wxGetTranslation(mode.dialogLabel);
        const wxString sentence = wxGetTranslation(mode.helpText);
        EXPECT_NE(page.find(name + (&mode == &dmModes().back() ? "." : ",")), wxString::npos) << Text(page);
        const size_t at = page.find(sentence);
        EXPECT_NE(at, wxString::npos) << Text(page);
        EXPECT_GT(at, previous);
        previous = at;
        if (!English())
        {
            EXPECT_NE(Text(sentence), mode.helpText) << "untranslated";
        }
    }
    if (!English())
    {
        EXPECT_EQ(page.find("Both tournament"), wxString::npos) << "the paragraph's start is untranslated";
    }
}

// The help page lists the players' keys and every command of the main window with its key (or,
// without one, its menu item) and what it does, in the language's words; only Exit and About,
// which say what they do, are left out. The old page's slips are gone.
TEST_F(LanguageTest, HelpPageListsEveryKeyAndCommand)
{
    wxHtmlWindow* html = OpenHelp();
    ASSERT_NE(html, nullptr);
    const wxString page = html->ToText();
    // The page as text has each cell of the list on a line of its own: what to press, then what
    // it does.
    std::vector<wxString> lines;
    for (wxString line : wxSplit(page, '\n', '\0'))
        lines.push_back(line.Trim());
    const auto rowOf = [&](const wxString& does) -> wxString {
        const auto at = std::find(lines.begin(), lines.end(), does);
        return at == lines.end() || at == lines.begin() ? wxString() : *(at - 1);
    };
    EXPECT_EQ(rowOf(_("the left player's key (either of the two)")), wxGetTranslation("CTRL")) << Text(page);
    EXPECT_EQ(rowOf(_("the right player's key (the main one or the keypad's)")), wxGetTranslation("ENTER"));
    for (const dmCommand& command : dmFrame::Commands())
    {
        SCOPED_TRACE(command.label ? command.label : "key " + std::to_string(command.key));
        if (command.id == wxID_EXIT || command.id == ID_ABOUT)
            continue;
        ASSERT_NE(command.help, nullptr);
        const wxString does = wxGetTranslation(command.help);
        const wxString what = command.key != WXK_NONE
                                  ? dmKeyName(command.key)
                                  : wxStripMenuCodes(wxGetTranslation(command.label));
        EXPECT_TRUE(rowOf(does).EndsWith(what)) << Text(rowOf(does)) << "\n" << Text(page);
        if (!English())
        {
            EXPECT_NE(Text(does), command.help) << "untranslated";
        }
    }
    if (English())
    {
        for (const char* slip : {"numeric keypad", "there there", "after a game is finished"})
            EXPECT_EQ(page.find(slip), wxString::npos) << slip;
    }
}

// The help window opens as large as its page, within the screen's work area: no line is cut at the
// right, and a page taller than the work area scrolls in a window as tall as the work area.
TEST_F(LanguageTest, HelpWindowOpensAtItsPagesSize)
{
    wxHtmlWindow* html = OpenHelp();
    ASSERT_NE(html, nullptr);
    wxWindow* help = html->GetParent();
    const wxRect area = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(help)))).GetClientArea();
    EXPECT_TRUE(area.Contains(help->GetRect())) << help->GetRect().x << "," << help->GetRect().y << " "
                                                << help->GetRect().width << "x" << help->GetRect().height;
    const wxHtmlContainerCell* page = html->GetInternalRepresentation();
    ASSERT_NE(page, nullptr);
    const wxSize client = html->GetClientSize();
    EXPECT_LE(page->GetWidth(), client.x);
    if (page->GetHeight() > client.y)
    {
        EXPECT_TRUE(html->CanScroll(wxVERTICAL));
        EXPECT_EQ(help->GetSize().y, area.height) << "a page that must scroll gets the whole height";
    }
}

// Every text the status line can show, for every mode and control, fits its label on one line;
// the legend fits its window without scrolling.
TEST_F(LanguageTest, StatusLineAndLegendFit)
{
    Start();
    dmStatusPanel& panel = game().GetStatusPanel();
    const auto expectFits = [&](const char* what) {
        for (wxStaticText* label : {panel.GetControlLabel(), panel.GetTypeLabel(), panel.GetDurationLabel(),
                                    panel.GetMovesLabel()})
        {
            const wxFont font = label->GetFont();
            int width = 0;
            int height = 0;
            label->GetTextExtent(label->GetLabel(), &width, &height, nullptr, nullptr, &font);
            EXPECT_LE(width, label->GetClientSize().x) << what << ": " << Text(label->GetLabel());
            if (English())
            {
                EXPECT_EQ(font.GetPointSize(), 14) << "English keeps the status font";
            }
        }
    };
    for (const dmModeInfo& mode : dmModes())
        for (int control : {1, 2, 3})
            for (int seconds : {1, 10, 300})
                for (int moves : {1, 40})
                {
                    panel.ShowControlNumber(control);
                    panel.ShowControlType(mode.mode);
                    panel.ShowDuration(seconds * 1000);
                    panel.ShowMoves(moves);
                    expectFits(mode.presetGroup);
                }

    dmLegendWindow* legend = panel.GetLegendWindow();
    const wxHtmlContainerCell* page = legend->GetInternalRepresentation();
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->GetWidth(), legend->GetClientSize().x);
    EXPECT_LE(page->GetHeight(), legend->GetClientSize().y);
}

// The settings dialog on each kind of record: every static text, wrapped at its spaces, fits its
// rectangle; every button's caption fits inside its margins; every radio box's items fit its
// width, and all its rows its height. In English no control's font is changed. All of it at the
// client area the dialog has on a bare X server, and at the lower one a window manager leaves
// it (its decorations are counted in the dialog's size).
TEST(Language, EveryDialogTextFitsItsControl)
{
    dmSettings edited;
    auto* dialog = new dmSettingsDialog(nullptr, &edited);
    const wxFont panelFont = dialog->panel->GetFont();

    // The width of a radio box's items' texts in the window's font: rows of its column count, each
    // column as wide as its widest item.
    const auto textsOf = [](const wxRadioBox& box, const wxWindow& window) {
        const unsigned int columns = std::max(1u, box.GetColumnCount());
        std::vector<int> widest(columns, 0);
        for (unsigned int i = 0; i < box.GetCount(); ++i)
            widest[i % columns] = std::max(widest[i % columns], window.GetTextExtent(box.GetString(i)).x);
        return std::accumulate(widest.begin(), widest.end(), 0);
    };
    // What a radio box adds to its items' texts, measured on a fresh box at the panel's font.
    const auto overheadOf = [&](const wxRadioBox& box) {
        wxArrayString items;
        for (unsigned int i = 0; i < box.GetCount(); ++i)
            items.Add(box.GetString(i));
        auto* fresh = new wxRadioBox(dialog->panel, wxID_ANY, box.GetLabel(), wxDefaultPosition, wxDefaultSize, items,
                                     static_cast<int>(box.GetColumnCount()), wxRA_SPECIFY_COLS);
        const int overhead = fresh->GetBestSize().x - textsOf(box, *dialog->panel);
        fresh->Destroy();
        return overhead;
    };

    const struct
    {
        const char* shown;
        dmPresetChoice choice;
        int period;
    } records[] = {
        {"tournament control 1", {true, dmMode::Standard}, 1},
        {"tournament control 2", {true, dmMode::Standard}, 2},
        {"tournament control 3", {true, dmMode::Standard}, 3},
        {"standard", {false, dmMode::Standard}, 1},
        {"add after", {false, dmMode::AddAfter}, 1},
        {"add before", {false, dmMode::AddBefore}, 1},
        {"bronstein", {false, dmMode::Bronstein}, 1},
        {"hourglass", {false, dmMode::Hourglass}, 1},
        {"gong", {false, dmMode::Gong}, 1},
    };
    const int builtHeight = dialog->GetSize().y;
    dialog->SetMinSize(wxDefaultSize);
    for (const int decorations : {0, 25}) // openbox's title bar and border take 25 px
    {
        dialog->SetClientSize(dialog->GetSize().x, builtHeight - decorations);
        for (const auto& record : records)
        {
            edited.choice = record.choice;
            edited.game.period = record.period;
            wxInitDialogEvent init;
            dialog->OnInitDialog(init);
            dmPumpEvents();
            for (wxWindow* child : dialog->panel->GetChildren())
            {
                const wxSize room = child->GetClientSize();
                const wxFont font = child->GetFont();
                // (Under a window manager a two-line label may take a point less: its height is a
                // share of the window's.)
                if (English() && decorations == 0)
                {
                    EXPECT_EQ(font, panelFont) << record.shown << ": " << Text(child->GetLabel());
                }
                EXPECT_LE(font.GetPointSize(), panelFont.GetPointSize());
                if (auto* label = dynamic_cast<wxStaticText*>(child))
                {
                    // No word is wider than the label, and the lines fit its height.
                    for (const wxString& word : wxSplit(label->GetLabelText(), ' ', '\0'))
                        EXPECT_LE(label->GetTextExtent(word).x, room.x) << record.shown << ": " << Text(word);
                    const wxSize wrapped =
                        dmTextSize(*label, label->GetLabelText(), font, dmTextFlow::wrapped, room.x);
                    EXPECT_LE(wrapped.y, room.y) << record.shown << ": " << Text(label->GetLabel());
                }
                else if (auto* button = dynamic_cast<wxButton*>(child))
                    EXPECT_LE(button->GetTextExtent(button->GetLabelText()).x, room.x - 2 * dmButtonTextMargin)
                        << record.shown << ": " << Text(button->GetLabel());
                else if (auto* box = dynamic_cast<wxRadioBox*>(child))
                {
                    const int texts = textsOf(*box, *box);
                    EXPECT_LE(texts + overheadOf(*box), box->GetSize().x) << record.shown << ": " << Text(box->GetLabel());
                    EXPECT_LE(box->GetTextExtent(box->GetLabel()).x, box->GetSize().x) << Text(box->GetLabel());
                    // Its rows of items and its title, at the font it has, take the box's best height.
                    EXPECT_GE(box->GetSize().y, box->GetBestSize().y)
                        << record.shown << ", " << decorations << " px of decorations: " << Text(box->GetLabel());
                }
            }
        }
    }
    delete dialog;
    dmPumpEvents();
}

// The mnemonic a button shows, marked with '&'. A button of a stock label (OK, Cancel) shows the
// toolkit's own label in the language, with the toolkit's mnemonic, not the catalog's.
wxString ShownLabel(wxButton& button)
{
    const auto labelWithin = [](auto& self, GtkWidget* widget) -> GtkWidget* {
        if (GTK_IS_LABEL(widget))
            return widget;
        GtkWidget* found = nullptr;
        if (GTK_IS_CONTAINER(widget))
        {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* child = children; child && !found; child = child->next)
                found = self(self, static_cast<GtkWidget*>(child->data));
            g_list_free(children);
        }
        return found;
    };
    GtkWidget* label = labelWithin(labelWithin, static_cast<GtkWidget*>(button.GetHandle()));
    if (!label || !gtk_label_get_use_underline(GTK_LABEL(label)))
        return button.GetLabel();
    wxString shown = wxString::FromUTF8(gtk_label_get_label(GTK_LABEL(label)));
    shown.Replace("&", "&&");
    shown.Replace("__", "\x01");
    shown.Replace("_", "&");
    shown.Replace("\x01", "_");
    return shown;
}

// Every control of the settings dialog is reached from the keyboard by a mnemonic of its own: each
// button, each radio box by its title, each row of fields by its label. No two controls share one
// (the key would only take turns between them). For every record the dialog shows.
TEST(Language, EveryDialogControlHasAMnemonicOfItsOwn)
{
    dmSettings edited;
    auto* dialog = new dmSettingsDialog(nullptr, &edited);
    dmSettingsDialog& d = *dialog;
    const auto mnemonicOf = [](const wxString& label) {
        wxString shown;
        const int at = wxControl::FindAccelIndex(label, &shown);
        return at == wxNOT_FOUND ? wxString() : wxString(shown[static_cast<size_t>(at)]).Lower();
    };
    // The fields each label leads to.
    const std::vector<std::pair<wxStaticText*, std::vector<wxTextCtrl*>>> rows = {
        {d.startTimeLabel,
         {d.whiteStartHoursCtrl, d.whiteStartMinutesCtrl, d.whiteStartSecondsCtrl, d.blackStartHoursCtrl,
          d.blackStartMinutesCtrl, d.blackStartSecondsCtrl}},
        {d.currentTimeLabel,
         {d.whiteCurrentHoursCtrl, d.whiteCurrentMinutesCtrl, d.whiteCurrentSecondsCtrl, d.blackCurrentHoursCtrl,
          d.blackCurrentMinutesCtrl, d.blackCurrentSecondsCtrl}},
        {d.moveNumberLabel, {d.whiteMoveNumCtrl, d.blackMoveNumCtrl}},
        {d.incrementLabel, {d.incrementCtrl}},
        {d.movesLabel, {d.movesCtrl}},
        {d.countLabel, {d.countCtrl}},
    };
    const struct
    {
        dmPresetChoice choice;
        int period;
    } records[] = {
        {{true, dmMode::Standard}, 1}, {{true, dmMode::Standard}, 2}, {{true, dmMode::Standard}, 3},
        {{false, dmMode::Standard}, 1}, {{false, dmMode::AddAfter}, 1}, {{false, dmMode::AddBefore}, 1},
        {{false, dmMode::Bronstein}, 1}, {{false, dmMode::Hourglass}, 1}, {{false, dmMode::Gong}, 1},
        {{false, dmMode::Delay}, 1}, {{false, dmMode::Byoyomi}, 1}, {{false, dmMode::Canadian}, 1},
    };
    for (const auto& record : records)
    {
        edited.choice = record.choice;
        edited.game.period = record.period;
        wxInitDialogEvent init;
        dialog->OnInitDialog(init);
        SCOPED_TRACE(dmInfo(record.choice.tournament ? d.Shown().mode : record.choice.mode).presetGroup +
                     std::string(" ") + std::to_string(record.period));
        std::map<wxString, wxString> taken; // a mnemonic and the label that has it
        const auto claim = [&](const wxString& label) {
            const wxString mnemonic = mnemonicOf(label);
            EXPECT_FALSE(mnemonic.empty()) << Text(label) << " has no mnemonic";
            if (mnemonic.empty())
                return;
            const auto [held, fresh] = taken.emplace(mnemonic, label);
            EXPECT_TRUE(fresh) << Text(label) << " and " << Text(held->second) << " share " << Text(mnemonic);
        };
        for (wxButton* button : {d.prevButton, d.nextButton, d.addControlButton, d.delControlButton, d.resetButton,
                                 d.defaultsButton, d.okButton, d.cancelButton})
            claim(ShownLabel(*button));
        for (wxRadioBox* box : {d.programTypeBox, d.controlTypeBox, d.whitesSideBox})
            claim(box->GetLabel());
        for (const auto& [label, fields] : rows)
            if (std::any_of(fields.begin(), fields.end(),
                            [](wxTextCtrl* field) { return field->IsShown() && field->IsEnabled(); }))
                claim(label->GetLabel());
    }
    delete dialog;
    dmPumpEvents();
}

// So has every control of the Broadcast dialog and of the arbiter's view's: the switch, each field
// by its label, and the buttons.
TEST(Language, EveryBroadcastControlHasAMnemonicOfItsOwn)
{
    const struct
    {
        dmLoginFor purpose;
        size_t controls;
        const char* which;
    } dialogs[] = {{dmLoginFor::Broadcast, 10, "the switch, seven fields, OK and Cancel"},
                   {dmLoginFor::View, 8, "six fields, OK and Cancel"}};
    for (const auto& each : dialogs)
    {
        SCOPED_TRACE(each.which);
        auto* dialog = new dmBroadcastDialog(nullptr, {}, each.purpose);
        std::map<wxString, wxString> taken; // a mnemonic and the label that has it
        const auto claim = [&](const wxString& label) {
            wxString shown;
            const int at = wxControl::FindAccelIndex(label, &shown);
            ASSERT_NE(at, wxNOT_FOUND) << Text(label) << " has no mnemonic";
            const auto [held, fresh] = taken.emplace(wxString(shown[static_cast<size_t>(at)]).Lower(), label);
            EXPECT_TRUE(fresh) << Text(label) << " and " << Text(held->second) << " share a mnemonic";
        };
        const wxWindowList& children = dialog->GetChildren();
        for (auto child = children.begin(); child != children.end(); ++child)
        {
            auto next = std::next(child);
            if (auto* button = dynamic_cast<wxButton*>(*child))
                claim(ShownLabel(*button));
            else if (auto* box = dynamic_cast<wxCheckBox*>(*child))
                claim(box->GetLabel());
            else if (dynamic_cast<wxStaticText*>(*child) && next != children.end() &&
                     dynamic_cast<wxTextCtrl*>(*next))
                claim((*child)->GetLabel());
        }
        EXPECT_EQ(taken.size(), each.controls);
        delete dialog;
        dmPumpEvents();
    }
}

// The program runs in the system's locale, numbers included; the file it saves is still the same,
// byte for byte, as in the C locale, and reads back the same.
TEST_F(LanguageTest, TheSavedFileIsTheSameInEveryLocale)
{
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (!English())
    {
        EXPECT_NE(numeric, "C") << "the test should run with the locale's numbers";
    }

    dmSettings settings;
    settings.choice = {true, dmMode::Bronstein};
    settings.game.period = 2;
    settings.game.time = {dmTime(1, 2, 3, 4), dmTime(-1500)};
    settings.game.moveNumber = {1234, 42};
    settings.presets.Period(2).duration = 1234567;
    settings.presets.Period(2).movesRequired = 32000;
    settings.presets.SetPeriodCount(3);

    ASSERT_TRUE(store().SaveAndWait(settings));
    const std::string inLocale = FileBytes(configPath);
    const dmSettings read = store().Load();

    std::setlocale(LC_ALL, "C");
    UseConfig();
    ASSERT_TRUE(store().SaveAndWait(settings));
    const std::string inC = FileBytes(configPath);
    std::setlocale(LC_ALL, "");
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), numeric);

    EXPECT_EQ(inLocale, inC);
    EXPECT_NE(inLocale.find("WhiteCurrentTime=3723400\n"), std::string::npos) << inLocale;
    EXPECT_EQ(read.game.time[dmSide::White].GetMilliseconds(), 3723400);
    EXPECT_EQ(read.game.time[dmSide::Black].GetMilliseconds(), -1500);
    EXPECT_EQ(read.game.moveNumber[dmSide::White], 1234);
    EXPECT_EQ(read.presets.Period(2).duration, 1234567);
}
} // namespace

dmApp& wxGetApp()
{
    return *static_cast<dmApp*>(wxApp::GetInstance());
}

// The program's start-up of the language, with the build's catalogs.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new dmApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    dmUseSystemLanguage({DUOMARK_BUILD_LOCALEDIR});
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}

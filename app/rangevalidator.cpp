#include "app/rangevalidator.h"

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textentry.h>
#include <wx/utils.h>
#include <wx/window.h>

// clang-format off
wxBEGIN_EVENT_TABLE(dmRangeValidator, wxValidator)
    EVT_CHAR(dmRangeValidator::OnChar)
    EVT_TEXT_PASTE(wxID_ANY, dmRangeValidator::OnPaste)
wxEND_EVENT_TABLE()
// clang-format on

dmRangeValidator::dmRangeValidator(dmRange range_, wxString* text_) : range(range_), text(text_) {}

dmRangeValidator::dmRangeValidator(const dmRangeValidator& other)
    : wxValidator(), range(other.range), text(other.text)
{
    Copy(other);
}

wxTextEntry* dmRangeValidator::Entry() const
{
    return dynamic_cast<wxTextEntry*>(GetWindow());
}

bool dmRangeValidator::TransferToWindow()
{
    wxTextEntry* entry = Entry();
    if (!entry || !text)
        return entry != nullptr;
    entry->ChangeValue(*text);
    return true;
}

bool dmRangeValidator::TransferFromWindow()
{
    wxTextEntry* entry = Entry();
    if (!entry || !text)
        return entry != nullptr;
    *text = entry->GetValue();
    return true;
}

bool dmRangeValidator::Validate(wxWindow*)
{
    const wxTextEntry* entry = Entry();
    return entry && Accepts(entry->GetValue());
}

bool dmRangeValidator::Accepts(const wxString& candidate) const
{
    long long number = 0;
    for (const wxUniChar c : candidate)
    {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (static_cast<int>(c.GetValue()) - '0');
        // Stopped here, so that no run of digits overflows.
        if (number > range.max)
            return false;
    }
    return candidate.empty() || range.Contains(number);
}

wxString dmRangeValidator::WithInserted(const wxString& typed) const
{
    const wxTextEntry* entry = Entry();
    const wxString value = entry->GetValue();
    long from = 0;
    long to = 0;
    entry->GetSelection(&from, &to);
    if (from == to)
        from = to = entry->GetInsertionPoint();
    const auto start = static_cast<size_t>(std::clamp(from, 0L, static_cast<long>(value.length())));
    const auto end = static_cast<size_t>(std::clamp(to, static_cast<long>(start), static_cast<long>(value.length())));
    return value.substr(0, start) + typed + value.substr(end);
}

void dmRangeValidator::Refuse() const
{
    if (!IsSilent())
        wxBell();
}

void dmRangeValidator::OnChar(wxKeyEvent& event)
{
    event.Skip();
    const wxChar c = event.GetUnicodeKey();
    // Keys that type nothing (moves, deletions) and shortcuts (the clipboard's among them, whose
    // paste comes back as its own event) go to the field. Shift types: "+", or a digit on some
    // keyboards.
    if (!Entry() || c == WXK_NONE || c < WXK_SPACE || c == WXK_DELETE || event.HasModifiers())
        return;
    if (!Accepts(WithInserted(wxString(c))))
    {
        Refuse();
        event.Skip(false);
    }
}

void dmRangeValidator::OnPaste(wxClipboardTextEvent&)
{
    // Not passed on: the field pastes nothing itself; what can stand in it is written here.
    wxTextEntry* entry = Entry();
    wxString pasted;
    if (entry && wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(data.GetFormat()) && wxTheClipboard->GetData(data))
            pasted = data.GetText();
        wxTheClipboard->Close();
    }
    // A number copied from elsewhere often brings the blanks or the line's end around it.
    pasted.Trim(true).Trim(false);
    if (entry && !pasted.empty() && Accepts(WithInserted(pasted)))
        entry->WriteText(pasted);
    else
        Refuse();
}

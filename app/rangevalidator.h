#pragma once

#include <wx/string.h>
#include <wx/validate.h>

#include "settings/bounds.h"

class wxClipboardTextEvent;
class wxKeyEvent;
class wxTextEntry;

// Binds a text field to the string it shows and keeps the field to a whole number in a range: a
// key or a paste that would leave anything else in it is refused with a beep, so a sign, a letter
// or a number past the range never gets in. The toolkit's integer validator checks its range only
// when the field loses the focus, and lets any paste through.
//
// The field may be empty, to type a new number into, and deleting digits can leave a number below
// the range ("10" to "0" where moves start at 1): whoever reads the string brings it into the
// range.
class dmRangeValidator : public wxValidator
{
public:
    dmRangeValidator(dmRange range, wxString* text);
    dmRangeValidator(const dmRangeValidator& other);
    wxObject* Clone() const override { return new dmRangeValidator(*this); }

    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow* parent) override;

    // Whether the field may hold the text: nothing, or decimal digits of a number in the range.
    bool Accepts(const wxString& text) const;
    const dmRange& GetRange() const { return range; }

private:
    wxTextEntry* Entry() const;
    // The field's text with `typed` in place of its selection, or at its insertion point.
    wxString WithInserted(const wxString& typed) const;
    void OnChar(wxKeyEvent& event);
    void OnPaste(wxClipboardTextEvent& event);
    void Refuse() const;

    dmRange range;
    wxString* text; // not owned

    wxDECLARE_EVENT_TABLE();
};

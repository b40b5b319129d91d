#include "display/clockface.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <wx/colour.h>
#include <wx/dc.h>

#include "display/backbuffer.h"
#include "display/fittext.h"
#include "display/namedcolour.h"

namespace
{
enum class ElementKind
{
    smallDigit, // half the size, on the same bottom line as the others (the tenths)
    digit,
    colon,
};

// The elements from right to left, which is the order ShowTime gives their values in: each stands
// `step` units left of the one before it, the first that far left of the right edge.
struct Placement
{
    const char* name;
    int step;
    ElementKind kind;
};

constexpr Placement placements[] = {
    {"TENTHS", 2, ElementKind::smallDigit},
    {"SECONDS0", 3, ElementKind::digit},
    {"SECONDS1", 3, ElementKind::digit},
    {"COLON0", 2, ElementKind::colon},
    {"MINUTES0", 2, ElementKind::digit},
    {"MINUTES1", 3, ElementKind::digit},
    {"COLON1", 2, ElementKind::colon},
    {"HOURS0", 2, ElementKind::digit},
    {"HOURS1", 3, ElementKind::digit},
};
} // namespace

dmClockFace::dmClockFace(int position_, int sideIndex_, wxWindow* window_, int width_, int height_)
    : window(window_), position(position_), sideIndex(sideIndex_), height(height_), width(width_),
      labelFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                wxFONTENCODING_DEFAULT)
{
}

void dmClockFace::SetShown(int flag)
{
    shown = flag;
    if (flag == 1 && built == 0)
    {
        Build();
        built = 1;
    }
    // Anything may have been painted over the face while it was off.
    if (flag == 1)
        shownMasks.fill(unknownMask);
}

void dmClockFace::SetLayoutSize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    // The window is cleared for the new layout.
    delayDrawn = false;
    if (built)
        Build();
}

void dmClockFace::SetHideZeroHours(bool hide)
{
    if (hide == hideZeroHours)
        return;
    hideZeroHours = hide;
    if (!built)
        return;
    if (shown == 1)
    {
        // The frame's band may narrow with the other layout's digits: the whole frame goes.
        wxDC& dc = buffer->DC();
        dc.SetPen(wxPen(dmNamedColour("BLACK"), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(dmNamedColour("BLACK"), wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(FrameRect());
        buffer->Flush(FrameRect());
        delayDrawn = false;
    }
    Build();
}

// The elements are laid out from right to left in steps of the unit u = W / 48, the right face's
// layout being the reference; the left face is the same layout moved so that its hours tens digit
// sits 2.5 u from the left edge. In a window too low for that unit, the unit is what the height
// allows (a digit reaches about 2 u above and below the middle, and stays above the side's
// label at 5/8 of the height), and each face moves
// toward the middle of its half by half of the width it no longer takes.
//
// Minutes, seconds and tenths alone take 15 steps where the whole time takes 22: that layout's
// unit is larger by as much (the height permitting), and it is centred where the whole time is.
void dmClockFace::Build()
{
    TakeBuffer();
    const int widthUnit = (width / 3) / 16;
    const int heightUnit = (height / 8 - 6) * 10 / 21;
    const int u = std::max(1, std::min(widthUnit, heightUnit));
    const int inward = 12 * (widthUnit - u);
    // The last element, the hours tens digit, stands at x.
    const int x = Place(withHours, u, width - inward);
    if (position == 0)
    {
        const float dx = 2.5f * u + inward - x;
        for (auto& [name, element] : elements[withHours])
            element->Translate(dx, 0);
    }
    wxRect extent[2];
    for (const auto& [name, element] : elements[withHours])
        extent[withHours] = extent[withHours].Union(element->GetBounds());

    elements[minutesOnly].clear();
    if (hideZeroHours)
    {
        const int larger = std::max(1, std::min(widthUnit * 22 / 15, heightUnit));
        Place(minutesOnly, larger, width);
        for (const auto& [name, element] : elements[minutesOnly])
            extent[minutesOnly] = extent[minutesOnly].Union(element->GetBounds());
        const int dx = (extent[withHours].x + extent[withHours].width / 2) -
                       (extent[minutesOnly].x + extent[minutesOnly].width / 2);
        for (auto& [name, element] : elements[minutesOnly])
            element->Translate(static_cast<float>(dx), 0);
        extent[minutesOnly].Offset(dx, 0);
    }

    // The texts grow with the digits of the whole time (the same across the hour), never under
    // their size in the original window, whose unit is 16.
    constexpr int originalUnit = 16;
    textFont = labelFont;
    if (u > originalUnit)
        textFont.SetPointSize(labelFont.GetPointSize() * u / originalUnit);

    // The frame's band is a third of the unit, narrower where the digits of either layout come
    // closer to the frame's edge than that (a low and wide window) with a pixel of black between,
    // and never under one pixel: it stays the same as the time crosses the hour.
    const wxRect frame = FrameRect();
    int band = u / 3;
    for (const auto& layout : elements)
        for (const auto& [name, element] : layout)
        {
            const wxRect b = element->GetBounds();
            band = std::min({band, b.x - frame.x - 2, frame.GetRight() - b.GetRight() - 2, b.y - frame.y - 2,
                             frame.GetBottom() - b.GetBottom() - 2});
        }
    frameWidth = std::max(1, band);

    current = hideZeroHours && time.GetHours() == 0 ? minutesOnly : withHours;
    count = current == minutesOnly ? minutesOnlyCount : elementCount;
    for (int i = 0; i < count; ++i)
    {
        ordered[i] = elements[current].at(placements[i].name).get();
        bounds[i] = ordered[i]->GetBounds();
    }
    for (int i = 0; i < count; ++i)
    {
        overlapsLater[i] = 0;
        for (int j = i + 1; j < count; ++j)
            if (bounds[i].Intersects(bounds[j]))
                overlapsLater[i] |= 1 << j;
    }
    shownMasks.fill(unknownMask);
}

int dmClockFace::Place(Layout layout, int u, int right)
{
    const float radius = std::floor(u * 0.25f);
    const int yMid = height / 2;
    const auto digit = [&](int x, int y, float scale) {
        return std::make_unique<dmDigitDisplay>(*buffer, 0.05f, 0.05f, scale, scale, 0.17f, 0.08f, 7.0f, wxPoint(x, y));
    };

    static_assert(std::size(placements) == elementCount);
    auto& placed = elements[layout];
    placed.clear();
    const int placedCount = layout == minutesOnly ? minutesOnlyCount : elementCount;
    int x = right;
    for (int i = 0; i < placedCount; ++i)
    {
        const Placement& placement = placements[i];
        x -= placement.step * u;
        std::unique_ptr<dmSegmentDisplay> element;
        switch (placement.kind)
        {
        case ElementKind::smallDigit:
            element = digit(x, yMid + u, u / 2.0f);
            break;
        case ElementKind::digit:
            element = digit(x, yMid, static_cast<float>(u));
            break;
        case ElementKind::colon:
            element = std::make_unique<dmColonDisplay>(*buffer, x, yMid, static_cast<int>(radius));
            break;
        }
        if (lowTime)
            element->SetLitColour(dmNamedColour("RED"));
        placed[placement.name] = std::move(element);
    }

    units[layout] = u;
    return x;
}

void dmClockFace::SwitchLayout()
{
    // The other layout's digits are cleared inside the frame's band, and everything drawn again.
    wxRect cleared;
    for (int i = 0; i < count; ++i)
        cleared = cleared.Union(bounds[i]);
    Build();
    for (int i = 0; i < count; ++i)
        cleared = cleared.Union(bounds[i]);
    cleared.Intersect(wxRect(FrameRect()).Deflate(frameWidth));
    wxDC& dc = buffer->DC();
    dc.SetPen(wxPen(dmNamedColour("BLACK"), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(dmNamedColour("BLACK"), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(cleared);
    buffer->Flush(cleared);
    Redraw();
}

// Taken when first drawn, not when the face is made: making the buffer pins the window's font and
// colours as its own, which children made after that no longer inherit (the status panel is made
// after the faces).
dmBackBuffer& dmClockFace::TakeBuffer()
{
    if (!buffer)
        buffer = &dmBackBuffer::For(window);
    return *buffer;
}

void dmClockFace::ForgetShown(const wxRect& painted)
{
    for (int i = 0; i < count; ++i)
        if (bounds[i].Intersects(painted))
            shownMasks[i] = unknownMask;
}

void dmClockFace::ShowTime(const dmTime& t)
{
    if (shown != 1)
        return;
    time = t;
    if ((hideZeroHours && t.GetHours() == 0 ? minutesOnly : withHours) != current)
    {
        SwitchLayout();
        return;
    }
    const int h = t.GetHours();
    const int m = t.GetMinutes();
    const int s = t.GetSeconds();
    // C++ division truncates toward zero and % takes the sign of the dividend, so a negative part
    // gives negative digits, which stay dark.
    const int values[elementCount] = {t.GetTenths(), s % 10, s / 10, 1, m % 10, m / 10, 1, h % 10, h / 10};

    // An element whose pixels are known changes only the segments that change; one whose pixels
    // are not (never painted, painted over) and any later element whose bounds meet a painted one
    // is painted whole.
    int paint = 0;
    int whole = 0;
    for (int i = 0; i < count; ++i)
        if (ordered[i]->SegmentMask(values[i]) != shownMasks[i])
        {
            paint |= 1 << i;
            if (shownMasks[i] == unknownMask)
                whole |= 1 << i;
        }
    if (paint == 0)
        return;
    for (int i = 0; i < count; ++i)
        if (paint & (1 << i))
        {
            paint |= overlapsLater[i];
            whole |= overlapsLater[i];
        }

    const dmBackBuffer::Batch batch(*buffer);
    for (int i = 0; i < count; ++i)
        if (paint & (1 << i))
        {
            if (whole & (1 << i))
                ordered[i]->SetValue(static_cast<float>(values[i]));
            else
                ordered[i]->ShowChange(shownMasks[i], static_cast<float>(values[i]));
            shownMasks[i] = ordered[i]->SegmentMask(values[i]);
        }
}

int dmClockFace::HalfLeft() const
{
    return position == 0 ? 0 : width / 2;
}

void dmClockFace::ShowMoveNumber(int n)
{
    moveNumber = n;
    if (shown != 1)
        return;

    wxDC& dc = buffer->DC();
    dc.SetTextForeground(dmNamedColour("WHITE"));
    dc.SetTextBackground(dmNamedColour("BLACK"));
    // Only the glyphs are painted; the rectangle below has already cleared the ground.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(wxPen(dmNamedColour("BLACK"), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(dmNamedColour("BLACK"), wxBRUSHSTYLE_SOLID));
    // TRANSLATORS: the side's name under its clock, in capitals.
    const wxString label = sideIndex != 0 ? _("BLACK") : _("WHITE");
    const wxString number = wxString::Format("%d", moveNumber);
    // A long name is made smaller to fit the face's half, inside its frame. Grown with the digits,
    // the name keeps to its line and the number to the room above the frame's band; neither is
    // made smaller than in the original window.
    const bool grown = textFont != labelFont;
    const wxSize room = LabelRoom();
    const wxFont labelFitted = dmFittingFont(dc, label, textFont, dmTextFlow::oneLine,
                                             grown ? wxSize(room.x, height / 8) : room);
    dc.SetFont(labelFitted);
    const wxSize labelSize = dc.GetTextExtent(label);
    const int numberTop = (height / 8) * 6;
    const wxFont numberFont =
        grown ? dmFittingFont(dc, number, textFont, dmTextFlow::oneLine,
                              wxSize(room.x, FrameRect().GetBottom() - frameWidth - numberTop))
              : labelFont;
    dc.SetFont(numberFont.GetPointSize() < labelFont.GetPointSize() ? labelFont : numberFont);
    const wxSize numberSize = dc.GetTextExtent(number);

    const int x0 = HalfLeft();
    const int cx = position == 0 ? width / 4 : (width / 4) * 3;
    const wxRect cleared(x0, (5 * height) / 8 - 5, width / 2, height - (5 * height) / 8);
    dc.DrawRectangle(cleared);
    const wxPoint numberAt(cx - numberSize.x / 2, numberTop);
    const wxPoint labelAt(cx - labelSize.x / 2, (height / 8) * 5);
    dc.DrawText(number, numberAt);
    wxRect painted = cleared.Union(wxRect(numberAt, numberSize));
    if (const wxString line = OvertimeText(); !line.empty())
    {
        // In what is left of the frame under the number, made smaller to fit, and kept off the band.
        const wxRect room(x0 + labelMargin + frameWidth, numberAt.y + numberSize.y, LabelRoom().x,
                          std::max(1, FrameRect().GetBottom() - frameWidth - (numberAt.y + numberSize.y)));
        dc.SetFont(dmFittingFont(dc, line, textFont, dmTextFlow::oneLine, room.GetSize()));
        const wxSize lineSize = dc.GetTextExtent(line);
        const wxDCClipper clip(dc, room);
        dc.DrawText(line, wxPoint(cx - lineSize.x / 2, room.y));
        painted.Union(room);
    }
    dc.SetFont(labelFitted);
    dc.DrawText(label, labelAt);
    shownLabel = label;
    labelRect = wxRect(labelAt, labelSize);

    painted.Union(wxRect(labelAt, labelSize));
    ForgetShown(painted);
    buffer->Flush(painted);
    // The clear above cut the frame's lower part away.
    if (toMove == 1)
        DrawFrame("WHITE");
}

// Inside the frame's band, from a pixel under it to a pixel above the digits' tops.
wxRect dmClockFace::DelayArea() const
{
    const wxRect frame = FrameRect();
    int digitsTop = frame.GetBottom();
    for (int i = 0; i < count; ++i)
        digitsTop = std::min(digitsTop, bounds[i].y);
    const int inset = frameWidth + 1;
    const int top = frame.y + inset;
    return wxRect(frame.x + inset, top, frame.width - 2 * inset, std::max(0, digitsTop - 1 - top));
}

void dmClockFace::ShowDelay(int seconds)
{
    if (seconds == delaySeconds)
        return;
    delaySeconds = seconds;
    if (shown == 1 && (seconds > 0 || delayDrawn))
        DrawDelay();
}

void dmClockFace::DrawDelay()
{
    wxDC& dc = buffer->DC();
    dc.SetPen(wxPen(dmNamedColour("BLACK"), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(dmNamedColour("BLACK"), wxBRUSHSTYLE_SOLID));
    wxRect painted = DelayArea();
    dc.DrawRectangle(painted);
    wxString text;
    if (flagMark == dmFlagMark::fallen)
        // TRANSLATORS: above the digits of the side whose time ran out.
        text = _("FLAG");
    else if (flagMark == dmFlagMark::fallenFirst)
        // TRANSLATORS: above the digits of the side whose time ran out first, when both have.
        text = _("FIRST FLAG");
    if (delaySeconds > 0)
    {
        if (!text.empty())
            text << "   ";
        // TRANSLATORS: above the digits while the simple delay runs: the free seconds left.
        text << wxString::Format(_("DELAY %d"), delaySeconds);
    }
    markLine = text;
    delayDrawn = !text.empty();
    if (delayDrawn && !painted.IsEmpty())
    {
        // A fallen flag in the flag's colour, so that it is seen from across the board.
        dc.SetTextForeground(dmNamedColour(flagMark == dmFlagMark::none ? "WHITE" : "RED"));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetFont(dmFittingFont(dc, text, textFont, dmTextFlow::oneLine, painted.GetSize()));
        const wxSize size = dc.GetTextExtent(text);
        const wxPoint at(painted.x + (painted.width - size.x) / 2, painted.y + (painted.height - size.y) / 2);
        // Clipped to the area: a text that does not fit even at the smallest size stays off the
        // frame and the digits.
        const wxDCClipper clip(dc, painted);
        dc.DrawText(text, at);
    }
    ForgetShown(painted);
    buffer->Flush(painted);
}

void dmClockFace::ShowOvertime(const dmOvertimeShown& line)
{
    if (line == overtime)
        return;
    overtime = line;
    ShowMoveNumber(moveNumber);
}

wxString dmClockFace::OvertimeText() const
{
    switch (overtime.kind)
    {
    case dmOvertimeKind::Periods:
        return wxString::Format(
            // TRANSLATORS: under the move number in byo-yomi: the periods left and each one's length in
            // seconds, as "3 x 30 s".
            _("%d x %d s"), overtime.count, overtime.periodMs / 1000);
    case dmOvertimeKind::Moves:
        if (!overtime.active)
            return {};
        return wxString::Format(
            // TRANSLATORS: under the move number in Canadian overtime: the moves still to make in the block.
            wxPLURAL("%d move", "%d moves", overtime.count), overtime.count);
    case dmOvertimeKind::None:
        break;
    }
    return {};
}

void dmClockFace::SetLowTime(bool low)
{
    if (low == lowTime)
        return;
    lowTime = low;
    const wxColour colour = dmNamedColour(low ? "RED" : "GREEN");
    for (auto& layout : elements)
        for (auto& [name, element] : layout)
            element->SetLitColour(colour);
    if (shown != 1)
        return;
    // Every lit segment changes colour: paint the elements whole.
    shownMasks.fill(unknownMask);
    ShowTime(time);
}

wxSize dmClockFace::LabelRoom() const
{
    return {width / 2 - 2 * (labelMargin + frameWidth), height};
}

wxRect dmClockFace::FrameRect() const
{
    return wxRect(HalfLeft(), height / 3, width / 2, height / 2);
}

void dmClockFace::SetSideIndex(int i)
{
    sideIndex = i;
    ShowMoveNumber(moveNumber);
}

void dmClockFace::DrawFrame(const wxString& colour)
{
    wxDC& dc = buffer->DC();
    const wxColour c = dmNamedColour(colour);
    dc.SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
    const wxRect frame = FrameRect();
    const int w = frameWidth;
    // Only the band is painted; elements that stay clear of it are untouched.
    const wxRect bands[] = {{frame.x, frame.y, frame.width, w},
                            {frame.x, frame.GetBottom() - w + 1, frame.width, w},
                            {frame.x, frame.y, w, frame.height},
                            {frame.GetRight() - w + 1, frame.y, w, frame.height}};
    for (const wxRect& band : bands)
    {
        dc.DrawRectangle(band);
        ForgetShown(band);
    }
    buffer->Flush(frame);
}

void dmClockFace::ShowActive()
{
    if (shown != 0)
        DrawFrame("WHITE");
    toMove = 1;
}

void dmClockFace::ShowIdle()
{
    if (shown != 0)
        DrawFrame("BLACK");
    toMove = 0;
}

void dmClockFace::SetToMove(bool flag)
{
    if (flag)
        ShowActive();
    else
        ShowIdle();
}

void dmClockFace::Redraw()
{
    const dmBackBuffer::Batch batch(TakeBuffer());
    shownMasks.fill(unknownMask);
    ShowTime(time);
    ShowMoveNumber(moveNumber);
    SetToMove(toMove == 1);
    if (delaySeconds > 0 || flagMark != dmFlagMark::none)
        DrawDelay();
}

void dmClockFace::SetFlagMark(dmFlagMark mark)
{
    if (mark == flagMark)
        return;
    flagMark = mark;
    if (built && shown == 1)
        DrawDelay();
}

const dmSegmentDisplay* dmClockFace::GetElement(const wxString& name) const
{
    const auto found = elements[current].find(name);
    return found == elements[current].end() ? nullptr : found->second.get();
}

#pragma once

#include <array>
#include <map>
#include <memory>

#include <wx/font.h>
#include <wx/string.h>

#include "display/segmentdisplay.h"
#include "engine/clockview.h"
#include "engine/time.h"

class wxWindow;

// The mark of a side whose flag has fallen; when both have, the one that fell first says so.
enum class dmFlagMark
{
    none,
    fallen,
    fallenFirst,
};

// The clock of one half of the main window: nine seven-segment elements for hours, minutes,
// seconds and tenths, the side's label and move number under them, and the frame that marks the
// side to move. Everything is drawn the moment it changes, into the window's backing bitmap.
// The layout follows the client size it is given, at construction and by SetLayoutSize: the digits
// as large as the width allows (and the height), and the texts scaled with them.
//
// With the leading zero hours hidden, a time under an hour is shown as minutes, seconds and tenths
// in the room the hours took too, which makes its digits larger; the face changes its layout when
// the time crosses the hour.
//
// A running clock shows a new time twenty times a second, and mostly only its tenths change, so
// ShowTime paints only the elements whose lit segments change; the backing bitmap keeps the rest.
// What each element shows is remembered from its last paint and forgotten whenever its pixels
// may have been painted over: Redraw, switching the face on, and the label area or the frame
// reaching into an element's bounds. Redraw always paints everything.
class dmClockFace : public dmClockView
{
public:
    // position: 0 left half, 1 right half. sideIndex: 0 labels the face "WHITE", else "BLACK" (in
    // the players' language).
    dmClockFace(int position, int sideIndex, wxWindow* window, int width, int height);

    void SetShown(int flag) override;
    void ShowTime(const dmTime& time) override;
    void ShowMoveNumber(int n) override;
    void SetSideIndex(int i) override;
    void ShowActive() override;
    void ShowIdle() override;
    void SetToMove(bool flag) override;
    // A running delay as a short line inside the frame, above the digits; 0 clears it.
    void ShowDelay(int seconds) override;
    // The overtime's line, under the move number: the periods left ("3 x 30 s") or, once the main
    // time is spent, the moves still to make in the block ("12 moves").
    void ShowOvertime(const dmOvertimeShown& overtime) override;
    // The overtime's line as the face shows it, in the players' language; empty when there is none.
    wxString OvertimeText() const;
    // A fallen flag, on the delay's line above the digits (never over them); none clears it.
    void SetFlagMark(dmFlagMark mark);
    dmFlagMark GetFlagMark() const { return flagMark; }
    // The text of the line above the digits as last painted (the flag and the delay), or empty.
    const wxString& GetMarkLine() const { return markLine; }
    // Low time: the digits in red instead of green. Repaints the digits when it changes.
    void SetLowTime(bool low);
    void Redraw();
    // Lays the face out again for a client area of that size; Redraw shows it.
    void SetLayoutSize(int width, int height);
    // Shows a time under an hour without its hours; the face is laid out again, and Redraw shows
    // it.
    void SetHideZeroHours(bool hide);
    bool HidesZeroHours() const { return hideZeroHours; }
    // The unit the digits are drawn at (a digit is four units high), of the layout shown now.
    int GetUnit() const { return units[current]; }
    // Whether the face shows minutes, seconds and tenths only (a time under an hour, hours hidden).
    bool ShowsMinutesOnly() const { return current == minutesOnly; }

    const dmTime& GetTime() const { return time; }
    int GetMoveNumber() const { return moveNumber; }
    bool IsToMove() const { return toMove != 0; }
    // The side's name as last painted, in the players' language, and where it was painted.
    const wxString& GetLabel() const { return shownLabel; }
    const wxRect& GetLabelRect() const { return labelRect; }
    // The room the side's name has: its half of the window, less the frame and a margin on each
    // side.
    wxSize LabelRoom() const;
    // The frame's outer edge (its half, from a third of the height to five sixths of it), and how
    // wide its band is.
    wxRect FrameRect() const;
    int GetFrameWidth() const { return frameWidth; }
    // Where the delay line is drawn: inside the frame, between its band and the digits.
    wxRect DelayArea() const;
    // The font the side's name, its move number and the delay line start from (a long text is
    // made smaller to fit): the size the original window has, larger with the digits in a larger
    // one.
    const wxFont& GetTextFont() const { return textFont; }
    static constexpr int labelMargin = 4;
    int GetDelay() const { return delaySeconds; }
    bool IsLowTime() const { return lowTime; }
    // The element of that name ("HOURS1" ... "TENTHS") in the layout shown now, or nullptr before
    // the face is built or when that layout has no such element.
    const dmSegmentDisplay* GetElement(const wxString& name) const;

private:
    static constexpr int elementCount = 9;
    // The elements of a time with its hours: all of them; without: up to the minutes' tens.
    static constexpr int minutesOnlyCount = 6;
    static constexpr int unknownMask = -1; // SegmentMask never gives it
    enum Layout
    {
        withHours,
        minutesOnly,
    };

    void Build();
    // Makes the elements of a layout at that unit from right to left, the first a step left of
    // `right`; returns where the last one stands.
    int Place(Layout layout, int u, int right);
    // Lays the face out for the time it shows (with its hours or without), clears the other
    // layout's digits and draws everything again.
    void SwitchLayout();
    // The window's backing bitmap, found once.
    dmBackBuffer& TakeBuffer();
    void DrawFrame(const wxString& colour);
    // Paints the delay line (cleared, and its text while a delay runs).
    void DrawDelay();
    int HalfLeft() const;
    // Forgets what the elements whose bounds reach into the rectangle show.
    void ForgetShown(const wxRect& painted);

    wxWindow* window;
    dmBackBuffer* buffer = nullptr; // the window's, once drawn or built
    // Both layouts' elements (the second only while hours are hidden), each layout's unit; the
    // one shown is `current`, and `count` of its elements are in use.
    std::array<std::map<wxString, std::unique_ptr<dmSegmentDisplay>>, 2> elements;
    std::array<int, 2> units{1, 1};
    Layout current = withHours;
    int count = elementCount;
    // The elements in use in the order ShowTime sets them, the segment mask each one shows on
    // screen (or unknownMask), and for each the later elements whose bounds meet its own: painting
    // one paints over such a neighbour, which must then be painted again, after it, as a full
    // ShowTime would.
    std::array<dmSegmentDisplay*, elementCount> ordered{};
    std::array<wxRect, elementCount> bounds;
    std::array<int, elementCount> shownMasks{};
    std::array<int, elementCount> overlapsLater{};
    dmTime time;
    int moveNumber = 1;
    int position;
    int sideIndex;
    int height;
    int width;
    int shown = 0;
    int built = 0;
    int toMove = 0;
    int delaySeconds = 0;
    dmOvertimeShown overtime;
    int frameWidth = 1;
    bool delayDrawn = false; // the delay line's area holds text that a clear must remove
    dmFlagMark flagMark = dmFlagMark::none;
    wxString markLine;
    bool lowTime = false;
    bool hideZeroHours = false;
    wxFont labelFont; // at the original window's size
    wxFont textFont;  // labelFont scaled with the digits
    wxString shownLabel;
    wxRect labelRect;
};

#pragma once

#include <wx/object.h>

class dmTimeControl;

// The charging policy of one period: what happens to the clocks while a move runs, when it is
// completed, when the clock is halted without a move, and when the period starts. Deltas are
// signed millisecond counts, negative when time is taken from the side to move.
class dmTimeAdjuster : public wxObject
{
public:
    void SetControl(dmTimeControl* period) { control = period; }

    virtual void OnPeriodStart() {}
    virtual void OnTick(int d) = 0;
    virtual void OnMoveDone(int d) = 0;
    virtual void OnHalt(int d) = 0;
    virtual void SetAmount(int ms) = 0;
    virtual int GetAmount() const = 0;

protected:
    dmTimeControl* control = nullptr;

    wxDECLARE_ABSTRACT_CLASS(dmTimeAdjuster);
};

// Shared storage of the amount for the modes that have one. Deliberately without run-time class
// information of its own: the six modes are registered directly on dmTimeAdjuster, so the
// toolkit's class tree has exactly one level below it.
class dmAmountAdjuster : public dmTimeAdjuster
{
public:
    void SetAmount(int ms) override { amount = ms; }
    int GetAmount() const override { return amount; }

protected:
    int amount = 0;
};

class dmStandardAdjuster : public dmTimeAdjuster
{
public:
    void OnTick(int d) override;
    void OnMoveDone(int d) override;
    void OnHalt(int d) override;
    void SetAmount(int) override {}
    int GetAmount() const override { return 0; }

private:
    wxDECLARE_DYNAMIC_CLASS(dmStandardAdjuster);
};

class dmIncrementAdjuster : public dmAmountAdjuster
{
public:
    void OnTick(int d) override;
    void OnMoveDone(int d) override;
    void OnHalt(int d) override;

private:
    wxDECLARE_DYNAMIC_CLASS(dmIncrementAdjuster);
};

class dmIncrementBeforeAdjuster : public dmAmountAdjuster
{
public:
    void OnPeriodStart() override;
    void OnTick(int d) override;
    void OnMoveDone(int d) override;
    void OnHalt(int d) override;

private:
    wxDECLARE_DYNAMIC_CLASS(dmIncrementBeforeAdjuster);
};

class dmBronsteinAdjuster : public dmAmountAdjuster
{
public:
    void OnTick(int d) override;
    void OnMoveDone(int d) override;
    void OnHalt(int d) override;

private:
    wxDECLARE_DYNAMIC_CLASS(dmBronsteinAdjuster);
};

class dmHourglassAdjuster : public dmTimeAdjuster
{
public:
    void OnTick(int d) override;
    void OnMoveDone(int d) override;
    void OnHalt(int d) override;
    void SetAmount(int) override {}
    int GetAmount() const override { return 0; }

private:
    wxDECLARE_DYNAMIC_CLASS(dmHourglassAdjuster);
};

class dmGongAdjuster : public dmAmountAdjuster
{
public:
    void OnPeriodStart() override;
    void OnTick(int d) override;
    void OnMoveDone(int d) override;
    void OnHalt(int d) override;

private:
    wxDECLARE_DYNAMIC_CLASS(dmGongAdjuster);
};

// The adjuster for a control type code: 1 add after, 2 add before, 3 Bronstein, 4 hourglass,
// 5 gong; any other code is standard. The amount is set for the modes that have one.
dmTimeAdjuster* dmCreateAdjuster(int controlType, int amount);

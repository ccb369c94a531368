#pragma once
// The reports of the profile and stage-discharge editors. DischargeFrequencyReport lists a
// discharge-frequency profile set (the discharge and stage of every profile at every cross
// section, each profile's pair of columns headed by its exceedance probability),
// StageFrequencyReport a stage-frequency set (stages only), RatingCurveReport a stage-discharge
// function with its error-limit stages, lowest first. Each keeps a copy of what it lists and
// frees itself when closed.

#include "ProfilePlots.h"

#include "ResultWindowBases.h"

#include "RatingCurve.h"
#include "Wsp.h"

class ProfileReport : public ShowingWindow<ReportDialog, Wsp> {
    Q_OBJECT
public:
    // Without a set: the beep, and no window.
    void Open() override;

protected:
    // The header's placeholders, then the rows of the sections (station, invert) with the
    // profile columns the report fills.
    void FillSections();
    virtual void FillProfiles(Table& table, int section) = 0;
    virtual void TitleProfileColumns(Table& table) = 0;
    const Wsp& Set() { return Shown(); }
};

class DischargeFrequencyReport : public ProfileReport {
    Q_OBJECT

protected:
    void FillProfiles(Table& table, int section) override;
    void TitleProfileColumns(Table& table) override;
};

class StageFrequencyReport : public ProfileReport {
    Q_OBJECT

protected:
    void FillProfiles(Table& table, int section) override;
    void TitleProfileColumns(Table& table) override;
};

// Error limits that cannot be computed are told and no window opens.
class RatingCurveReport : public ShowingWindow<ReportDialog, RatingCurve> {
    Q_OBJECT
public:
    void Open() override;
};

// The title of a discharge or stage column: the message "Q" or "Stage" with the unit text of the
// open study's system of units; empty when no study is open.
QString profileColumnTitle(bool discharge);

// The frequency report of a set: "DischargeFrequencyReport" for data type 1, else
// "StageFrequencyReport".
void openProfileReport(const Wsp& set, const SelectionNames& names, kit::Window* over);
void openRatingCurveReport(const RatingCurve& function, const SelectionNames& names, kit::Window* over);

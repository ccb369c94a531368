#pragma once
// An aggregated stage-damage function of one plan, analysis year, stream, damage reach and
// damage category: damage against stage at the reach, with its uncertainty, for the five
// components (0 structure, 1 content, 2 other, 3 car, 4 total). A new function has no date and
// counts as not computed until it is dated.

#include "DamageFunctionBase.h"

#include <string>
#include <string_view>

class AggregateDamageFunction : public DamageFunctionBase {
public:
    AggregateDamageFunction() { setValidity(0); }
    AggregateDamageFunction(const AggregateDamageFunction&) = default;
    AggregateDamageFunction& operator=(const AggregateDamageFunction&) = default;
    ~AggregateDamageFunction() override = default;

    void clear() override { DamageFunctionBase::clear(); }
    // 39 for a function not computed; then the object check (25, 30) and the total table's
    // check (28, 36, 60, and 25 for a row without the deviation or limits its error type needs).
    [[nodiscard]] int validate() override;

    // The date (up to the first control character, at most 80 characters, trailing blanks cut);
    // the function counts as computed. The out-of-date flag is not touched. 0.
    int setComputedDate(std::string_view text);
    int getComputedDate(std::string& text, int& validity) const;

    // The stage-damage engine notes in the meta data of each function it stores that it computed
    // it: such a function goes out of date with the profiles, frequency, stage-discharge and levee
    // functions it was computed from. One typed, imported or converted carries no such note.
    static constexpr std::string_view kComputedNote = "Computed from the structure inventory.";
    static bool isComputedNote(std::string_view metaData);
    bool isComputedByEngine() const { return isComputedNote(getMetaData()); }
    void noteComputedByEngine() { setMetaData(kComputedNote); }
    // A function stored by any other way than the engine's: its note goes, other meta data stays.
    void clearComputedNote();
};

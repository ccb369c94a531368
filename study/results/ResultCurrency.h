#pragma once
// Whether a stored result still holds: an expected-annual-damage result or an equivalent result is
// current while it is valid, is not marked out of date, and holds a value for every damage category
// the study holds now. A result computed before a category was added holds none for it: the
// computation from scratch would give the category a stage-damage function at every reach that has
// stages, and a value in every result, so such a result is no more current than one a store marked.
// A category renamed or given another price factor keeps its id: the results hold it still.
//
// This is the one rule of a result's currency: eqadrun's check of the expected annual damage it
// computes from, the lines that send the user on, tabout's lists and the '+' of every report row
// (RowMark) ask it. It only reads.
//
//     ResultCurrency currency(getStudy());
//     if (!currency.isCurrent(result)) ...   // compute it again

#include <vector>

class EADResult;
class EquivalentResults;
class Study;

class ResultCurrency {
public:
    // The damage categories the study holds as it is constructed (none without a study or an open
    // category list).
    explicit ResultCurrency(Study* study);

    // Valid, not out of date (EADResult::validate) and a value for every damage category.
    bool isCurrent(EADResult& result) const;
    // As read from its table: valid (the VALIDITY its record holds) and a value for every damage
    // category.
    bool isCurrent(const EquivalentResults& result) const;

    // Whether the result lists a value for every damage category of the study.
    bool holdsEveryCategory(const EADResult& result) const;
    bool holdsEveryCategory(const EquivalentResults& result) const;

private:
    bool holdsEvery(const std::vector<int>& ids) const;

    std::vector<int> m_categoryIds;
};

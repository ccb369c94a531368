#pragma once
// The state of a report row: current, marked ('+': something its figures stand on is not current) or,
// for a total, without a figure (a row it sums has no result to show). A report notes through one
// RowMark every result the row reads: its own, the Without plan's it measures against or sums (of
// that year, of every year, of every reach), whether its target stage came from a Without result that
// is not current (WithoutTargetStage), and for a total row the rows it sums. A result is current as
// ResultCurrency says: valid, not out of date and holding a value for every damage category of the
// study. An absent result marks nothing: the report notes it as missing, its figures are shown
// missing, and a total over it shows no figure (its '+' still comes only from rows that are marked).
//
// Who asks it: the report objects of analysis/ (CategoryColumnReports, YearColumnReports,
// DamageReducedReports, ProjectPerformanceReports, DataManagementSummaries), which the result windows
// show and write into the results log; the histogram blocks of the results log (Gui/results/
// ExpectReports.cpp); and every writer of tabout (UtilityPrograms/TaboutDriver.cpp). A window and
// tabout's file of the same report so mark the same rows. The reach reports (ReachResultReports)
// keep their own mark through ResultCurrency. The missing state is asked by the stream totals of the
// reports by categories and reaches; the other reports keep their own rule for a sum over a reach
// without a result, which shows no figure too.
//
//     RowMark row(currency);
//     row.note(planResult);
//     row.note(withoutResult);
//     stream.noteRow(row);
//     if (row.marked()) ...   // '+' in front of the row
//     if (stream.missing()) ... // the total shows no figure

class EADResult;
class EquivalentResults;
class ResultCurrency;

class RowMark {
public:
    explicit RowMark(const ResultCurrency& currency) : mp_currency(&currency) {}

    // A result the row reads: true when it is not current, which marks the row.
    bool note(EADResult& result);
    bool note(const EquivalentResults& result);
    // Something else the row's figures stand on is not current (when `outOfDate`): a target stage
    // taken from a Without result that is not. Answers `outOfDate`.
    bool noteOutOfDate(bool outOfDate);
    // The row has no result to show: its figures are missing, and so are those of a total over it.
    void noteMissing() { m_missing = true; }
    // A row the total row sums: its mark, and whether it has no result to show.
    void noteRow(const RowMark& row);

    bool marked() const { return m_marked; }
    bool missing() const { return m_missing; }
    // The mark, the accumulator then cleared (both states) for the next row.
    bool take();

private:
    const ResultCurrency* mp_currency;
    bool m_marked = false;
    bool m_missing = false;
};

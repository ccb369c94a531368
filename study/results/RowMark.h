#pragma once
// The '+' of a report row: a row is shown out of date while anything its figures stand on is not
// current. A report notes through one RowMark every result the row reads: its own, the Without
// plan's it measures against or sums (of that year, of every year, of every reach), whether its
// target stage came from a Without result that is not current (WithoutTargetStage), and for a total
// row the marks of the rows it sums. A result is current as ResultCurrency says: valid, not out of
// date and holding a value for every damage category of the study. An absent result is noted by
// nobody: its figures are shown missing, and it marks nothing.
//
// The windows' report objects, the blocks the result windows write to the results log and every
// writer of tabout mark their rows through it, so that a window and tabout's file of the same report
// mark the same rows.
//
//     RowMark row(currency);
//     row.note(planResult);
//     row.note(withoutResult);
//     stream.noteRow(row);
//     if (row.marked()) ...   // '+' in front of the row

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
    // A row the total row sums.
    void noteRow(const RowMark& row) { noteOutOfDate(row.marked()); }

    bool marked() const { return m_marked; }
    // The mark, the accumulator then cleared for the next row.
    bool take();

private:
    const ResultCurrency* mp_currency;
    bool m_marked = false;
};

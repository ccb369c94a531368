#pragma once
// Shared text and number operations: the fixed-width field texts of the study objects and table
// managers, token scanning for the text importers, table interpolation and an axis scale of even
// values.

#include <string>
#include <string_view>
#include <vector>

// Removes trailing blanks and NULs in place. A length below 1 means the whole text; a length at
// which the text has not ended shows the notice "A character string is too long for its field"
// and cuts the text to that length before trimming.
void trimTrailingBlanks(std::string& text, int length = 0);

// Strips leading blanks and tabs and trailing blanks in place (a trailing tab stays); a text of
// blanks and tabs only becomes empty.
void trimBlanks(std::string& text);

// Copies with trimTrailingBlanks (whole text) and trimBlanks applied, for use inside expressions.
std::string trimmedTrailingBlanks(std::string text);
std::string trimmedBlanks(std::string_view text);

// The fixed-width form of a field of the given width: at most width - 1 characters of the
// source, blank-padded to width - 1.
void copyPadded(std::string& destination, std::string_view source, int width);
std::string padded(std::string_view source, int width);

// Copies the first min(destination length, source length, size - 1) characters of the source:
// a blank-filled destination never grows. Returns the destination.
std::string& copyIntoField(std::string& destination, std::string_view source, int size);

// The text with its letters upper-cased, as the study compares names and keywords.
std::string upperCased(std::string_view text);
// Whether the texts are equal, letter case aside.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The items as a sentence lists them: "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items);

int maxOf3Int(int a, int b, int c);

// One token found by TextUtil::splitTokens: first and last position, length.
struct TextToken {
    int first = -1;
    int last = -1;
    int length = 0;
};

class TextUtil {
public:
    TextUtil();

    // Stores the mode upper-cased (at most 63 characters); 0 for "PC" or "UNIX", else 1.
    [[nodiscard]] int setLineEndMode(std::string_view mode);
    const std::string& getLineEndMode() const { return m_lineEndMode; }

    // The first and last position of the token in [from, to]; first stays -1 when there is
    // none. Leading tabs are skipped, a trailing tab counts towards the last position.
    void tokenBounds(std::string_view line, int from, int to, int& first, int& last) const;
    // Position of the first character that is neither blank nor tab, -1 when none.
    int firstNonBlank(std::string_view text) const;

    // Tokens separated by blanks and tabs in [start, end]. At most capacity tokens are stored
    // in the caller's arrays; scanning stops when they are full. Returns the number stored.
    [[nodiscard]] int splitTokens(std::string_view line, int start, int end, int* firsts, int* lasts, int* lengths,
                                  int capacity) const;
    std::vector<TextToken> splitTokens(std::string_view line, int start, int end) const;

    // The token of [from, to] in a field of width size (at most size - 1 characters, blank
    // padded); no token gives an empty field.
    std::string& extractField(std::string_view line, int from, int to, std::string& destination,
                              int size) const;
    // As extractField; returns the number of characters copied (0 when no token).
    int extractFieldCount(std::string_view line, int from, int to, std::string& destination,
                          int size) const;

    // Linear interpolation in a table of count points, ascending or descending; x outside the
    // table takes the end ordinate (nothing is extrapolated). 0, -1 for no points and -2 for one
    // point (y not written).
    [[nodiscard]] int interpolate(double x, int count, const double* abscissae, const double* ordinates,
                                  double& y) const;
    [[nodiscard]] int interpolateFloat(double x, int count, const float* abscissae, const float* ordinates,
                                       double& y) const;

    // Fractions at or below this mark say that no interval was found.
    static constexpr double kNoInterval = -9.0e32;
    static constexpr double kSinglePoint = -9.01e32;
    static constexpr double kBelowTable = -9.02e32;
    static constexpr double kAboveTable = -9.03e32;

    // As interpolate, also giving the interval's upper and lower index and the fraction. A real
    // interval has a fraction above -1e30.
    [[nodiscard]] int findInterval(double x, int count, const double* abscissae, const double* ordinates, double& y,
                                   int& upper, int& lower, double& fraction) const;

    // An axis of count even values from start to end in steps of step that spans [a, b]:
    // the smallest step 10^e x multiplier (multipliers in the given order; none given means
    // 1, 2, 5), and for it the smallest count from minCount to maxCount. Returns 0, or -1 with
    // count 0 when no step up to 10^20 spans the range.
    int niceScale(int minCount, int maxCount, const double* multipliers, int multiplierCount,
                  double a, double b, int& count, double& start, double& end,
                  double& step) const;

    static double maxOf3(double a, double b, double c);
    static double minOf3(double a, double b, double c);
    static int maxOf3Int(int a, int b, int c);
    static int minOf3Int(int a, int b, int c);

private:
    std::string m_lineEndMode;
};

// A counted handle on the process-wide TextUtil and its scratch text, which live from the first
// handle to the last.
class TextUtilRef {
public:
    TextUtilRef();
    ~TextUtilRef();
    TextUtilRef(const TextUtilRef&);
    TextUtilRef& operator=(const TextUtilRef&) = default;

    TextUtil& get() const;
    TextUtil* operator->() const { return &get(); }
    // The shared scratch text, grown to at least the given length plus 10.
    std::string& scratch(std::size_t length) const;

    static int userCount();
};

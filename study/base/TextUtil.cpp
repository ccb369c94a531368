/*
 * Trims, pads and copies text fields, splits lines into blank-separated tokens, interpolates
 * linearly in rising or falling tables and picks round steps for a scale. Text positions are
 * zero-based and position ranges include both ends, while the width and size arguments count one
 * place more than the characters they let through. One TextUtil instance and one scratch string
 * are shared by the TextUtilRef objects: the first creates the instance, and the last to go frees
 * both.
 */
#include "TextUtil.h"

#include "HostServices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace {

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Linear interpolation inside one interval. A zero-width interval takes the midpoint, as
// findInterval does, rather than dividing by zero.
double fractionOf(double x, double x0, double x1)
{
    const double width = x1 - x0;
    if (std::fabs(width) < 1e-20)
        return 0.5;
    return (x - x0) / width;
}

// Returns -1 for an empty table and -2 for a single point, leaving y alone in both cases. Beyond
// either end y takes that end's ordinate, without extrapolation. With xs {0, 10, 20}, ys {0, 100,
// 400} and x = 15, the walk stops at i = 2, the fraction is 0.5 and y becomes 250.
template <typename T>
int interpolateTable(double x, int count, const T* xs, const T* ys, double& y)
{
    if (count < 1)
        return -1;
    if (count == 1)
        return -2;
    const int n = count;
    // The two end abscissae alone decide the direction, so the table must run one way throughout.
    // Equal ends take the falling branch, where xs {2, 2} at x = 2 gives the midpoint of the
    // ordinates.
    if (xs[n - 1] > xs[0]) {
        if (x < xs[0]) {
            y = ys[0];
        } else if (x > xs[n - 1]) {
            y = ys[n - 1];
        } else {
            for (int i = 1; i < n; ++i) {
                if (xs[i] >= x) {
                    y = ys[i - 1] + fractionOf(x, xs[i - 1], xs[i]) * (ys[i] - ys[i - 1]);
                    break;
                }
            }
        }
    } else {
        if (x < xs[n - 1]) {
            y = ys[n - 1];
        } else if (x > xs[0]) {
            y = ys[0];
        } else {
            // Walks from the small end, so that here too the first abscissa not below x closes the
            // interval.
            for (int j = n - 2; j >= 0; --j) {
                if (xs[j] >= x) {
                    y = ys[j + 1] + fractionOf(x, xs[j + 1], xs[j]) * (ys[j] - ys[j + 1]);
                    break;
                }
            }
        }
    }
    return 0;
}

} // namespace

void trimTrailingBlanks(std::string& text, int length)
{
    // A length below 1 sets no limit. The cut comes before the trimming, so blanks it exposes go
    // too: "ab cd" with length 3 ends as "ab".
    if (length >= 1 && static_cast<std::size_t>(length) < text.size()) {
        showNotice("A character string is too long for its field");
        text.resize(static_cast<std::size_t>(length));
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
}

// Tabs are dropped in front but kept at the end, where the walk stops at the first character that
// is not a space.
void trimBlanks(std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && isBlankOrTab(text[begin]))
        ++begin;
    text.erase(0, begin);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

std::string trimmedTrailingBlanks(std::string text)
{
    trimTrailingBlanks(text);
    return text;
}

std::string trimmedBlanks(std::string_view text)
{
    std::string copy(text);
    trimBlanks(copy);
    return copy;
}

std::string upperCased(std::string_view text)
{
    std::string result(text);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 may have.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Gives exactly width - 1 characters, cut or filled with spaces: "ab" at width 5 becomes "ab" and
// two spaces. A width of 1 or less gives an empty text.
void copyPadded(std::string& destination, std::string_view source, int width)
{
    const std::size_t room = width > 1 ? static_cast<std::size_t>(width - 1) : 0;
    destination.assign(source.substr(0, std::min(room, source.size())));
    destination.resize(room, ' ');
}

std::string padded(std::string_view source, int width)
{
    std::string result;
    copyPadded(result, source, width);
    return result;
}

// The present length of the destination is a limit as well as size - 1, so the text can shrink but
// not grow: "abcdef" copied over a 4-character text with size 10 leaves "abcd", and an empty
// destination stays empty.
std::string& copyIntoField(std::string& destination, std::string_view source, int size)
{
    const std::size_t room = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
    const std::size_t n = std::min({destination.size(), source.size(), room});
    destination.assign(source.substr(0, n));
    return destination;
}

int maxOf3Int(int a, int b, int c) { return std::max({a, b, c}); }

// Joins with commas and a final "and": three items read "a, b and c", two read "a and b", and no
// items give an empty text.
std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

TextUtil::TextUtil() : m_lineEndMode("PC") {}

// The upper-cased mode, cut to 63 characters, is stored even when it is not one of the two known
// ones; the return of 1 is the only sign of that.
int TextUtil::setLineEndMode(std::string_view mode)
{
    m_lineEndMode.assign(mode.substr(0, std::min<std::size_t>(mode.size(), 63)));
    for (char& c : m_lineEndMode)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return (m_lineEndMode == "PC" || m_lineEndMode == "UNIX") ? 0 : 1;
}

// Finds the outer bounds of the whole field, inner blanks included: "  ab cd " over 0 to 7 gives 2
// and 6. A tab never starts the field but does extend its end, so a range of tabs alone leaves
// first at -1 with last set; callers must test first.
void TextUtil::tokenBounds(std::string_view line, int from, int to, int& first, int& last) const
{
    first = -1;
    last = -1;
    const int size = static_cast<int>(line.size());
    for (int p = std::max(from, 0); p <= to && p < size; ++p) {
        const char c = line[static_cast<std::size_t>(p)];
        if (c == ' ')
            continue;
        last = p;
        if (c != '\t' && first == -1)
            first = p;
    }
}

int TextUtil::firstNonBlank(std::string_view text) const
{
    for (std::size_t p = 0; p < text.size(); ++p)
        if (!isBlankOrTab(text[p]))
            return static_cast<int>(p);
    return -1;
}

// Writes each token's first and last position and its length into the caller's arrays, at most
// capacity of them, and returns how many it wrote. The count rises when a token closes, not when
// it starts.
int TextUtil::splitTokens(std::string_view line, int start, int end, int* firsts, int* lasts,
                          int* lengths, int capacity) const
{
    const int size = static_cast<int>(line.size());
    int count = 0;
    bool inToken = false;
    int lastWalked = -1;
    for (int p = std::max(start, 0); p <= end && p < size; ++p) {
        lastWalked = p;
        const char c = line[static_cast<std::size_t>(p)];
        if (!inToken) {
            if (isBlankOrTab(c))
                continue;
            if (count >= capacity)
                break; // the caller's arrays are full
            firsts[count] = p;
            inToken = true;
        } else if (isBlankOrTab(c)) {
            lasts[count++] = p - 1;
            inToken = false;
            continue;
        }
        // A token running to the end of the line has no blank after it to close it. A token's
        // opening character also reaches this test, so a one-character token in the last place is
        // closed as well.
        if (p == size - 1) {
            lasts[count++] = p;
            inToken = false;
        }
    }
    // The range ended inside a token, which is cut there: "ab cd" over 0 to 3 gives "ab" and "c".
    if (inToken)
        lasts[count++] = lastWalked;
    for (int t = 0; t < count; ++t)
        lengths[t] = lasts[t] - firsts[t] + 1;
    return count;
}

std::vector<TextToken> TextUtil::splitTokens(std::string_view line, int start, int end) const
{
    // Tokens need a blank between them, so this is the most a line can hold: "a b c" has 5
    // characters and 5 / 2 + 1 = 3 tokens. The arrays therefore never fill early.
    const int most = static_cast<int>(line.size()) / 2 + 1;
    std::vector<int> firsts(static_cast<std::size_t>(most));
    std::vector<int> lasts(firsts.size());
    std::vector<int> lengths(firsts.size());
    const int count =
        splitTokens(line, start, end, firsts.data(), lasts.data(), lengths.data(), most);
    std::vector<TextToken> tokens;
    tokens.reserve(static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t)
        tokens.push_back({firsts[static_cast<std::size_t>(t)], lasts[static_cast<std::size_t>(t)],
                          lengths[static_cast<std::size_t>(t)]});
    return tokens;
}

std::string& TextUtil::extractField(std::string_view line, int from, int to,
                                    std::string& destination, int size) const
{
    extractFieldCount(line, from, to, destination, size);
    return destination;
}

// Returns the number of characters copied, at most size - 1; a field with nothing but blanks and
// tabs gives 0 and an empty destination.
int TextUtil::extractFieldCount(std::string_view line, int from, int to, std::string& destination,
                                int size) const
{
    int first = -1;
    int last = -1;
    tokenBounds(line, from, to, first, last);
    destination.clear();
    if (first < 0 || last < first)
        return 0;
    const int room = std::max(size - 1, 0);
    const int n = std::min(last - first + 1, room);
    destination.assign(line.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(n)));
    return n;
}

int TextUtil::interpolate(double x, int count, const double* abscissae, const double* ordinates,
                          double& y) const
{
    return interpolateTable(x, count, abscissae, ordinates, y);
}

int TextUtil::interpolateFloat(double x, int count, const float* abscissae,
                               const float* ordinates, double& y) const
{
    return interpolateTable(x, count, abscissae, ordinates, y);
}

// Follows the same rules as interpolateTable and also reports where x fell. Outside the table, or
// with a single point, both positions name the same entry and fraction holds a marker constant
// instead of a share, so test it before using it as a weight. An x equal to an inner abscissa
// belongs to the interval that ends there in the direction of rising x, with fraction 1. y is not
// set when the return is negative.
int TextUtil::findInterval(double x, int count, const double* xs, const double* ys, double& y,
                           int& upper, int& lower, double& fraction) const
{
    upper = -1;
    lower = -1;
    fraction = kNoInterval;
    if (count < 1)
        return -1;
    if (count == 1) {
        upper = 0;
        lower = 0;
        fraction = kSinglePoint;
        return -2;
    }
    const int n = count;
    if (xs[n - 1] > xs[0]) {
        if (x < xs[0]) {
            y = ys[0];
            upper = lower = 0;
            fraction = kBelowTable;
        } else if (x > xs[n - 1]) {
            y = ys[n - 1];
            upper = lower = n - 1;
            fraction = kAboveTable;
        } else {
            for (int i = 1; i < n; ++i) {
                if (xs[i] >= x) {
                    upper = i;
                    lower = i - 1;
                    fraction = fractionOf(x, xs[i - 1], xs[i]);
                    y = ys[i - 1] + fraction * (ys[i] - ys[i - 1]);
                    break;
                }
            }
        }
    } else {
        if (x < xs[n - 1]) {
            y = ys[n - 1];
        } else if (x > xs[0]) {
            y = ys[0];
        } else {
            for (int j = n - 2; j >= 0; --j) {
                if (xs[j] >= x) {
                    // In a falling table the interval runs from position j + 1 (lower) to j
                    // (upper), so that y = y[lower] + fraction * (y[upper] - y[lower]) holds in
                    // both directions.
                    upper = j;
                    lower = j + 1;
                    fraction = fractionOf(x, xs[j + 1], xs[j]);
                    y = ys[j + 1] + fraction * (ys[j] - ys[j + 1]);
                    break;
                }
            }
        }
    }
    return 0;
}

// Tries steps of a power of ten times each multiplier, and for each step the counts from smallest
// to largest, and takes the first scale that covers both values. Multipliers should therefore
// rise, or a larger step may win. For 3 and 17 with a count of 5, step 2 reaches too short and
// step 5 gives 0 to 20. When nothing fits, count is 0, the return is -1 and the other outputs mean
// nothing.
int TextUtil::niceScale(int minCount, int maxCount, const double* multipliers,
                        int multiplierCount, double a, double b, int& count, double& start,
                        double& end, double& step) const
{
    static constexpr double defaultMultipliers[] = {1.0, 2.0, 5.0};
    const double* mults = defaultMultipliers;
    int nMults = 3;
    if (multipliers != nullptr && multiplierCount >= 1) {
        mults = multipliers;
        nMults = std::min(multiplierCount, 10);
    }
    const int m = minCount < 1 ? 10 : minCount;
    const int most = (maxCount < 1 || maxCount < m) ? m : maxCount;

    double lo = std::min(a, b);
    double hi = std::max(a, b);
    // Equal values get a range of 1 so that a step can be found. Otherwise the low end moves down
    // slightly, so a value lying on a step gets a start below it.
    if (std::fabs(hi - lo) < 1e-19)
        hi = lo + 1.0;
    else
        lo -= 1e-7 * std::fabs(hi - lo);

    for (int e = -20; e <= 20; ++e) {
        const double decade = std::pow(10.0, e);
        for (int k = 0; k < nMults; ++k) {
            step = decade * mults[k];
            for (int c = m; c <= most; ++c) {
                if (lo + (c - 1) * step > hi) {
                    // trunc rounds toward zero, so a negative low end is first moved down one
                    // step: -3 with step 5 gives trunc(-1.6) = -1 and a start of -5.
                    start = lo >= 0.0 ? step * std::trunc(lo / step)
                                      : step * std::trunc((lo - step) / step);
                    end = start + (c - 1) * step;
                    // Rounding the start down can pull the end back to the high value or below it.
                    // For 9 and 16 with 5 positions, step 2 passes the first test but runs 8 to
                    // 16, so the search goes on to step 5.
                    if (end > hi) {
                        count = c;
                        return 0;
                    }
                }
            }
        }
    }
    count = 0;
    return -1;
}

double TextUtil::maxOf3(double a, double b, double c) { return std::max({a, b, c}); }
double TextUtil::minOf3(double a, double b, double c) { return std::min({a, b, c}); }
int TextUtil::maxOf3Int(int a, int b, int c) { return std::max({a, b, c}); }
int TextUtil::minOf3Int(int a, int b, int c) { return std::min({a, b, c}); }

namespace {

struct SharedTextUtil {
    int users = 0;
    std::unique_ptr<TextUtil> instance;
    std::string scratch;
};

// A function-local static is built on first use, so a TextUtilRef constructed during static
// initialization finds it ready, and it outlives that object.
SharedTextUtil& shared()
{
    static SharedTextUtil state;
    return state;
}

void addUser()
{
    SharedTextUtil& s = shared();
    ++s.users;
    if (!s.instance)
        s.instance = std::make_unique<TextUtil>();
}

} // namespace

TextUtilRef::TextUtilRef() { addUser(); }

// A copy counts as a user of its own, since its destructor takes one away.
TextUtilRef::TextUtilRef(const TextUtilRef&) { addUser(); }

TextUtilRef::~TextUtilRef()
{
    SharedTextUtil& s = shared();
    if (--s.users <= 0) {
        s.users = 0;
        s.instance.reset();
        // Swapping with an empty string gives up the storage, which clear() would normally keep.
        std::string().swap(s.scratch);
    }
}

// The instance exists while any TextUtilRef does. Don't keep the reference beyond the last one: a
// later first user gets a new instance with the line-end mode back at "PC".
TextUtil& TextUtilRef::get() const { return *shared().instance; }

// Only capacity is assured, not size or content: the text still holds what its previous user left.
// Every caller gets the same string, so another use overwrites it, and a larger request may move
// its storage.
std::string& TextUtilRef::scratch(std::size_t length) const
{
    std::string& text = shared().scratch;
    if (text.capacity() < length + 10)
        text.reserve(length + 10);
    return text;
}

int TextUtilRef::userCount() { return shared().users; }

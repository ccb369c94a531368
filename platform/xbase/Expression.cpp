/*
 * Turns the text of an xBase expression into a typed tree and works out its value from record
 * buffers. Expression::parse runs a recursive-descent Parser, which pulls tokens one at a time
 * from the Lexer, asks the caller's resolver about each field and checks operand types as it
 * builds nodes. evalNode then walks the tree and relies on those checks, so it has no error to
 * report. The key and filter queries at the end only look at the shape of the tree. A successful
 * parse has to come first: without a tree, evaluate returns a default Value and the queries answer
 * that nothing matched.
 */
#include "Expression.h"

#include "Bytes.h"
#include "NumberText.h"

#include <cctype>
#include <cmath>

namespace xb {

enum class Op { Field, Number, Text, Logical, Call, Add, Sub, Mul, Div, Neg,
                Eq, Ne, Lt, Le, Gt, Ge, And, Or, Not };

struct ExprNode {
    Op op = Op::Number;
    char type = 'N';  // result type
    // Worked out at parse time, before any record is read. The value may come out shorter: TRIM
    // takes over its argument's length here although it cuts blanks.
    int len = 0;      // static text length
    FieldRef ref;
    // The value of a number literal; in a STR call the number of decimals, in a SUBSTR call the
    // 1-based start.
    double num = 0;
    bool logical = false;
    std::string text;  // literal text or function name
    // Two operands for a binary operator, one for Neg and Not, and at most one for a call.
    std::vector<std::unique_ptr<ExprNode>> args;
};

namespace {

// Bad stands for text that makes no token. No grammar rule accepts it, so it fails the whole
// parse.
enum class Tok { End, Ident, Number, Text, LParen, RParen, Comma, Arrow, Plus, Minus, Star, Slash,
                 Eq, Ne, Lt, Le, Gt, Ge, And, Or, Not, True, False, Bad };

struct Token {
    Tok kind = Tok::End;
    std::string text;
    double num = 0;
};

// Keeps a reference to the text, not a copy, so the string has to outlive the lexer.
class Lexer {
public:
    explicit Lexer(const std::string& s) : s_(s) {}
    // Skips white space and returns the token at i_, leaving i_ just past it. At the end of the
    // text it returns End however often it is called.
    Token next() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
        Token t;
        if (i_ >= s_.size()) return t;
        char c = s_[i_];
        // On the last character compare sees a single character, which cannot equal a
        // two-character operator, so no bounds test is needed.
        auto two = [&](const char* p) { return s_.compare(i_, 2, p) == 0; };
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i_;
            // "$" and "#" may stand inside a field name (DF_DIRECT$); they never start one.
            while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '_' || s_[j] == '$' ||
                                     s_[j] == '#'))
                ++j;
            t.kind = Tok::Ident;
            t.text = upper(s_.substr(i_, j - i_));
            i_ = j;
            return t;
        }
        // A dot starts a number only when a digit follows, which keeps .5 apart from .T. and .AND.
        // further down.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
            size_t j = i_;
            while (j < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[j])) || s_[j] == '.')) ++j;
            t.kind = Tok::Number;
            t.num = parseNumber(s_.data() + i_, j - i_);
            i_ = j;
            return t;
        }
        if (c == '.') {  // .AND. .OR. .NOT. .T. .F.
            size_t j = s_.find('.', i_ + 1);
            // The longest words, AND and NOT, put the closing dot 4 places after the first. A dot
            // further away belongs to something else, so the text is refused here.
            if (j == std::string::npos || j - i_ > 4) { t.kind = Tok::Bad; return t; }
            std::string w = upper(s_.substr(i_ + 1, j - i_ - 1));
            i_ = j + 1;
            if (w == "AND") t.kind = Tok::And;
            else if (w == "OR") t.kind = Tok::Or;
            else if (w == "NOT") t.kind = Tok::Not;
            else if (w == "T" || w == "Y") t.kind = Tok::True;
            else if (w == "F" || w == "N") t.kind = Tok::False;
            else t.kind = Tok::Bad;
            return t;
        }
        if (c == '\'' || c == '"') {
            // The literal ends at the next quote of the same kind. There is no escape, but the
            // other kind may stand inside, as in "it's".
            size_t j = s_.find(c, i_ + 1);
            if (j == std::string::npos) { t.kind = Tok::Bad; return t; }
            t.kind = Tok::Text;
            t.text = s_.substr(i_ + 1, j - i_ - 1);
            i_ = j + 1;
            return t;
        }
        // The two-character operators are tried before the single ones; otherwise <= would come
        // out as Lt and Eq, and -> as Minus and Gt.
        if (two("->")) { i_ += 2; t.kind = Tok::Arrow; return t; }
        if (two("<>") || two("!=")) { i_ += 2; t.kind = Tok::Ne; return t; }
        if (two("<=")) { i_ += 2; t.kind = Tok::Le; return t; }
        if (two(">=")) { i_ += 2; t.kind = Tok::Ge; return t; }
        if (two("==")) { i_ += 2; t.kind = Tok::Eq; return t; }
        ++i_;
        switch (c) {
            case '(': t.kind = Tok::LParen; break;
            case ')': t.kind = Tok::RParen; break;
            case ',': t.kind = Tok::Comma; break;
            case '+': t.kind = Tok::Plus; break;
            case '-': t.kind = Tok::Minus; break;
            case '*': t.kind = Tok::Star; break;
            case '/': t.kind = Tok::Slash; break;
            case '=': t.kind = Tok::Eq; break;
            case '#': t.kind = Tok::Ne; break;
            case '<': t.kind = Tok::Lt; break;
            case '>': t.kind = Tok::Gt; break;
            case '!': t.kind = Tok::Not; break;
            default: t.kind = Tok::Bad; break;
        }
        return t;
    }

private:
    const std::string& s_;
    size_t i_ = 0;
};

using NodePtr = std::unique_ptr<ExprNode>;

// The record buffers an evaluation reads, without a copy.
struct Records {
    const char* const* at;
    size_t count;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const char* operator[](size_t i) const { return at[i]; }
};
// Bounds the parser's recursion. Each pair of parentheses passes the guards in parseOr, parseNot
// and parseUnary and so costs 3 levels: 20 nested pairs reach depth 63 and parse, while the 21st
// reaches 65 and is refused.
constexpr int kMaxDepth = 64;
constexpr int kMaxText = 4000;

// One method for each level of precedence, loosest first: parseOr, parseAnd, parseNot,
// parseCompare, parseSum, parseProduct, parseUnary, parsePrimary. Each calls the next tighter one
// for its operands and returns null on any error, which the callers pass up. tok_ is the one token
// of lookahead, already read but not yet used.
class Parser {
public:
    Parser(const std::string& s, const FieldResolver& r) : lex_(s), resolve_(r) { tok_ = lex_.next(); }

    NodePtr parseAll() {
        NodePtr n = parseOr();
        // Tokens left over make the text invalid: "A B" parses A and then fails here.
        if (!n || tok_.kind != Tok::End) return nullptr;
        return n;
    }

private:
    void advance() { tok_ = lex_.next(); }
    bool accept(Tok k) {
        if (tok_.kind != k) return false;
        advance();
        return true;
    }
    static NodePtr make(Op op, char type, int len = 0) {
        auto n = std::make_unique<ExprNode>();
        n->op = op;
        n->type = type;
        n->len = len;
        return n;
    }
    static NodePtr binary(Op op, char type, NodePtr a, NodePtr b, int len = 0) {
        NodePtr n = make(op, type, len);
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }
    // Counts the depth down again on every return path, the early null returns included.
    struct Depth {
        explicit Depth(int& d) : d_(d) { ++d_; }
        ~Depth() { --d_; }
        int& d_;
    };

    NodePtr parseOr() {
        Depth guard(depth_);
        if (depth_ > kMaxDepth) return nullptr;
        NodePtr a = parseAnd();
        while (a && tok_.kind == Tok::Or) {
            advance();
            NodePtr b = parseAnd();
            if (!b || a->type != 'L' || b->type != 'L') return nullptr;
            // The tree so far becomes the left operand, so a chain groups from the left: A .OR. B
            // .OR. C is (A .OR. B) .OR. C. The loops in parseAnd, parseSum and parseProduct do the
            // same.
            a = binary(Op::Or, 'L', std::move(a), std::move(b));
        }
        return a;
    }
    NodePtr parseAnd() {
        NodePtr a = parseNot();
        while (a && tok_.kind == Tok::And) {
            advance();
            NodePtr b = parseNot();
            if (!b || a->type != 'L' || b->type != 'L') return nullptr;
            a = binary(Op::And, 'L', std::move(a), std::move(b));
        }
        return a;
    }
    // .NOT. binds looser than a comparison and tighter than .AND., so .NOT. A = B .AND. C means
    // (.NOT. (A = B)) .AND. C.
    NodePtr parseNot() {
        Depth guard(depth_);
        if (depth_ > kMaxDepth) return nullptr;
        if (accept(Tok::Not)) {
            NodePtr a = parseNot();
            if (!a || a->type != 'L') return nullptr;
            NodePtr n = make(Op::Not, 'L');
            n->args.push_back(std::move(a));
            return n;
        }
        return parseCompare();
    }
    NodePtr parseCompare() {
        NodePtr a = parseSum();
        if (!a) return nullptr;
        Op op;
        switch (tok_.kind) {
            case Tok::Eq: op = Op::Eq; break;
            case Tok::Ne: op = Op::Ne; break;
            case Tok::Lt: op = Op::Lt; break;
            case Tok::Le: op = Op::Le; break;
            case Tok::Gt: op = Op::Gt; break;
            case Tok::Ge: op = Op::Ge; break;
            default: return a;
        }
        advance();
        NodePtr b = parseSum();
        // Both sides must be numbers or both text; logical values cannot be compared. Since this
        // method takes one operator and gives a logical result, A < B < C is refused.
        if (!b || a->type != b->type || a->type == 'L') return nullptr;
        return binary(op, 'L', std::move(a), std::move(b));
    }
    NodePtr parseSum() {
        NodePtr a = parseProduct();
        while (a && (tok_.kind == Tok::Plus || tok_.kind == Tok::Minus)) {
            bool plus = tok_.kind == Tok::Plus;
            advance();
            NodePtr b = parseProduct();
            if (!b || a->type != b->type || a->type == 'L') return nullptr;
            if (a->type == 'C') {
                if (!plus) return nullptr;
                // Taken before the call below, because moving a and b into the new node leaves
                // both pointers empty.
                int len = a->len + b->len;
                if (len > kMaxText) return nullptr;
                a = binary(Op::Add, 'C', std::move(a), std::move(b), len);
            } else {
                a = binary(plus ? Op::Add : Op::Sub, 'N', std::move(a), std::move(b));
            }
        }
        return a;
    }
    NodePtr parseProduct() {
        NodePtr a = parseUnary();
        while (a && (tok_.kind == Tok::Star || tok_.kind == Tok::Slash)) {
            Op op = tok_.kind == Tok::Star ? Op::Mul : Op::Div;
            advance();
            NodePtr b = parseUnary();
            if (!b || a->type != 'N' || b->type != 'N') return nullptr;
            a = binary(op, 'N', std::move(a), std::move(b));
        }
        return a;
    }
    // A minus binds tighter than * and /, so -2 * 3 is (-2) * 3. There is no unary plus: it
    // reaches parsePrimary and is refused.
    NodePtr parseUnary() {
        Depth guard(depth_);
        if (depth_ > kMaxDepth) return nullptr;
        if (accept(Tok::Minus)) {
            NodePtr a = parseUnary();
            if (!a || a->type != 'N') return nullptr;
            NodePtr n = make(Op::Neg, 'N');
            n->args.push_back(std::move(a));
            return n;
        }
        return parsePrimary();
    }
    NodePtr parsePrimary() {
        // A copy, because advance() overwrites tok_ while the token's text and number are still
        // needed.
        Token t = tok_;
        switch (t.kind) {
            case Tok::Number: {
                advance();
                NodePtr n = make(Op::Number, 'N');
                n->num = t.num;
                return n;
            }
            case Tok::Text: {
                advance();
                if (int(t.text.size()) > kMaxText) return nullptr;
                NodePtr n = make(Op::Text, 'C', int(t.text.size()));
                n->text = t.text;
                return n;
            }
            case Tok::True:
            case Tok::False: {
                advance();
                NodePtr n = make(Op::Logical, 'L');
                n->logical = t.kind == Tok::True;
                return n;
            }
            case Tok::LParen: {
                advance();
                NodePtr n = parseOr();
                if (!n || !accept(Tok::RParen)) return nullptr;
                return n;
            }
            case Tok::Ident: break;
            default: return nullptr;
        }
        advance();
        // Only a parenthesis right after the name makes it a call, so a field may share its name
        // with a function.
        if (accept(Tok::LParen)) return parseCall(t.text);
        std::string alias, name = t.text;
        // CUST->NAME gives the resolver alias CUST and name NAME, both already in upper case from
        // the lexer; a plain NAME comes with an empty alias.
        if (accept(Tok::Arrow)) {
            if (tok_.kind != Tok::Ident) return nullptr;
            alias = name;
            name = tok_.text;
            advance();
        }
        FieldRef ref;
        if (!resolve_ || !resolve_(alias, name, ref)) return nullptr;
        // Every field type but N and F is read as text, dates and logical fields too. A logical
        // field therefore cannot stand beside .AND. by itself; it has to be compared, as in PAID =
        // 'T'.
        char type = (ref.type == 'N' || ref.type == 'F') ? 'N' : 'C';
        NodePtr n = make(Op::Field, type, ref.len);
        n->ref = ref;
        return n;
    }
    // Entered with the opening parenthesis already taken. Checks the number and types of the
    // arguments for each known function; an unknown name fails the parse.
    NodePtr parseCall(const std::string& fn) {
        std::vector<NodePtr> args;
        if (!accept(Tok::RParen)) {
            for (;;) {
                NodePtr a = parseOr();
                if (!a) return nullptr;
                args.push_back(std::move(a));
                if (accept(Tok::RParen)) break;
                if (!accept(Tok::Comma)) return nullptr;
            }
        }
        // Reads argument i as a constant: the default when it was left out, else a number literal,
        // possibly with one minus, cut to an integer (2.7 gives 2). Anything else, a field for
        // instance, becomes NAN.
        auto constInt = [&](size_t i, int dflt, int lo, int hi, int& out) {
            if (i >= args.size()) { out = dflt; return true; }
            const ExprNode& a = *args[i];
            double v = a.op == Op::Number ? a.num
                     : (a.op == Op::Neg && a.args[0]->op == Op::Number) ? -a.args[0]->num : NAN;
            // Written as a negated "in range" test so that NAN, for which both comparisons are
            // false, is refused as well.
            if (!(v >= lo && v <= hi)) return false;
            out = int(v);
            return true;
        };
        NodePtr n = make(Op::Call, 'C');
        n->text = fn;
        if (fn == "STR") {
            int len, dec;
            if (args.empty() || args.size() > 3 || args[0]->type != 'N') return nullptr;
            // STR(X) gets width 10 and no decimals; STR(X, 8, 2) keeps 8 in len and 2 in num.
            if (!constInt(1, 10, 1, 20, len) || !constInt(2, 0, 0, 18, dec)) return nullptr;
            n->len = len;
            n->num = dec;
        } else if (fn == "UPPER" || fn == "LOWER" || fn == "TRIM" || fn == "RTRIM" || fn == "LTRIM" || fn == "DTOS") {
            if (args.size() != 1 || args[0]->type != 'C') return nullptr;
            n->len = args[0]->len;
        } else if (fn == "SUBSTR") {
            int start, len;
            if (args.size() < 2 || args.size() > 3 || args[0]->type != 'C') return nullptr;
            // Without a third argument the length is that of the whole text, whatever the start:
            // an upper bound that evalNode cuts to what is there.
            if (!constInt(1, 1, 1, kMaxText, start) || !constInt(2, args[0]->len, 0, kMaxText, len)) return nullptr;
            n->num = start;
            n->len = len;
        } else if (fn == "VAL") {
            if (args.size() != 1 || args[0]->type != 'C') return nullptr;
            n->type = 'N';
        } else if (fn == "DELETED") {
            if (!args.empty()) return nullptr;
            n->type = 'L';
        } else {
            return nullptr;
        }
        // Only the first argument is evaluated; the others are constants kept in the node.
        if (!args.empty()) {
            args.resize(1);
            n->args = std::move(args);
        }
        return n;
    }

    Lexer lex_;
    const FieldResolver& resolve_;
    Token tok_;
    int depth_ = 0;
};

// Returns a Value of the node's type, with only the member for that type filled in. Operand counts
// and types are taken as the parser left them, so a new node kind or function needs its checks in
// the parser too.
Value evalNode(const ExprNode& n, const Records& recs) {
    Value v;
    v.type = n.type;
    switch (n.op) {
        case Op::Number: v.num = n.num; return v;
        case Op::Text: v.text = n.text; return v;
        case Op::Logical: v.logical = n.logical; return v;
        case Op::Field: {
            // A table without a buffer, or a number outside the set, yields no record: its fields
            // then read as 0 or as blanks of the field's full width. The cast turns a negative
            // number into a huge index, which is out of range too.
            const char* rec = size_t(n.ref.table) < recs.size() ? recs[size_t(n.ref.table)] : nullptr;
            if (v.type == 'N') {
                v.num = rec ? parseNumber(rec + n.ref.offset, size_t(n.ref.len)) : 0.0;
            } else {
                v.text = rec ? std::string(rec + n.ref.offset, size_t(n.ref.len)) : std::string(size_t(n.ref.len), ' ');
            }
            return v;
        }
        case Op::Neg: v.num = -evalNode(*n.args[0], recs).num; return v;
        case Op::Not: v.logical = !evalNode(*n.args[0], recs).logical; return v;
        case Op::And: v.logical = evalNode(*n.args[0], recs).logical && evalNode(*n.args[1], recs).logical; return v;
        case Op::Or: v.logical = evalNode(*n.args[0], recs).logical || evalNode(*n.args[1], recs).logical; return v;
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div: {
            Value a = evalNode(*n.args[0], recs), b = evalNode(*n.args[1], recs);
            // Add is the one operator of these four that the parser builds for text, where it
            // joins the two sides.
            if (n.type == 'C') { v.text = a.text + b.text; return v; }
            switch (n.op) {
                case Op::Add: v.num = a.num + b.num; break;
                case Op::Sub: v.num = a.num - b.num; break;
                case Op::Mul: v.num = a.num * b.num; break;
                // Division by zero gives 0 rather than infinity, so 10 / 0 is 0.
                default: v.num = b.num == 0 ? 0 : a.num / b.num; break;
            }
            return v;
        }
        case Op::Eq: case Op::Ne: case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge: {
            Value a = evalNode(*n.args[0], recs), b = evalNode(*n.args[1], recs);
            int c;
            if (a.type == 'N') {
                c = a.num < b.num ? -1 : (a.num > b.num ? 1 : 0);
            } else {
                // Padding at the end does not count: a 10-wide field holding AB equals 'AB'.
                // Leading blanks do count, and the order is that of the bytes, so 'a' comes after
                // 'Z'.
                std::string x = trimRight(a.text), y = trimRight(b.text);
                c = x.compare(y) < 0 ? -1 : (x.compare(y) > 0 ? 1 : 0);
            }
            switch (n.op) {
                case Op::Eq: v.logical = c == 0; break;
                case Op::Ne: v.logical = c != 0; break;
                case Op::Lt: v.logical = c < 0; break;
                case Op::Le: v.logical = c <= 0; break;
                case Op::Gt: v.logical = c > 0; break;
                default: v.logical = c >= 0; break;
            }
            return v;
        }
        case Op::Call: break;
    }
    const std::string& fn = n.text;
    // Has to come before the argument is evaluated below, since DELETED is the one call without
    // any. It looks at the flag byte of table 0 only, and a missing record counts as not deleted.
    if (fn == "DELETED") {
        v.logical = !recs.empty() && recs[0] && recs[0][0] == '*';
        return v;
    }
    Value a = evalNode(*n.args[0], recs);
    if (fn == "STR") {
        v.text = formatNumber(a.num, n.len, int(n.num));
    } else if (fn == "VAL") {
        v.num = parseNumber(a.text.data(), a.text.size());
    } else if (fn == "UPPER" || fn == "DTOS") {
        // DTOS passes its text through unchanged, because a date field is already read as its
        // stored characters.
        v.text = fn == "UPPER" ? upper(a.text) : a.text;
    } else if (fn == "LOWER") {
        v.text = a.text;
        for (char& c : v.text) if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    } else if (fn == "TRIM" || fn == "RTRIM") {
        v.text = trimRight(a.text);
    } else if (fn == "LTRIM") {
        size_t i = a.text.find_first_not_of(' ');
        v.text = i == std::string::npos ? std::string() : a.text.substr(i);
    } else if (fn == "SUBSTR") {
        // The parser admits only starts of 1 or more, so this cannot wrap below zero.
        // SUBSTR('ABCDE', 2, 3) starts at index 1 and gives BCD.
        size_t start = size_t(n.num) - 1;
        // substr throws when the start lies past the end, so that case is answered with empty text
        // first.
        v.text = start < a.text.size() ? a.text.substr(start, size_t(n.len)) : std::string();
    }
    return v;
}

}  // namespace

// These four are defined here because ExprNode is a complete type only in this file, and
// destroying the tree needs the complete type.
Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

bool Expression::parse(const std::string& text, const FieldResolver& resolve) {
    // The old tree goes first, so after a failed parse evaluate gives a default Value and not one
    // from the earlier expression. type_ and len_ are set only on success.
    root_.reset();
    text_ = text;
    // Also limits how deep a tree can get: a long chain such as 1+1+1 adds a level for each
    // operator, which the parser's depth guard does not count but evalNode recurses through.
    if (text.size() > 4000) return false;
    Parser p(text, resolve);
    root_ = p.parseAll();
    if (!root_) return false;
    type_ = root_->type;
    len_ = root_->len;
    return true;
}

namespace {

// Appends the pieces of a text expression from left to right; upperCase carries an enclosing UPPER
// down to them. UPPER(NAME)+STR(AMT,8,2) gives an UpperFieldText piece for NAME, then a
// FieldNumber piece with width 8 and 2 decimals. On false, out may already hold some pieces.
bool piecesOf(const ExprNode& n, bool upperCase, std::vector<KeyPiece>& out) {
    switch (n.op) {
        case Op::Field:
            // A piece records an offset but no table, so only fields of table 0 can become one.
            if (n.type != 'C' || n.ref.table != 0) return false;
            out.push_back({upperCase ? KeyPiece::UpperFieldText : KeyPiece::FieldText, n.ref.offset, n.ref.len, 0, 0, {}});
            return true;
        case Op::Text:
            // The literal is put in upper case once, here, so whoever uses the piece need not do
            // it.
            out.push_back({KeyPiece::Literal, 0, 0, 0, 0, upperCase ? upper(n.text) : n.text});
            return true;
        case Op::Add:
            // The type test turns away a sum of numbers, which shares this operator.
            return n.type == 'C' && piecesOf(*n.args[0], upperCase, out) && piecesOf(*n.args[1], upperCase, out);
        case Op::Call:
            if (n.args.size() != 1) return false;
            if (n.text == "UPPER") return piecesOf(*n.args[0], true, out);
            if (n.text == "DTOS") return piecesOf(*n.args[0], upperCase, out);
            if (n.text == "STR") {
                // STR writes digits, blanks, signs, points and asterisks only: UPPER leaves them.
                const ExprNode& a = *n.args[0];
                // STR of anything computed, such as STR(A+B), has no single field to point at and
                // is refused.
                if (a.op != Op::Field || a.type != 'N' || a.ref.table != 0) return false;
                out.push_back({KeyPiece::FieldNumber, a.ref.offset, a.ref.len, n.len, int(n.num), {}});
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool isDeletedCall(const ExprNode& n) { return n.op == Op::Call && n.text == "DELETED" && n.args.empty(); }

}  // namespace

bool Expression::keyPieces(std::vector<KeyPiece>& out) const {
    out.clear();
    // A refused expression leaves out empty, not holding the pieces found before the part that did
    // not fit.
    if (!root_ || type_ != 'C' || !piecesOf(*root_, false, out)) {
        out.clear();
        return false;
    }
    return true;
}

// Recognises only DELETED() and its direct negation. Parentheses leave no node in the tree, so
// .NOT. (DELETED()) counts too, while DELETED() joined with another condition is Other.
DeletionFilter Expression::deletionFilter() const {
    if (!root_) return DeletionFilter::Other;
    if (isDeletedCall(*root_)) return DeletionFilter::Deleted;
    if (root_->op == Op::Not && isDeletedCall(*root_->args[0])) return DeletionFilter::NotDeleted;
    return DeletionFilter::Other;
}

// On false, out is left untouched.
bool Expression::singleFieldRef(FieldRef& out) const {
    if (!root_ || root_->op != Op::Field || root_->ref.table != 0) return false;
    out = root_->ref;
    return true;
}

// The resolver's field number when the expression is one bare field of table 0, else -1;
// UPPER(NAME) gives -1.
int Expression::singleField() const {
    return root_ && root_->op == Op::Field && root_->ref.table == 0 ? root_->ref.field : -1;
}

Value Expression::evaluate(const RecordSet& records) const {
    if (!root_) return {};
    return evalNode(*root_, Records{records.data(), records.size()});
}

// The single record stands as table 0, its pointer serving as an array of one. Fields of any other
// table read as blanks or 0.
Value Expression::evaluate(const char* record) const {
    if (!root_) return {};
    return evalNode(*root_, Records{&record, 1});
}

}  // namespace xb

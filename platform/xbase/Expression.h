// dBASE expressions of keys, filters and relation queries, parsed by a small grammar into a
// tree and evaluated over record buffers. Nothing is ever run as code.
//
//   or      := and { ".OR." and }
//   and     := not { ".AND." not }
//   not     := ".NOT." not | compare
//   compare := sum [ ("=" | "==" | "<>" | "#" | "!=" | "<" | "<=" | ">" | ">=") sum ]
//   sum     := product { ("+" | "-") product }
//   product := unary { ("*" | "/") unary }
//   unary   := "-" unary | primary
//   primary := number | 'text' | "text" | .T. | .F. | "(" or ")"
//            | [alias "->"] field | function "(" [or { "," or }] ")"
//   functions: STR, UPPER, LOWER, TRIM, RTRIM, LTRIM, SUBSTR, VAL, DTOS, DELETED
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xb {

// Where a field of an expression lives: table number (0 = the own table) and field number.
struct FieldRef {
    int table = 0;
    int field = -1;
    char type = 'C';  // C, N, F, L, D
    int len = 0;
    int offset = 0;   // in the record buffer
};

// Finds a field by alias (empty = none given) and name; false when unknown.
using FieldResolver = std::function<bool(const std::string& alias, const std::string& name, FieldRef& out)>;

struct Value {
    char type = 'C';  // 'C' text, 'N' number, 'L' logical
    double num = 0;
    bool logical = false;
    std::string text;
};

// Record buffers of the tables an expression reads (index = FieldRef::table); byte 0 of a
// buffer is the deletion flag. A null buffer reads as blank fields.
using RecordSet = std::vector<const char*>;

// A piece of a text key as the record holds it: a field's bytes (upper-cased or not), a numeric
// field written by STR with its width and decimals, or fixed text.
struct KeyPiece {
    enum Kind { FieldText, UpperFieldText, FieldNumber, Literal } kind = Literal;
    int offset = 0;  // of the field in the record buffer
    int len = 0;     // of the field
    int width = 0;   // FieldNumber: STR's width and decimals
    int dec = 0;
    std::string text;  // Literal
};

// The filters a tag can test on the record's deletion flag alone.
enum class DeletionFilter { Other, NotDeleted, Deleted };

struct ExprNode;

class Expression {
public:
    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Parses text; false with an empty expression on any error.
    bool parse(const std::string& text, const FieldResolver& resolve);
    bool valid() const { return root_ != nullptr; }
    char resultType() const { return type_; }  // 'C', 'N' or 'L'
    int resultLength() const { return len_; }   // static width of a text result
    // The single field the expression consists of, or -1.
    int singleField() const;
    // Where the single field of the own table that the expression consists of lives; false for
    // any other expression.
    bool singleFieldRef(FieldRef& out) const;
    // A text expression of the own table's fields as the pieces of its text, in order (fields,
    // UPPER, DTOS, STR of a numeric field, literals joined by "+"); false for any other form.
    bool keyPieces(std::vector<KeyPiece>& out) const;
    // Whether a logical expression is DELETED() or .NOT. DELETED().
    DeletionFilter deletionFilter() const;
    const std::string& text() const { return text_; }

    Value evaluate(const RecordSet& records) const;
    Value evaluate(const char* record) const;  // one table

private:
    std::unique_ptr<ExprNode> root_;
    char type_ = 'C';
    int len_ = 0;
    std::string text_;
};

}  // namespace xb

// The WQL parser and the evaluation of its conditions.
#include "platform/wql.h"

#include <algorithm>
#include <cstdlib>

#include "base/number_read.h"
#include "base/text.h"

namespace orbek {

enum class WqlOp { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, IsNotNull };

struct WqlCondition {
    enum Kind { Compare, And, Or, Not } kind = Compare;
    std::shared_ptr<const WqlCondition> left, right;  // And, Or; Not uses left
    std::string property;
    WqlOp op = WqlOp::Eq;
    std::string literal;
    bool literalIsText = false;
    bool literalIsNull = false;
};

namespace {

// Conditions nested deeper than this are refused: the parser recurses, and no sensible query
// comes close.
constexpr int kMaxDepth = 64;

struct Token {
    enum Kind { End, Name, Text, Number, Symbol, Bad } kind = End;
    std::string text;
};

bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0xC0;
}
bool isNameChar(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Lexer {
  public:
    explicit Lexer(std::string_view s) : s_(s) { advance(); }
    const Token& peek() const { return tok_; }
    Token take() {
        Token t = tok_;
        advance();
        return t;
    }
    bool keyword(std::string_view word) const {
        return tok_.kind == Token::Name && equalsNoCase(tok_.text, word);
    }
    bool symbol(std::string_view sym) const {
        return tok_.kind == Token::Symbol && tok_.text == sym;
    }

  private:
    void advance() {
        while (p_ < s_.size() &&
               (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n'))
            ++p_;
        tok_ = Token{};
        if (p_ >= s_.size()) return;
        const char c = s_[p_];
        if (isNameStart(static_cast<unsigned char>(c))) {
            const std::size_t b = p_;
            while (p_ < s_.size() && isNameChar(static_cast<unsigned char>(s_[p_]))) ++p_;
            tok_ = {Token::Name, std::string(s_.substr(b, p_ - b))};
        } else if (isDigit(c) || (c == '-' && p_ + 1 < s_.size() && isDigit(s_[p_ + 1]))) {
            const std::size_t b = p_++;
            while (p_ < s_.size() && (isDigit(s_[p_]) || s_[p_] == '.')) ++p_;
            tok_ = {Token::Number, std::string(s_.substr(b, p_ - b))};
        } else if (c == '\'' || c == '"') {
            std::string text;
            ++p_;
            for (;;) {
                if (p_ >= s_.size()) {
                    tok_ = {Token::Bad, {}};
                    return;
                }
                char d = s_[p_++];
                if (d == c) break;
                if (d == '\\') {  // a backslash takes the next character as it is
                    if (p_ >= s_.size()) {
                        tok_ = {Token::Bad, {}};
                        return;
                    }
                    d = s_[p_++];
                }
                text.push_back(d);
            }
            tok_ = {Token::Text, std::move(text)};
        } else {
            static constexpr std::string_view two[] = {"<>", "!=", "<=", ">="};
            for (std::string_view t : two)
                if (s_.substr(p_, 2) == t) {
                    p_ += 2;
                    tok_ = {Token::Symbol, std::string(t)};
                    return;
                }
            ++p_;
            if (std::string_view("=<>*,()").find(c) != std::string_view::npos)
                tok_ = {Token::Symbol, std::string(1, c)};
            else
                tok_ = {Token::Bad, std::string(1, c)};
        }
    }

    std::string_view s_;
    std::size_t p_ = 0;
    Token tok_;
};

using Cond = std::shared_ptr<WqlCondition>;

Cond parseOr(Lexer& lx, int depth);

bool takeLiteral(Lexer& lx, WqlCondition& c) {
    const Token& t = lx.peek();
    if (t.kind == Token::Text) {
        c.literal = t.text;
        c.literalIsText = true;
    } else if (t.kind == Token::Number) {
        c.literal = t.text;
    } else if (lx.keyword("TRUE") || lx.keyword("FALSE")) {
        c.literal = lx.keyword("TRUE") ? "TRUE" : "FALSE";
    } else if (lx.keyword("NULL")) {
        c.literalIsNull = true;
    } else {
        return false;
    }
    lx.take();
    return true;
}

bool takeOperator(Lexer& lx, WqlOp& op) {
    static constexpr struct {
        std::string_view sym;
        WqlOp op;
    } ops[] = {{"=", WqlOp::Eq}, {"<>", WqlOp::Ne}, {"!=", WqlOp::Ne}, {"<", WqlOp::Lt},
               {">", WqlOp::Gt}, {"<=", WqlOp::Le}, {">=", WqlOp::Ge}};
    for (const auto& o : ops)
        if (lx.symbol(o.sym)) {
            lx.take();
            op = o.op;
            return true;
        }
    return false;
}

WqlOp mirrored(WqlOp op) {
    switch (op) {
        case WqlOp::Lt:
            return WqlOp::Gt;
        case WqlOp::Gt:
            return WqlOp::Lt;
        case WqlOp::Le:
            return WqlOp::Ge;
        case WqlOp::Ge:
            return WqlOp::Le;
        default:
            return op;
    }
}

Cond parseComparison(Lexer& lx) {
    auto c = std::make_shared<WqlCondition>();
    if (lx.peek().kind == Token::Name && !lx.keyword("TRUE") && !lx.keyword("FALSE") &&
        !lx.keyword("NULL")) {
        c->property = lx.take().text;
        if (lx.keyword("IS")) {
            lx.take();
            bool negated = false;
            if (lx.keyword("NOT")) lx.take(), negated = true;
            if (!lx.keyword("NULL")) return nullptr;
            lx.take();
            c->op = negated ? WqlOp::IsNotNull : WqlOp::IsNull;
            return c;
        }
        bool negated = false;
        if (lx.keyword("NOT")) lx.take(), negated = true;
        if (lx.keyword("LIKE")) {
            lx.take();
            if (lx.peek().kind != Token::Text) return nullptr;
            c->literal = lx.take().text;
            c->literalIsText = true;
            c->op = negated ? WqlOp::NotLike : WqlOp::Like;
            return c;
        }
        if (negated || !takeOperator(lx, c->op) || !takeLiteral(lx, *c)) return nullptr;
        return c;
    }
    // literal operator property
    if (!takeLiteral(lx, *c) || !takeOperator(lx, c->op)) return nullptr;
    c->op = mirrored(c->op);
    if (lx.peek().kind != Token::Name) return nullptr;
    c->property = lx.take().text;
    return c;
}

Cond parseUnary(Lexer& lx, int depth) {
    if (depth > kMaxDepth) return nullptr;
    if (lx.keyword("NOT")) {
        lx.take();
        Cond inner = parseUnary(lx, depth + 1);
        if (!inner) return nullptr;
        auto c = std::make_shared<WqlCondition>();
        c->kind = WqlCondition::Not;
        c->left = inner;
        return c;
    }
    if (lx.symbol("(")) {
        lx.take();
        Cond inner = parseOr(lx, depth + 1);
        if (!inner || !lx.symbol(")")) return nullptr;
        lx.take();
        return inner;
    }
    return parseComparison(lx);
}

Cond parseAnd(Lexer& lx, int depth) {
    Cond left = parseUnary(lx, depth);
    while (left && lx.keyword("AND")) {
        lx.take();
        Cond right = parseUnary(lx, depth);
        if (!right) return nullptr;
        auto c = std::make_shared<WqlCondition>();
        c->kind = WqlCondition::And;
        c->left = left;
        c->right = right;
        left = c;
    }
    return left;
}

Cond parseOr(Lexer& lx, int depth) {
    Cond left = parseAnd(lx, depth);
    while (left && lx.keyword("OR")) {
        lx.take();
        Cond right = parseAnd(lx, depth);
        if (!right) return nullptr;
        auto c = std::make_shared<WqlCondition>();
        c->kind = WqlCondition::Or;
        c->left = left;
        c->right = right;
        left = c;
    }
    return left;
}

bool parseNumber(std::string_view s, double& v) { return readPlainNumber(s, v); }

// -1, 0, 1; numbers compare as numbers when both sides are numbers, texts without letter case.
int compareValues(std::string_view a, std::string_view b, bool numeric) {
    double x = 0, y = 0;
    if (numeric && parseNumber(a, x) && parseNumber(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
    return compareUpperCased(a, b);
}

bool numericType(int type) {
    return type == cim::Sint32 || type == cim::Uint8 || type == cim::Uint16 ||
           type == cim::Uint32 || type == cim::Uint64;
}

bool compareOne(const WqlCondition& c, const WmiProperty& prop, std::string_view value) {
    if (c.op == WqlOp::Like) return wqlLike(value, c.literal);
    if (c.op == WqlOp::NotLike) return !wqlLike(value, c.literal);
    const int r = compareValues(value, c.literal, numericType(prop.type) && !c.literalIsText);
    switch (c.op) {
        case WqlOp::Eq:
            return r == 0;
        case WqlOp::Ne:
            return r != 0;
        case WqlOp::Lt:
            return r < 0;
        case WqlOp::Gt:
            return r > 0;
        case WqlOp::Le:
            return r <= 0;
        case WqlOp::Ge:
            return r >= 0;
        default:
            return false;
    }
}

bool evaluate(const WqlCondition& c, const WmiClass& cls, const WmiRow& row) {
    switch (c.kind) {
        case WqlCondition::And:
            return evaluate(*c.left, cls, row) && evaluate(*c.right, cls, row);
        case WqlCondition::Or:
            return evaluate(*c.left, cls, row) || evaluate(*c.right, cls, row);
        case WqlCondition::Not:
            return !evaluate(*c.left, cls, row);
        case WqlCondition::Compare:
            break;
    }
    const int i = cls.find(c.property);
    if (i < 0 || static_cast<std::size_t>(i) >= row.size()) return false;
    const WmiValue& v = row[static_cast<std::size_t>(i)];
    if (c.op == WqlOp::IsNull) return v.null;
    if (c.op == WqlOp::IsNotNull) return !v.null;
    // A comparison with NULL, or of a null value, is never true.
    if (v.null || c.literalIsNull) return false;
    if (v.array) {
        for (const std::string& item : v.items)
            if (compareOne(c, cls.properties[static_cast<std::size_t>(i)], item)) return true;
        return false;
    }
    return !v.items.empty() &&
           compareOne(c, cls.properties[static_cast<std::size_t>(i)], v.items[0]);
}

bool likeAt(std::string_view t, std::size_t ti, std::string_view p, std::size_t pi, int& budget) {
    // The budget bounds the work of patterns with many "%", which would otherwise take time
    // exponential in their number.
    while (pi < p.size()) {
        if (--budget < 0) return false;
        const char pc = p[pi];
        if (pc == '%') {
            while (pi < p.size() && p[pi] == '%') ++pi;
            if (pi == p.size()) return true;
            for (std::size_t k = ti; k <= t.size(); ++k)
                if (likeAt(t, k, p, pi, budget)) return true;
            return false;
        }
        if (ti >= t.size()) return false;
        if (pc == '_') {
            ++ti, ++pi;
            continue;
        }
        if (pc == '[') {
            const std::size_t close = p.find(']', pi + 1);
            if (close != std::string_view::npos) {
                std::string_view set = p.substr(pi + 1, close - pi - 1);
                bool negate = !set.empty() && set[0] == '^';
                if (negate) set.remove_prefix(1);
                const auto c = static_cast<unsigned char>(upperChar(t[ti]));
                bool in = false;
                for (std::size_t k = 0; k < set.size(); ++k) {
                    const auto lo = static_cast<unsigned char>(upperChar(set[k]));
                    if (k + 2 < set.size() && set[k + 1] == '-') {
                        const auto hi = static_cast<unsigned char>(upperChar(set[k + 2]));
                        if (c >= lo && c <= hi) in = true;
                        k += 2;
                    } else if (c == lo) {
                        in = true;
                    }
                }
                if (in == negate) return false;
                ++ti;
                pi = close + 1;
                continue;
            }
        }
        if (upperChar(pc) != upperChar(t[ti])) return false;
        ++ti, ++pi;
    }
    return ti == t.size();
}

}  // namespace

bool wqlLike(std::string_view text, std::string_view pattern) {
    int budget = 1 << 20;
    return likeAt(text, 0, pattern, 0, budget);
}

bool parseWql(std::string_view text, WqlQuery& query) {
    query = WqlQuery{};
    Lexer lx(text);
    if (!lx.keyword("SELECT")) return false;
    lx.take();
    if (lx.symbol("*")) {
        lx.take();
    } else {
        for (;;) {
            if (lx.peek().kind != Token::Name) return false;
            query.properties.push_back(lx.take().text);
            if (!lx.symbol(",")) break;
            lx.take();
        }
    }
    if (!lx.keyword("FROM")) return false;
    lx.take();
    if (lx.peek().kind != Token::Name) return false;
    query.className = lx.take().text;
    if (lx.keyword("WHERE")) {
        lx.take();
        Cond c = parseOr(lx, 0);
        if (!c) return false;
        query.where = c;
    }
    return lx.peek().kind == Token::End;
}

bool wqlMatches(const WqlQuery& query, const WmiClass& cls, const WmiRow& row) {
    return !query.where || evaluate(*query.where, cls, row);
}

}  // namespace orbek

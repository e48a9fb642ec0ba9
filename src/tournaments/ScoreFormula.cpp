#include "tournaments/ScoreFormula.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace velloran {

enum class ScoreFormula::Op : uint8_t {
    Literal,
    Slot,
    Negate,
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Ln,
    Sqrt,
    Abs,
    Ceil,
    Floor,
    Round,
    Max,
    Min,
};

namespace {

using Op = ScoreFormula::Op;
using Instruction = ScoreFormula::Instruction;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The program's slots: the four variables in their order, then the two constants, which the
// compile check sets to 1 like the variables.
constexpr uint8_t kSlotPi = 4;
constexpr uint8_t kSlotE = 5;
constexpr std::size_t kSlotCount = 6;
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

enum class Kind : uint8_t { Number, Variable, Function, LeftBracket, RightBracket, Comma, Operator };

struct Token {
    Kind kind;
    std::string_view text;  // within the prepared text, for the error descriptions
    char symbol = 0;        // the operator
    double value = 0;       // the number
    uint8_t slot = 0;       // the variable or constant
    Op function = Op::Literal;
    int arity = 0;
};

struct Name {
    std::string_view name;
    Kind kind;
    uint8_t slot;
    Op function;
    int arity;
};

constexpr std::array kNames{
    Name{"betindex", Kind::Variable, 0, Op::Slot, 0}, Name{"wager", Kind::Variable, 1, Op::Slot, 0},
    Name{"win", Kind::Variable, 2, Op::Slot, 0},      Name{"betwinratio", Kind::Variable, 3, Op::Slot, 0},
    Name{"pi", Kind::Variable, kSlotPi, Op::Slot, 0}, Name{"e", Kind::Variable, kSlotE, Op::Slot, 0},
    Name{"sin", Kind::Function, 0, Op::Sin, 1},       Name{"cos", Kind::Function, 0, Op::Cos, 1},
    Name{"tan", Kind::Function, 0, Op::Tan, 1},       Name{"asin", Kind::Function, 0, Op::Asin, 1},
    Name{"acos", Kind::Function, 0, Op::Acos, 1},     Name{"atan", Kind::Function, 0, Op::Atan, 1},
    Name{"ln", Kind::Function, 0, Op::Ln, 1},         Name{"sqrt", Kind::Function, 0, Op::Sqrt, 1},
    Name{"abs", Kind::Function, 0, Op::Abs, 1},       Name{"ceil", Kind::Function, 0, Op::Ceil, 1},
    Name{"floor", Kind::Function, 0, Op::Floor, 1},   Name{"round", Kind::Function, 0, Op::Round, 1},
    Name{"max", Kind::Function, 0, Op::Max, 2},       Name{"min", Kind::Function, 0, Op::Min, 2},
};

bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}
bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}
bool isOperatorChar(char c) {
    return c == '^' || c == '*' || c == '+' || c == '-' || c == '/';
}

// A run of digits and points as a decimal number: one point at most (a leading or trailing one
// is fine), otherwise NaN. Past the double range it is an infinity (or 0 below it), as IEEE
// reading rounds.
double readNumber(std::string_view run) {
    std::size_t points = 0;
    bool nonZeroWhole = false;
    for (const char c : run) {
        if (c == '.') {
            ++points;
        } else if (points == 0 && c != '0') {
            nonZeroWhole = true;
        }
    }
    if (points > 1 || run == ".") {
        return kNaN;
    }
    double value = 0;
    const auto [end, ec] =
        std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        return nonZeroWhole ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (ec != std::errc() || end != run.data() + run.size()) {
        return kNaN;
    }
    return value;
}

double roundHalfUp(double x) {
    const double whole = std::floor(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string tokenize(std::string_view prepared, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < prepared.size()) {
        const char c = prepared[i];
        const std::size_t start = i;
        if (isLetter(c)) {
            while (i < prepared.size() && isLetter(prepared[i])) {
                ++i;
            }
            const std::string_view run = prepared.substr(start, i - start);
            const Name* found = nullptr;
            for (const Name& name : kNames) {
                if (name.name == run) {
                    found = &name;
                    break;
                }
            }
            if (found == nullptr) {
                return "Unknown name " + quoted(run) + ".";
            }
            tokens.push_back(Token{.kind = found->kind,
                                   .text = run,
                                   .slot = found->slot,
                                   .function = found->function,
                                   .arity = found->arity});
        } else if (isNumberChar(c)) {
            while (i < prepared.size() && isNumberChar(prepared[i])) {
                ++i;
            }
            const std::string_view run = prepared.substr(start, i - start);
            tokens.push_back(Token{.kind = Kind::Number, .text = run, .value = readNumber(run)});
        } else {
            ++i;
            const std::string_view one = prepared.substr(start, 1);
            if (c == '(') {
                tokens.push_back(Token{.kind = Kind::LeftBracket, .text = one});
            } else if (c == ')') {
                tokens.push_back(Token{.kind = Kind::RightBracket, .text = one});
            } else if (c == ',') {
                tokens.push_back(Token{.kind = Kind::Comma, .text = one});
            } else {
                tokens.push_back(Token{.kind = Kind::Operator, .text = one, .symbol = c});
            }
        }
    }
    return {};
}

bool isOperator(const Token* t) {
    return t != nullptr && t->kind == Kind::Operator;
}
bool isOperator(const Token* t, std::string_view symbols) {
    return isOperator(t) && symbols.find(t->symbol) != std::string_view::npos;
}
bool is(const Token* t, Kind kind) {
    return t != nullptr && t->kind == kind;
}

// What may stand before the start of an operand: an operator, "(" or ",".
bool opensOperand(const Token* t) {
    return isOperator(t) || is(t, Kind::LeftBracket) || is(t, Kind::Comma);
}
// What may follow the end of an operand: an operator, ")" or ",".
bool closesOperand(const Token* t) {
    return isOperator(t) || is(t, Kind::RightBracket) || is(t, Kind::Comma);
}
// What never follows "(", "," or an operator: "^", "*", "/", "+", "," or ")".
bool cannotStartOperand(const Token* t) {
    return isOperator(t, "^*/+") || is(t, Kind::Comma) || is(t, Kind::RightBracket);
}

std::string checkPlacement(const std::vector<Token>& tokens) {
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const Token* prev = i > 0 ? &tokens[i - 1] : nullptr;
        const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
        const std::string at = " at " + std::to_string(i + 1) + ".";
        switch (t.kind) {
            case Kind::Function:
                if (!is(next, Kind::LeftBracket)) {
                    return "Function " + quoted(t.text) + " without \"(\"" + at;
                }
                if (prev != nullptr && !opensOperand(prev)) {
                    return "Function " + quoted(t.text) + " misplaced" + at;
                }
                break;
            case Kind::Number:
            case Kind::Variable:
                if ((prev != nullptr && !opensOperand(prev)) || (next != nullptr && !closesOperand(next))) {
                    return "Operand " + quoted(t.text) + " misplaced" + at;
                }
                break;
            case Kind::LeftBracket:
                if (cannotStartOperand(next)) {
                    return "Misplaced token after \"(\"" + at;
                }
                if (++depth > ScoreFormula::kMaxDepth) {
                    return "Brackets nested deeper than " + std::to_string(ScoreFormula::kMaxDepth) + at;
                }
                break;
            case Kind::RightBracket:
                if (opensOperand(prev) || (next != nullptr && !closesOperand(next))) {
                    return "Misplaced \")\"" + at;
                }
                if (--depth < 0) {
                    return "\")\" without \"(\"" + at;
                }
                break;
            case Kind::Comma:
                if (prev == nullptr || next == nullptr || opensOperand(prev) || cannotStartOperand(next)) {
                    return "Misplaced \",\"" + at;
                }
                break;
            case Kind::Operator:
                if (next == nullptr) {
                    return "Operator " + quoted(t.text) + " at the end.";
                }
                if (isOperator(next, "+*^/") || is(next, Kind::RightBracket) || is(next, Kind::Comma)) {
                    return "Misplaced token after " + quoted(t.text) + at;
                }
                if (t.symbol != '-' && (prev == nullptr || isOperator(prev, "+*^/") ||
                                        is(prev, Kind::LeftBracket) || is(prev, Kind::Comma))) {
                    return "Operator " + quoted(t.text) + " misplaced" + at;
                }
                if (t.symbol == '-' && i >= 2 && isOperator(prev, "-") && isOperator(&tokens[i - 2], "-")) {
                    return "Three \"-\" in a row" + at;
                }
                break;
        }
    }
    if (depth != 0) {
        return "\"(\" without \")\".";
    }
    return {};
}

// Builds the postfix program from tokens that passed the placement check, from the loosest
// grouping to the tightest:
//   sum      = diff { "+" diff }
//   diff     = product { "-" product }
//   product  = quotient { "*" quotient }
//   quotient = negation { "/" negation }
//   negation = "-" negation | power
//   power    = primary { "^" { "-" } primary }     from the right; a "-" after "^" negates the
//                                                   rest of the chain: 2^-3^2 = 2^(-(3^2))
//   primary  = number | variable | function "(" sum [ "," sum ] ")" | "(" sum ")"
// Recursion goes one level deeper per bracket only, so the placement check's depth cap bounds it.
class Parser {
public:
    explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    std::string parse(std::vector<Instruction>& program) {
        program_ = &program;
        sum();
        if (error_.empty() && at_ != tokens_.size()) {
            fail("Values side by side with \",\" outside a function at " + std::to_string(at_ + 1) + ".");
        }
        if (error_.empty() && maxDepth_ > ScoreFormula::kMaxStack) {
            fail("The formula needs more than " + std::to_string(ScoreFormula::kMaxStack) +
                 " values at once.");
        }
        return error_;
    }

private:
    const Token* peek() const { return at_ < tokens_.size() ? &tokens_[at_] : nullptr; }
    bool peekOperator(char symbol) const { return isOperator(peek()) && peek()->symbol == symbol; }

    void fail(std::string description) {
        if (error_.empty()) {
            error_ = std::move(description);
        }
    }

    void emit(Instruction instruction, int stackChange) {
        program_->push_back(instruction);
        depth_ += stackChange;
        maxDepth_ = std::max(maxDepth_, depth_);
    }
    void emit(Op op) {
        const bool binary = op == Op::Add || op == Op::Subtract || op == Op::Multiply || op == Op::Divide ||
                            op == Op::Power || op == Op::Max || op == Op::Min;
        emit(Instruction{.op = op}, binary ? -1 : 0);
    }

    void leftChain(char symbol, Op op, void (Parser::*operand)()) {
        (this->*operand)();
        while (error_.empty() && peekOperator(symbol)) {
            ++at_;
            (this->*operand)();
            emit(op);
        }
    }

    void sum() { leftChain('+', Op::Add, &Parser::difference); }
    void difference() { leftChain('-', Op::Subtract, &Parser::product); }
    void product() { leftChain('*', Op::Multiply, &Parser::quotient); }
    void quotient() { leftChain('/', Op::Divide, &Parser::negation); }

    void negation() {
        int negations = 0;
        while (peekOperator('-')) {
            ++at_;
            ++negations;
        }
        power();
        for (int i = 0; i < negations; ++i) {
            emit(Op::Negate);
        }
    }

    void power() {
        // Operands are emitted in order; the powers (and the negations that open an exponent)
        // are applied afterwards from the right.
        std::vector<int> negations{0};
        primary();
        while (error_.empty() && peekOperator('^')) {
            ++at_;
            int count = 0;
            while (peekOperator('-')) {
                ++at_;
                ++count;
            }
            negations.push_back(count);
            primary();
        }
        for (std::size_t i = negations.size() - 1; i > 0; --i) {
            for (int n = 0; n < negations[i]; ++n) {
                emit(Op::Negate);
            }
            emit(Op::Power);
        }
    }

    void expect(Kind kind, const std::string& description) {
        if (error_.empty() && !is(peek(), kind)) {
            fail(description + " at " + std::to_string(at_ + 1) + ".");
        }
        ++at_;
    }

    void primary() {
        const Token* t = peek();
        if (!error_.empty()) {
            return;
        }
        if (t == nullptr) {
            fail("Operand missing at the end.");
            return;
        }
        ++at_;
        switch (t->kind) {
            case Kind::Number:
                emit(Instruction{.op = Op::Literal, .value = t->value}, 1);
                return;
            case Kind::Variable:
                emit(Instruction{.op = Op::Slot, .slot = t->slot}, 1);
                return;
            case Kind::LeftBracket:
                sum();
                expect(Kind::RightBracket, "\")\" expected");
                return;
            case Kind::Function:
                expect(Kind::LeftBracket, "\"(\" expected");
                sum();
                if (t->arity == 2) {
                    expect(Kind::Comma, "Function " + quoted(t->text) + " takes two arguments");
                    sum();
                }
                expect(Kind::RightBracket, "Function " + quoted(t->text) + ": \")\" expected");
                emit(t->function);
                return;
            default:
                fail("Operand expected at " + std::to_string(at_) + ".");
                return;
        }
    }

    const std::vector<Token>& tokens_;
    std::vector<Instruction>* program_ = nullptr;
    std::size_t at_ = 0;
    std::size_t depth_ = 0;
    std::size_t maxDepth_ = 0;
    std::string error_;
};

}  // namespace

class ScoreFormulaCompiler {
public:
    static ScoreFormula refuse(std::string description) {
        ScoreFormula formula;
        formula.error_ = "Syntax error. " + std::move(description);
        return formula;
    }

    static ScoreFormula compile(std::string_view text) {
        if (text.size() > ScoreFormula::kMaxLength) {
            return refuse("The formula is longer than " + std::to_string(ScoreFormula::kMaxLength) +
                          " characters.");
        }
        std::string prepared;
        prepared.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == ' ') {
                continue;
            }
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (!isLetter(lower) && !isNumberChar(lower) && !isOperatorChar(lower) && lower != '(' &&
                lower != ')' && lower != ',') {
                return refuse("Character " + std::to_string(static_cast<unsigned char>(c)) + " at " +
                              std::to_string(i + 1) + " is not allowed.");
            }
            prepared.push_back(lower);
        }
        if (prepared.empty()) {
            return ScoreFormula();
        }
        std::vector<Token> tokens;
        if (std::string error = tokenize(prepared, tokens); !error.empty()) {
            return refuse(std::move(error));
        }
        if (std::string error = checkPlacement(tokens); !error.empty()) {
            return refuse(std::move(error));
        }
        ScoreFormula formula;
        if (std::string error = Parser(tokens).parse(formula.program_); !error.empty()) {
            return refuse(std::move(error));
        }
        std::array<double, kSlotCount> ones;
        ones.fill(1.0);
        if (std::isnan(formula.run(ones.data()))) {
            return refuse("The formula gives no number with every variable and constant at 1.");
        }
        return formula;
    }
};

ScoreFormula ScoreFormula::compile(std::string_view text) {
    return ScoreFormulaCompiler::compile(text);
}

double ScoreFormula::evaluate(const ScoreVariables& variables) const noexcept {
    if (program_.empty()) {
        return kNaN;
    }
    const std::array<double, kSlotCount> slots{
        variables.betIndex, variables.wager, variables.win, variables.betWinRatio, kPi, kE};
    return run(slots.data());
}

double ScoreFormula::run(const double* slots) const noexcept {
    // top points just past the topmost value; the parser checked how deep the program goes.
    std::array<double, kMaxStack> stack;
    double* top = stack.data();
    for (const Instruction& in : program_) {
        switch (in.op) {
            case Op::Literal:
                *top++ = in.value;
                break;
            case Op::Slot:
                *top++ = slots[in.slot];
                break;
            case Op::Negate:
                top[-1] = 0 - top[-1];
                break;
            case Op::Add:
                top[-2] = top[-2] + top[-1];
                --top;
                break;
            case Op::Subtract:
                top[-2] = top[-2] - top[-1];
                --top;
                break;
            case Op::Multiply:
                top[-2] = top[-2] * top[-1];
                --top;
                break;
            case Op::Divide:
                top[-2] = top[-2] / top[-1];
                --top;
                break;
            case Op::Power:
                top[-2] = std::pow(top[-2], top[-1]);
                --top;
                break;
            case Op::Max:
                top[-2] = std::isnan(top[-2]) || std::isnan(top[-1])
                              ? kNaN
                              : (top[-1] > top[-2] ? top[-1] : top[-2]);
                --top;
                break;
            case Op::Min:
                top[-2] = std::isnan(top[-2]) || std::isnan(top[-1])
                              ? kNaN
                              : (top[-1] < top[-2] ? top[-1] : top[-2]);
                --top;
                break;
            case Op::Sin:
                top[-1] = std::sin(top[-1]);
                break;
            case Op::Cos:
                top[-1] = std::cos(top[-1]);
                break;
            case Op::Tan:
                top[-1] = std::tan(top[-1]);
                break;
            case Op::Asin:
                top[-1] = std::asin(top[-1]);
                break;
            case Op::Acos:
                top[-1] = std::acos(top[-1]);
                break;
            case Op::Atan:
                top[-1] = std::atan(top[-1]);
                break;
            case Op::Ln:
                top[-1] = std::log(top[-1]);
                break;
            case Op::Sqrt:
                top[-1] = std::sqrt(top[-1]);
                break;
            case Op::Abs:
                top[-1] = std::fabs(top[-1]);
                break;
            case Op::Ceil:
                top[-1] = std::ceil(top[-1]);
                break;
            case Op::Floor:
                top[-1] = std::floor(top[-1]);
                break;
            case Op::Round:
                top[-1] = roundHalfUp(top[-1]);
                break;
        }
    }
    return top[-1];
}

}  // namespace velloran

/*
 * Compiles a score formula from text into a short postfix program and evaluates it for given
 * variables. The text is lower-cased and stripped of spaces, split into tokens, checked for token
 * order, then parsed into instructions, and each instruction gets a pointer to the function that
 * carries it out. A trial run decides whether the formula is accepted. Evaluation fills a slot
 * array and calls the first instruction's function, and each function calls the next until Return.
 * Helpers report errors as strings, with an empty string meaning success.
 */
#include "tournaments/ScoreFormula.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace velloran {

// Add to Power, Max and Min consume two values and leave one; Negate and the other functions
// replace one value. The parser does not produce Return: compile() appends it as the end mark that
// stops a run.
enum class ScoreFormula::Op : uint8_t {
    Push,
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
    Return,
};

// Where an operand is read from: the running values, the slot array, or the instruction itself. A
// left operand other than Stack occurs only together with a right operand other than Stack.
enum class ScoreFormula::Source : uint8_t { Stack, Slot, Literal };

namespace {

using Op = ScoreFormula::Op;
using Instruction = ScoreFormula::Instruction;
using Source = ScoreFormula::Source;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The program's slots: the four variables in their order, then the two constants, which the
// compile check sets to 1 like the variables.
constexpr uint8_t kSlotPi = 4;
constexpr uint8_t kSlotE = 5;
// Size of the slot array for both the trial run and evaluate(); a new variable or constant needs a
// higher count, a row in kNames and a value in evaluate().
constexpr std::size_t kSlotCount = 6;
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

// The constants pi and e count as Variable, since they are read from slots in the same way.
enum class Kind : uint8_t { Number, Variable, Function, LeftBracket, RightBracket, Comma, Operator };

// Only the fields that the kind uses are filled. The text is a view, so the prepared string has to
// outlive the tokens.
struct Token {
    Kind kind;
    std::string_view text;  // within the prepared text, for the error descriptions
    char symbol = 0;        // the operator
    double value = 0;       // the number
    uint8_t slot = 0;       // the variable or constant
    Op function = Op::Push;
    int arity = 0;
};

struct Name {
    std::string_view name;
    Kind kind;
    uint8_t slot;
    Op function;
    int arity;
};

// Names are in lower case because compile() lowers the text first. A whole run of letters has to
// match, so the order of rows does not matter and "winpi" is unknown rather than two names. Slots
// 0 to 3 must agree with the order in which evaluate() lists the variables.
constexpr std::array kNames{
    Name{"betindex", Kind::Variable, 0, Op::Push, 0}, Name{"wager", Kind::Variable, 1, Op::Push, 0},
    Name{"win", Kind::Variable, 2, Op::Push, 0},      Name{"betwinratio", Kind::Variable, 3, Op::Push, 0},
    Name{"pi", Kind::Variable, kSlotPi, Op::Push, 0}, Name{"e", Kind::Variable, kSlotE, Op::Push, 0},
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
            // from_chars reports overflow and underflow with the same code, so this flag tells
            // them apart: a 1 followed by 400 zeros becomes infinity, while a point followed by
            // 400 zeros and a 1 becomes 0.
            nonZeroWhole = true;
        }
    }
    // "1.2.3" and a lone "." give NaN instead of an error here; the literal goes into the program,
    // and compile() refuses the formula if its trial run ends in NaN.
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

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. Comparing the fraction, instead of flooring x + 0.5, keeps the largest double below 0.5 from
// rounding up to 1. Infinities and NaN come back unchanged in kind.
double roundHalfUp(double x) {
    const double whole = std::floor(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Splits the text into runs of letters, runs of digits and points, and single symbols. "2pi"
// therefore becomes a number and a variable side by side, which checkPlacement() then refuses.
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
                // Only the five operator characters can get here, because compile() has already
                // refused every character outside the allowed set.
                tokens.push_back(Token{.kind = Kind::Operator, .text = one, .symbol = c});
            }
        }
    }
    return {};
}

// Null stands for a missing neighbour at either end of the formula and matches nothing, so the
// callers below need no null test of their own for this.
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

// Judges each token by its direct neighbours and keeps a bracket count, so that the parser meets
// only plausible sequences. Positions in these messages count tokens from 1, not characters:
// "sin(*2)" is refused at 2, the bracket before the "*".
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
                // There is no implied multiplication: "2pi" and "2(3)" are both refused here,
                // because what follows the number does not close an operand.
                if ((prev != nullptr && !opensOperand(prev)) || (next != nullptr && !closesOperand(next))) {
                    return "Operand " + quoted(t.text) + " misplaced" + at;
                }
                break;
            case Kind::LeftBracket:
                // A "(" as the last token passes this test, as null matches nothing, and is
                // reported by the depth test after the loop.
                if (cannotStartOperand(next)) {
                    return "Misplaced token after \"(\"" + at;
                }
                if (++depth > ScoreFormula::kMaxDepth) {
                    return "Brackets nested deeper than " + std::to_string(ScoreFormula::kMaxDepth) + at;
                }
                break;
            case Kind::RightBracket:
                // Catches "()" through the token before and "(2)(3)" through the token after.
                if (opensOperand(prev) || (next != nullptr && !closesOperand(next))) {
                    return "Misplaced \")\"" + at;
                }
                // Tested at each bracket, not just at the end, because "1)+(1" has equal numbers
                // of both and would otherwise pass.
                if (--depth < 0) {
                    return "\")\" without \"(\"" + at;
                }
                break;
            case Kind::Comma:
                // Only the neighbours are checked here. Whether the comma separates the arguments
                // of a function is left to the parser, which refuses "1,2".
                if (prev == nullptr || next == nullptr || opensOperand(prev) || cannotStartOperand(next)) {
                    return "Misplaced \",\"" + at;
                }
                break;
            case Kind::Operator:
                if (next == nullptr) {
                    return "Operator " + quoted(t.text) + " at the end.";
                }
                // "-" is missing from this list since it may follow any operator as a sign, as in
                // "2*-3".
                if (isOperator(next, "+*^/") || is(next, Kind::RightBracket) || is(next, Kind::Comma)) {
                    return "Misplaced token after " + quoted(t.text) + at;
                }
                if (t.symbol != '-' && (prev == nullptr || isOperator(prev, "+*^/") ||
                                        is(prev, Kind::LeftBracket) || is(prev, Kind::Comma))) {
                    return "Operator " + quoted(t.text) + " misplaced" + at;
                }
                // Two in a row are a subtraction or sign followed by a sign, so "2--3" is 5;
                // "2---3" is refused at token 4.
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

    // Appends the instructions to the caller's program and returns the first error, or an empty
    // string. The program is usable only when no error comes back.
    std::string parse(std::vector<Instruction>& program) {
        program_ = &program;
        sum();
        // A complete sum that stops before the last token means a comma outside a function: "1,2"
        // ends after the 1 and is refused at 2.
        if (error_.empty() && at_ != tokens_.size()) {
            fail("Values side by side with \",\" outside a function at " + std::to_string(at_ + 1) + ".");
        }
        // run() uses a fixed array without bounds checks, so this limit is what keeps its writes
        // inside. The count is taken before operands are folded into steps, so it can exceed the
        // real need but not fall short of it.
        if (error_.empty() && maxDepth_ > ScoreFormula::kMaxStack) {
            fail("The formula needs more than " + std::to_string(ScoreFormula::kMaxStack) +
                 " values at once.");
        }
        return error_;
    }

private:
    const Token* peek() const { return at_ < tokens_.size() ? &tokens_[at_] : nullptr; }
    bool peekOperator(char symbol) const { return isOperator(peek()) && peek()->symbol == symbol; }

    // The first error wins. After it, the methods still unwind and may emit steps that lack
    // operands, as for "max(1)"; compile() drops that program.
    void fail(std::string description) {
        if (error_.empty()) {
            error_ = std::move(description);
        }
    }

    void emit(Instruction instruction, int stackChange) {
        program_->push_back(instruction);
        // depth_ is unsigned, and adding -1 wraps round to a subtraction of one.
        depth_ += stackChange;
        maxDepth_ = std::max(maxDepth_, depth_);
    }
    void push(Source source, uint8_t slot, double value) {
        emit(Instruction{.op = Op::Push, .source = source, .slot = slot, .value = value}, 1);
    }
    // A binary step whose right operand is a lone push takes that operand directly instead (a
    // push that ends the program so far is the whole right operand), and its left one too when
    // that is a lone push, halving the steps of a typical formula.
    void emit(Op op) {
        const bool binary = op == Op::Add || op == Op::Subtract || op == Op::Multiply || op == Op::Divide ||
                            op == Op::Power || op == Op::Max || op == Op::Min;
        if (!binary) {
            emit(Instruction{.op = op}, 0);
            return;
        }
        Instruction step{.op = op, .source = Source::Stack};
        // With "wager*2+win", the two pushes before "*" fold into one Multiply step, then win
        // folds into Add, whose left operand stays on the stack: two steps instead of five. With
        // "1+2*3" the program ends in Multiply, so Add takes both operands from the stack. The
        // size test guarantees that an instruction is left to inspect after the pop.
        if (program_->size() >= 2 && program_->back().op == Op::Push) {
            step.source = program_->back().source;
            step.slot = program_->back().slot;
            step.value = program_->back().value;
            program_->pop_back();
            // The same again for the left operand: a lone push before the right operand is the
            // whole left operand.
            if (program_->back().op == Op::Push) {
                step.leftSource = program_->back().source;
                step.leftSlot = program_->back().slot;
                step.leftValue = program_->back().value;
                program_->pop_back();
            }
        }
        emit(step, -1);
    }

    // Emits the operator right after each further operand, which groups from the left: 8-3-2
    // becomes (8-3)-2 = 3.
    void leftChain(char symbol, Op op, void (Parser::*operand)()) {
        (this->*operand)();
        while (error_.empty() && peekOperator(symbol)) {
            ++at_;
            (this->*operand)();
            emit(op);
        }
    }

    // Each operator has a level of its own, so "5+2-3" is computed as 5+(2-3) = 4 and "2*3/4" as
    // 2*(3/4) = 1.5. Rounding can therefore differ from a strict left-to-right calculation.
    void sum() { leftChain('+', Op::Add, &Parser::difference); }
    void difference() { leftChain('-', Op::Subtract, &Parser::product); }
    void product() { leftChain('*', Op::Multiply, &Parser::quotient); }
    void quotient() { leftChain('/', Op::Divide, &Parser::negation); }

    // Signs are counted first and applied after the power, so "-2^2" is -(2^2) = -4.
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

    // All operands of a chain are on the stack before the first power is applied, so a long chain
    // uses up the stack limit even without brackets.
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
        // Entry 0 belongs to the base and stays 0, as negation() handles a sign before it. For
        // 2^-3^2 the counts are 0, 1, 0: the first pass makes 3^2 = 9, the second negates it to -9
        // and raises 2 to it, giving 1/512.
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
        // Advances even after a failure; peek() returns null past the end, so overshooting is
        // harmless.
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
        // Moving on before the switch also makes at_ the position of this token counted from 1,
        // which the default branch reports without adding one.
        ++at_;
        switch (t->kind) {
            case Kind::Number:
                push(Source::Literal, 0, t->value);
                return;
            case Kind::Variable:
                push(Source::Slot, t->slot, 0);
                return;
            case Kind::LeftBracket:
                sum();
                expect(Kind::RightBracket, "\")\" expected");
                return;
            case Kind::Function:
                expect(Kind::LeftBracket, "\"(\" expected");
                sum();
                if (t->arity == 2) {
                    // "max(1)" fails here, as it has ")" where the comma belongs; "sin(1,2)" fails
                    // at the closing bracket below.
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
    // Number of values the emitted program leaves on the stack, followed by the highest number
    // reached so far.
    std::size_t depth_ = 0;
    std::size_t maxDepth_ = 0;
    std::string error_;
};

}  // namespace

namespace {

// NaN in either argument gives NaN, whereas std::fmax and std::fmin would return the other
// argument and hide it.
double maxOf(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? kNaN : (b > a ? b : a);
}
double minOf(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? kNaN : (b < a ? b : a);
}

// The running value (the top of the stack) is passed along in a register; the values below it
// lie on a fixed stack, below pointing just past the last of them.
template <Source S>
double push(const Instruction* in, double top, double* below, const double* slots) noexcept {
    *below++ = top;
    // Reading in[1] relies on a following instruction, which the final Return guarantees. Unless
    // the compiler turns these into tail calls, each step adds a call frame until finish()
    // returns.
    return in[1].step(in + 1, S == Source::Slot ? slots[in->slot] : in->value, below, slots);
}

template <double (*F)(double, double), Source S>
double binary(const Instruction* in, double top, double* below, const double* slots) noexcept {
    // From the stack, the left operand is the value just below and the right one is the running
    // value, which matters for Subtract, Divide and Power. In the other two cases the running
    // value is the left operand.
    if constexpr (S == Source::Stack) {
        --below;
        top = F(*below, top);
    } else if constexpr (S == Source::Slot) {
        top = F(top, slots[in->slot]);
    } else {
        top = F(top, in->value);
    }
    return in[1].step(in + 1, top, below, slots);
}

template <double (*F)(double, double), Source L, Source R>
double leaves(const Instruction* in, double top, double* below, const double* slots) noexcept {
    *below++ = top;
    // Both operands come from the instruction, so the previous running value was parked first, as
    // in push(), and the stack grows by one.
    const double left = L == Source::Slot ? slots[in->leftSlot] : in->leftValue;
    const double right = R == Source::Slot ? slots[in->slot] : in->value;
    return in[1].step(in + 1, F(left, right), below, slots);
}

template <double (*F)(double)>
double unary(const Instruction* in, double top, double* below, const double* slots) noexcept {
    return in[1].step(in + 1, F(top), below, slots);
}

double finish(const Instruction*, double top, double*, const double*) noexcept {
    return top;
}

double add(double a, double b) {
    return a + b;
}
double subtract(double a, double b) {
    return a - b;
}
double multiply(double a, double b) {
    return a * b;
}
// Division by zero is no error for IEEE doubles: 1/0 is infinity and 0/0 is NaN.
double divide(double a, double b) {
    return a / b;
}
double power(double a, double b) {
    return std::pow(a, b);
}
// Subtracting from 0 turns 0 into +0, where a unary minus would give -0 and flip the sign of a
// later division by it.
double negate(double a) {
    return 0 - a;
}
// The trigonometric functions work in radians.
double sine(double a) {
    return std::sin(a);
}
double cosine(double a) {
    return std::cos(a);
}
double tangent(double a) {
    return std::tan(a);
}
// Arguments outside -1 to 1 give NaN, as do negative ones for naturalLog() and squareRoot(); the
// steps pass it on like any other value.
double arcSine(double a) {
    return std::asin(a);
}
double arcCosine(double a) {
    return std::acos(a);
}
double arcTangent(double a) {
    return std::atan(a);
}
double naturalLog(double a) {
    return std::log(a);
}
double squareRoot(double a) {
    return std::sqrt(a);
}
double absolute(double a) {
    return std::fabs(a);
}
double ceiling(double a) {
    return std::ceil(a);
}
double floorOf(double a) {
    return std::floor(a);
}

// Picks the variant for the operand sources once, when the formula is compiled, so that a run does
// not test them again. Once the left operand is folded, a right operand that is not a slot is
// taken to be a literal.
template <double (*F)(double, double)>
ScoreFormula::Step binaryStep(Source source, Source leftSource) {
    if (leftSource != Source::Stack) {
        const bool leftSlot = leftSource == Source::Slot;
        if (source == Source::Slot) {
            return leftSlot ? &leaves<F, Source::Slot, Source::Slot>
                            : &leaves<F, Source::Literal, Source::Slot>;
        }
        return leftSlot ? &leaves<F, Source::Slot, Source::Literal>
                        : &leaves<F, Source::Literal, Source::Literal>;
    }
    switch (source) {
        case Source::Slot:
            return &binary<F, Source::Slot>;
        case Source::Literal:
            return &binary<F, Source::Literal>;
        default:
            return &binary<F, Source::Stack>;
    }
}

ScoreFormula::Step stepOf(const Instruction& in) {
    switch (in.op) {
        case Op::Push:
            return in.source == Source::Slot ? &push<Source::Slot> : &push<Source::Literal>;
        case Op::Negate:
            return &unary<negate>;
        case Op::Add:
            return binaryStep<add>(in.source, in.leftSource);
        case Op::Subtract:
            return binaryStep<subtract>(in.source, in.leftSource);
        case Op::Multiply:
            return binaryStep<multiply>(in.source, in.leftSource);
        case Op::Divide:
            return binaryStep<divide>(in.source, in.leftSource);
        case Op::Power:
            return binaryStep<power>(in.source, in.leftSource);
        case Op::Max:
            return binaryStep<maxOf>(in.source, in.leftSource);
        case Op::Min:
            return binaryStep<minOf>(in.source, in.leftSource);
        case Op::Sin:
            return &unary<sine>;
        case Op::Cos:
            return &unary<cosine>;
        case Op::Tan:
            return &unary<tangent>;
        case Op::Asin:
            return &unary<arcSine>;
        case Op::Acos:
            return &unary<arcCosine>;
        case Op::Atan:
            return &unary<arcTangent>;
        case Op::Ln:
            return &unary<naturalLog>;
        case Op::Sqrt:
            return &unary<squareRoot>;
        case Op::Abs:
            return &unary<absolute>;
        case Op::Ceil:
            return &unary<ceiling>;
        case Op::Floor:
            return &unary<floorOf>;
        case Op::Round:
            return &unary<roundHalfUp>;
        case Op::Return:
            // Leads to finish() below, which calls no further step and so ends the run.
            break;
    }
    return &finish;
}

}  // namespace

class ScoreFormulaCompiler {
public:
    // Starts from a fresh formula, so nothing of a half-built program remains in the result and
    // evaluate() gives NaN for it.
    static ScoreFormula refuse(std::string description) {
        ScoreFormula formula;
        formula.error_ = "Syntax error. " + std::move(description);
        return formula;
    }

    static ScoreFormula compile(std::string_view text) {
        // Measured on the raw text, spaces included, before any other work; it also bounds the
        // size of the program.
        if (text.size() > ScoreFormula::kMaxLength) {
            return refuse("The formula is longer than " + std::to_string(ScoreFormula::kMaxLength) +
                          " characters.");
        }
        std::string prepared;
        prepared.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // Spaces vanish before tokens are formed, so "1 2" is read as 12 and "s in(1)" as
            // sin(1). Tabs and line breaks are refused like other characters outside the set.
            if (c == ' ') {
                continue;
            }
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (!isLetter(lower) && !isNumberChar(lower) && !isOperatorChar(lower) && lower != '(' &&
                lower != ')' && lower != ',') {
                // Names the byte by its numeric value and its position in the original text,
                // spaces counted, unlike later messages, which count tokens.
                return refuse("Character " + std::to_string(static_cast<unsigned char>(c)) + " at " +
                              std::to_string(i + 1) + " is not allowed.");
            }
            prepared.push_back(lower);
        }
        // Empty text or only spaces is not refused: the result has no program, and evaluate()
        // returns NaN.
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
        formula.program_.push_back(Instruction{.op = Op::Return});
        // Has to wait until parsing is finished, because folding removes pushes and changes the
        // operand sources on which the choice of function depends.
        for (Instruction& in : formula.program_) {
            in.step = stepOf(in);
        }
        std::array<double, kSlotCount> ones;
        ones.fill(1.0);
        // Only NaN is refused, so "1/(wager-win)" passes with infinity while "0/(wager-win)" fails
        // as 0/0. The constants are 1 here too: "sqrt(pi-2)" becomes sqrt(-1) and is refused,
        // although the real pi would give a number.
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
    // run() reads the first instruction, so an empty program must not get there.
    if (program_.empty()) {
        return kNaN;
    }
    // The order must match the slot numbers in kNames and the two constants; a swap would compile
    // and silently give wrong scores.
    const std::array<double, kSlotCount> slots{
        variables.betIndex, variables.wager, variables.win, variables.betWinRatio, kPi, kE};
    return run(slots.data());
}

double ScoreFormula::run(const double* slots) const noexcept {
    // One more place than the deepest program needs: the first push parks the initial 0 there.
    std::array<double, kMaxStack + 1> stack;
    // For "wager*2+win" with wager 5 and win 3, the Multiply step parks the initial 0 and makes
    // 10, Add makes 13 and finish() returns it. The stack is local, so runs share no working
    // state.
    return program_.front().step(program_.data(), 0, stack.data(), slots);
}

}  // namespace velloran

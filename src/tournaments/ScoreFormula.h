#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

// The four values a tournament's score formula is evaluated with after a paid spin.
struct ScoreVariables {
    double betIndex = 0;  // the wager's index in the tournament bet-index table, -1 outside it
    double wager = 0;     // the bet in coins
    double win = 0;       // wager times the spin's win factor
    double betWinRatio = 0;
};

// A tournament score formula, compiled once from the text the game server sends and then
// evaluated after every paid spin.
//
// The language is closed: decimal numbers, the variables betIndex, wager, win and betWinRatio,
// the constants pi and e, the functions sin, cos, tan, asin, acos, atan, ln, sqrt, abs, ceil,
// floor, round (halves upwards), max and min (exactly two arguments), brackets and the operators
// ^ (from the right), negation, /, *, - and + (from the tightest; so "/" binds more tightly than
// "*" and "-" more tightly than "+"). Case and spaces do not matter. Arithmetic is IEEE double.
//
// The text comes from the server, so compiling never fails and never throws: a text in error
// (bad characters or names, misplaced operators, unbalanced brackets, past the length or nesting
// caps, or a value that is NaN with every variable and constant set to 1) compiles into an empty
// formula whose every evaluation is NaN, with a "Syntax error. " text kept for debugging. The
// empty text compiles without error into a formula whose value is NaN.
//
// Compiling builds a flat postfix program; evaluate() runs it over a fixed stack on the call
// stack and allocates nothing. A compiled formula is a plain value: copy it, move it, keep it.
class ScoreFormula {
public:
    // Longest text accepted, in bytes as received (spaces included).
    static constexpr std::size_t kMaxLength = 1024;
    // Deepest nesting of brackets (a function call's brackets count).
    static constexpr int kMaxDepth = 32;
    // Most values the program may hold at once while it runs (a long chain of powers needs one
    // per operand).
    static constexpr std::size_t kMaxStack = 256;

    // The empty formula: no error, every evaluation NaN.
    ScoreFormula() = default;

    static ScoreFormula compile(std::string_view text);

    double evaluate(const ScoreVariables& variables) const noexcept;

    // "Syntax error. " and a description when the text was refused; empty otherwise.
    const std::string& getError() const { return error_; }
    bool hasError() const { return !error_.empty(); }
    // True when evaluation always gives NaN: the empty text or a text in error.
    bool isEmpty() const { return program_.empty(); }

    enum class Op : uint8_t;
    enum class Source : uint8_t;
    struct Instruction;
    // Each step runs its instruction and hands on to the next one's step (a tail call), so that
    // every kind of step has its own jump to the next and the sequence of a formula is predicted
    // as a whole; the last instruction returns the value.
    using Step = double (*)(const Instruction* in, double top, double* below, const double* slots) noexcept;
    // One step of the program. A push, and the right operand of a binary step, come from the
    // stack, a variable's slot or the literal value; a binary step whose left operand is a slot
    // or a literal too pushes the running value and starts a new one from both.
    struct Instruction {
        Step step = nullptr;
        Op op;
        Source source{};
        uint8_t slot = 0;
        Source leftSource{};
        uint8_t leftSlot = 0;
        double value = 0;
        double leftValue = 0;
    };

private:
    friend class ScoreFormulaCompiler;

    double run(const double* slots) const noexcept;

    std::vector<Instruction> program_;
    std::string error_;
};

}  // namespace velloran

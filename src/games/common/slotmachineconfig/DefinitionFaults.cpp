/*
 * Collects fault texts as single printable lines of limited size. Both quote and add cut the text
 * first and then escape it byte by byte, so a cut never falls inside an escape.
 */
#include "games/common/slotmachineconfig/DefinitionFaults.h"

#include <cstdio>
#include <utility>

namespace velloran {

namespace {

// The length of the longest prefix of at most `max` bytes that ends on a character boundary of
// UTF-8 text (a cut never splits a multi-byte character).
std::size_t cutAt(std::string_view text, std::size_t max) {
    if (text.size() <= max) {
        return text.size();
    }
    std::size_t n = max;
    // text[n] is the first byte dropped. If a two-byte character sits at bytes 63 and 64 and max
    // is 64, n steps back to 63 and the whole character goes.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

void appendEscaped(std::string& out, char c, bool quotes) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    // Off for whole lines, because text from quote() already has its quotes and backslashes
    // escaped and would be escaped twice.
    if (quotes && (c == '"' || c == '\\')) {
        out += '\\';
        out += c;
    } else if (u < 0x20 || u == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", u);
        out += code;
    } else {
        out += c;
    }
}

}  // namespace

std::string DefinitionFaults::quote(std::string_view text) {
    const std::size_t kept = cutAt(text, kMaxQuotedBytes);
    std::string out = "\"";
    for (std::size_t i = 0; i < kept; ++i) {
        appendEscaped(out, text[i], true);
    }
    out += '"';
    if (kept < text.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

void DefinitionFaults::add(std::string fault) {
    // Counted before the limit is tested, so count() stays exact when the line itself is not kept.
    ++count_;
    if (faults_.size() >= kMaxFaults) {
        return;
    }
    const std::size_t kept = cutAt(fault, kMaxLineBytes);
    std::string line;
    line.reserve(kept + 8);
    for (std::size_t i = 0; i < kept; ++i) {
        appendEscaped(line, fault[i], false);
    }
    if (kept < fault.size()) {
        line += " [cut]";
    }
    faults_.push_back(std::move(line));
}

std::vector<std::string> DefinitionFaults::lines() const {
    std::vector<std::string> out = faults_;
    // With 103 faults this gives the 100 kept lines and "and 3 faults more".
    if (count_ > faults_.size()) {
        out.push_back("and " + std::to_string(count_ - faults_.size()) + " faults more");
    }
    return out;
}

std::string DefinitionFaults::summary() const {
    std::string out;
    for (const std::string& line : lines()) {
        if (!out.empty()) {
            out += "; ";
        }
        out += line;
    }
    return out;
}

}  // namespace velloran

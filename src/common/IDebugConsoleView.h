#pragma once

#include <string>

namespace velloran {

// The on-screen part of the debug log, drawn by the presentation layer: a "SHOW DEBUG" button at
// opacity 0.5 whose taps toggle a scrolling text view (hidden at first; two thirds of the screen's
// long side wide, four fifths of its short side high, 30 units from the top, on black at opacity
// 0.8). DebugConsole decides what text goes in; the view only draws it.
class IDebugConsoleView {
public:
    virtual ~IDebugConsoleView() = default;

    // Puts the console into the container it was made for.
    virtual void attach() = 0;
    // Builds the button and the hidden text view, which starts with `text`.
    virtual void build(const std::string& text) = 0;
    // Appends to the text view, lays it out and scrolls to its end over 0.2 seconds.
    virtual void append(const std::string& text) = 0;
};

}  // namespace velloran

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Signal.h"

namespace velloran {

// One label of a pay table screen: its style, place (pay-table art units) and which prize it shows.
// payoutTableIndex i below the number n of pay rules is pay rule i, n + j is scatter j; a label
// with a text is a fixed text. The same items are shared by the definition, every pay table screen
// of the game and the jackpot feature, which writes its amount through setText.
class PayoutTableItem {
public:
    struct Definition {
        std::string styleName;
        std::string fontType;
        int32_t fontSize = 0;
        int32_t fontColor = 0;
        std::string fontAlignment = "center";
        int32_t xPos = 0;
        int32_t yPos = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t payoutTableIndex = 0;
        std::optional<std::string> text;
    };

    explicit PayoutTableItem(Definition definition) : d_(std::move(definition)) {}

    const std::string& styleName() const { return d_.styleName; }
    const std::string& fontType() const { return d_.fontType; }
    int32_t fontSize() const { return d_.fontSize; }
    int32_t fontColor() const { return d_.fontColor; }
    const std::string& fontAlignment() const { return d_.fontAlignment; }
    int32_t xPos() const { return d_.xPos; }
    int32_t yPos() const { return d_.yPos; }
    int32_t width() const { return d_.width; }
    int32_t height() const { return d_.height; }
    int32_t payoutTableIndex() const { return d_.payoutTableIndex; }
    // None: a prize label priced by the screen.
    const std::optional<std::string>& text() const { return d_.text; }
    // Dispatches textUpdated every time.
    void setText(const std::string& text) {
        d_.text = text;
        textUpdated.dispatch(*this, text);
    }

    pf::core::Signal<const PayoutTableItem&, const std::string&> textUpdated;

private:
    Definition d_;
};

}  // namespace velloran

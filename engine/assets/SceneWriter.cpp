/*
 * Reads and writes JSON so that an edited file keeps its key order, indent and final line break,
 * and holds floats in short form.
 */
#include "engine/assets/SceneWriter.h"

#include "engine/assets/JsonDocument.h"
#include "engine/core/NumberText.h"

#include <cmath>

namespace pa {

JsonLayout DetectJsonLayout(std::string_view text) {
    JsonLayout layout;
    layout.finalNewline = !text.empty() && text.back() == '\n';
    // Only the line after the first line break is measured: "{\n  \"a\": 1}" gives 2. Without
    // leading spaces there, the default indent stays.
    const std::size_t line = text.find('\n');
    if (line != std::string_view::npos) {
        std::size_t spaces = 0;
        while (line + 1 + spaces < text.size() && text[line + 1 + spaces] == ' ')
            ++spaces;
        if (spaces > 0) layout.indent = static_cast<int>(spaces);
    }
    return layout;
}

nlohmann::ordered_json ParseOrderedJsonDocument(std::string_view text, const std::string& file) {
    // The result is dropped; the call is made for its exceptions, so the parse below only sees
    // text that passed.
    ParseJsonDocument(text, file); // the checks and messages every loader gives
    return nlohmann::ordered_json::parse(text.begin(), text.end());
}

std::string WriteJsonDocument(const nlohmann::ordered_json& doc, const JsonLayout& layout) {
    std::string text =
        doc.dump(layout.indent, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    if (layout.finalNewline) text += '\n';
    return text;
}

nlohmann::ordered_json FileNumber(float v) {
    // Whole numbers within int range are written as integers, the way level files hold them.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 2147483648.0f)
        return static_cast<long long>(v);
    // Going through the shortest text avoids widening the float directly: 0.1f becomes "0.1" and
    // then the double 0.1.
    double d = 0.0;
    ParseNumber(ShortestText(v), d);
    return d;
}

void ToFileNumbers(nlohmann::ordered_json& value) {
    // Integers, strings and booleans stay as they are.
    if (value.is_number_float()) {
        value = FileNumber(static_cast<float>(value.get<double>()));
    } else if (value.is_structured()) {
        for (auto& entry : value)
            ToFileNumbers(entry);
    }
}

} // namespace pa

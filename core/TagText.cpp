/*
 * Cuts the marked fields out of a text in one forward scan and joins them.
 */
#include "core/TagText.h"

namespace lumiqo {

std::u16string ExtractTagText(std::u16string_view text, std::u16string_view startMarker, std::u16string_view endMarker,
                              std::u16string_view separator)
{
    std::u16string result;
    if (startMarker.empty() || endMarker.empty())
        return result;

    std::size_t searchFrom = 0;
    for (;;) {
        const std::size_t start = text.find(startMarker, searchFrom);
        if (start == std::u16string_view::npos)
            return result;
        const std::size_t content = start + startMarker.size();
        const std::size_t end = text.find(endMarker, content);
        if (end == std::u16string_view::npos)
            return result;
        // This tests the collected text, not a count. With "<", ">" and ",", the text "<><a><>"
        // gives "a,": the empty first field leaves no separator, the empty last one does.
        if (!result.empty())
            result += separator;
        result += text.substr(content, end - content);
        // The end marker may itself be the next start marker.
        searchFrom = end;
    }
}

}  // namespace lumiqo

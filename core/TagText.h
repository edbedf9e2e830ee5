#pragma once

#include <string>
#include <string_view>

namespace lumiqo {

// Returns the text between every start marker and the first end marker after
// it, joined with the separator. Occurrences do not nest, and the search for
// the next start marker resumes where the end marker begins. An empty marker
// matches nothing and gives the empty text.
std::u16string ExtractTagText(std::u16string_view text, std::u16string_view startMarker, std::u16string_view endMarker,
                              std::u16string_view separator);

}  // namespace lumiqo

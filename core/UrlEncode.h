#pragma once

#include <string>
#include <string_view>

namespace lumiqo {

// Percent-encodes a song name for the query of a search address: every
// character outside the unreserved set A-Z a-z 0-9 - . _ ~ becomes the
// %XX escapes of its UTF-8 bytes, so no typed character can change the
// address's structure.
std::u16string UrlEncodeUtf8(std::u16string_view name);

}  // namespace lumiqo

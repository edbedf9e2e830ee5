#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumiqo {

// Reading a reply's bytes as a browser reads them.

// The encoding a browser decodes a reply in, by its canonical name ("UTF-8",
// "UTF-16LE", "GB18030", ...): a byte-order mark first; then the charset of
// the Content-Type header; then the encoding of an XML declaration, or of an
// HTML <meta charset> or <meta http-equiv="Content-Type"> within the first
// 1024 bytes; else UTF-8. A label no browser knows is passed over, as if it
// were not there.
std::string ReplyEncoding(std::string_view body, std::string_view contentType);

// The canonical name of an encoding label ("gb2312" and "x-gbk" are read as
// GB18030, "latin1" as windows-1252), or empty for a label no browser knows.
std::string CanonicalEncoding(std::string_view label);

// How many bytes of byte-order mark the body starts with for that encoding.
std::size_t ByteOrderMarkSize(std::string_view body, std::string_view encoding);

// A field's text with its character references decoded as a browser decodes
// them: "&#26228;" and "&#x6674;" by their number, and the five named ones of
// XML ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;"). Other text, unknown names
// included, stays as written. A numeric reference that names no character
// (zero, a surrogate, beyond U+10FFFF) makes the text unreadable: nullopt.
std::optional<std::u16string> DecodeCharacterReferences(std::u16string_view text);

}  // namespace lumiqo

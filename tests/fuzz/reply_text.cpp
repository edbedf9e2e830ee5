// Reading a reply's bytes: the encoding found is one a decoder knows, and
// character references only ever shrink a field and leave a field without
// "&" as it is.
#include "core/ReplyText.h"
#include "tests/fuzz/FuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\n');
    const std::string_view contentType = bytes.substr(0, cut);
    const std::string_view body = cut == std::string_view::npos ? std::string_view{} : bytes.substr(cut + 1);
    const std::string encoding = lumiqo::ReplyEncoding(body, contentType);
    fuzz::Check(lumiqo::CanonicalEncoding(encoding) == encoding || encoding == "UTF-16LE" || encoding == "UTF-16BE",
                "an encoding no decoder knows");
    fuzz::Check(lumiqo::ByteOrderMarkSize(body, encoding) <= body.size(), "a mark longer than the body");

    const std::u16string text = fuzz::Units(data, size);
    const std::optional<std::u16string> decoded = lumiqo::DecodeCharacterReferences(text);
    if (!decoded)
        return 0;
    fuzz::Check(decoded->size() <= text.size(), "decoding made a field longer");
    if (text.find(u'&') == std::u16string::npos)
        fuzz::Check(*decoded == text, "a field without references changed");
    return 0;
}

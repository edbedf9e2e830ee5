#include "core/ReplyText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumiqo {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string LowerTrimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

struct Label {
    std::string_view label;
    std::string_view encoding;
};

// The labels browsers know for the encodings a Chinese service may use, and
// for the common Western and East Asian ones (the WHATWG Encoding Standard).
constexpr std::array kLabels = {
    Label{"unicode-1-1-utf-8", "UTF-8"},
    Label{"unicode11utf8", "UTF-8"},
    Label{"unicode20utf8", "UTF-8"},
    Label{"utf-8", "UTF-8"},
    Label{"utf8", "UTF-8"},
    Label{"x-unicode20utf8", "UTF-8"},
    Label{"csunicode", "UTF-16LE"},
    Label{"iso-10646-ucs-2", "UTF-16LE"},
    Label{"ucs-2", "UTF-16LE"},
    Label{"unicode", "UTF-16LE"},
    Label{"unicodefeff", "UTF-16LE"},
    Label{"utf-16", "UTF-16LE"},
    Label{"utf-16le", "UTF-16LE"},
    Label{"unicodefffe", "UTF-16BE"},
    Label{"utf-16be", "UTF-16BE"},
    // Browsers decode GBK with the GB18030 decoder, of which it is a part.
    Label{"chinese", "GB18030"},
    Label{"csgb2312", "GB18030"},
    Label{"csiso58gb231280", "GB18030"},
    Label{"gb2312", "GB18030"},
    Label{"gb_2312", "GB18030"},
    Label{"gb_2312-80", "GB18030"},
    Label{"gbk", "GB18030"},
    Label{"iso-ir-58", "GB18030"},
    Label{"x-gbk", "GB18030"},
    Label{"gb18030", "GB18030"},
    Label{"big5", "Big5"},
    Label{"big5-hkscs", "Big5"},
    Label{"cn-big5", "Big5"},
    Label{"csbig5", "Big5"},
    Label{"x-x-big5", "Big5"},
    Label{"cseucpkdfmtjapanese", "EUC-JP"},
    Label{"euc-jp", "EUC-JP"},
    Label{"x-euc-jp", "EUC-JP"},
    Label{"csshiftjis", "Shift_JIS"},
    Label{"ms932", "Shift_JIS"},
    Label{"ms_kanji", "Shift_JIS"},
    Label{"shift-jis", "Shift_JIS"},
    Label{"shift_jis", "Shift_JIS"},
    Label{"sjis", "Shift_JIS"},
    Label{"windows-31j", "Shift_JIS"},
    Label{"x-sjis", "Shift_JIS"},
    Label{"cseuckr", "EUC-KR"},
    Label{"csksc56011987", "EUC-KR"},
    Label{"euc-kr", "EUC-KR"},
    Label{"iso-ir-149", "EUC-KR"},
    Label{"korean", "EUC-KR"},
    Label{"ks_c_5601-1987", "EUC-KR"},
    Label{"ks_c_5601-1989", "EUC-KR"},
    Label{"ksc5601", "EUC-KR"},
    Label{"ksc_5601", "EUC-KR"},
    Label{"windows-949", "EUC-KR"},
    // Browsers read Latin-1 and ASCII labels as windows-1252.
    Label{"ansi_x3.4-1968", "windows-1252"},
    Label{"ascii", "windows-1252"},
    Label{"cp1252", "windows-1252"},
    Label{"cp819", "windows-1252"},
    Label{"csisolatin1", "windows-1252"},
    Label{"ibm819", "windows-1252"},
    Label{"iso-8859-1", "windows-1252"},
    Label{"iso-ir-100", "windows-1252"},
    Label{"iso8859-1", "windows-1252"},
    Label{"iso88591", "windows-1252"},
    Label{"iso_8859-1", "windows-1252"},
    Label{"iso_8859-1:1987", "windows-1252"},
    Label{"l1", "windows-1252"},
    Label{"latin1", "windows-1252"},
    Label{"us-ascii", "windows-1252"},
    Label{"windows-1252", "windows-1252"},
    Label{"x-cp1252", "windows-1252"},
};

// The value of `name="value"` (or single-quoted, or bare) inside a tag's text.
std::string_view AttributeValue(std::string_view tag, std::string_view name)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = tag.find(name, from);
        if (at == std::string_view::npos)
            return {};
        from = at + name.size();
        // A whole attribute name, not the end of a longer one.
        if (at > 0 && !IsSpace(tag[at - 1]) && tag[at - 1] != '"' && tag[at - 1] != '\'')
            continue;
        std::size_t i = from;
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size())
            return {};
        if (tag[i] == '"' || tag[i] == '\'') {
            const std::size_t close = tag.find(tag[i], i + 1);
            if (close == std::string_view::npos)
                return {};
            return tag.substr(i + 1, close - i - 1);
        }
        std::size_t end = i;
        while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '>' && tag[end] != ';')
            ++end;
        return tag.substr(i, end - i);
    }
}

// "charset=NAME" within a Content-Type value.
std::string_view CharsetParameter(std::string_view contentType)
{
    std::string lower(contentType);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    const std::size_t at = lower.find("charset");
    if (at == std::string::npos)
        return {};
    std::size_t i = at + 7;
    while (i < lower.size() && IsSpace(lower[i]))
        ++i;
    if (i >= lower.size() || lower[i] != '=')
        return {};
    ++i;
    while (i < lower.size() && IsSpace(lower[i]))
        ++i;
    if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
        const std::size_t close = lower.find(lower[i], i + 1);
        return close == std::string::npos ? std::string_view{} : contentType.substr(i + 1, close - i - 1);
    }
    std::size_t end = i;
    while (end < lower.size() && !IsSpace(lower[end]) && lower[end] != ';')
        ++end;
    return contentType.substr(i, end - i);
}

// The encoding the document names for itself, as a browser finds it before
// decoding: an XML declaration at the very start, or a <meta> in the first
// 1024 bytes.
std::string InDocumentEncoding(std::string_view body)
{
    if (body.starts_with("<?xml")) {
        const std::size_t end = body.find("?>");
        if (end != std::string_view::npos)
            return CanonicalEncoding(AttributeValue(body.substr(0, end), "encoding"));
        return {};
    }
    const std::string head = [&] {
        std::string lower(body.substr(0, 1024));
        std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
        return lower;
    }();
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = head.find("<meta", from);
        if (at == std::string::npos)
            return {};
        const std::size_t end = head.find('>', at);
        const std::string_view tag = std::string_view(head).substr(at, end == std::string::npos ? head.npos : end - at);
        from = at + 5;
        const std::string charset = CanonicalEncoding(AttributeValue(tag, "charset"));
        if (!charset.empty())
            return charset;
        if (LowerTrimmed(AttributeValue(tag, "http-equiv")) == "content-type") {
            const std::string fromContent = CanonicalEncoding(CharsetParameter(AttributeValue(tag, "content")));
            if (!fromContent.empty())
                return fromContent;
        }
    }
}

// What may stand between "&" and ";" in a reference: "#", "x" and digits of a
// numeric one, the letters of a named one.
bool IsReferenceNameCharacter(char16_t c)
{
    return c == u'#' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::string ByteOrderMark(std::string_view body)
{
    if (body.starts_with("\xEF\xBB\xBF"))
        return "UTF-8";
    if (body.starts_with("\xFF\xFE"))
        return "UTF-16LE";
    if (body.starts_with("\xFE\xFF"))
        return "UTF-16BE";
    return {};
}

}  // namespace

std::string CanonicalEncoding(std::string_view label)
{
    const std::string lower = LowerTrimmed(label);
    for (const Label& known : kLabels) {
        if (known.label == lower)
            return std::string(known.encoding);
    }
    return {};
}

std::string ReplyEncoding(std::string_view body, std::string_view contentType)
{
    if (std::string bom = ByteOrderMark(body); !bom.empty())
        return bom;
    if (std::string declared = CanonicalEncoding(CharsetParameter(contentType)); !declared.empty())
        return declared;
    std::string named = InDocumentEncoding(body);
    // A document cannot name UTF-16 from inside itself without a byte-order
    // mark: the bytes that name it would be UTF-16 already. Browsers then
    // read it as UTF-8.
    if (named.empty() || named.starts_with("UTF-16"))
        return "UTF-8";
    return named;
}

std::size_t ByteOrderMarkSize(std::string_view body, std::string_view encoding)
{
    if (encoding == "UTF-8" && body.starts_with("\xEF\xBB\xBF"))
        return 3;
    if ((encoding == "UTF-16LE" && body.starts_with("\xFF\xFE")) ||
        (encoding == "UTF-16BE" && body.starts_with("\xFE\xFF")))
        return 2;
    return 0;
}

std::optional<std::u16string> DecodeCharacterReferences(std::u16string_view text)
{
    constexpr std::array<std::pair<std::u16string_view, char16_t>, 5> kNamed = {
        {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}}};
    std::u16string decoded;
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find(u'&', i);
        decoded.append(text.substr(i, amp == std::u16string_view::npos ? text.npos : amp - i));
        if (amp == std::u16string_view::npos)
            break;
        i = amp + 1;
        // A reference is "&", name characters and ";". Looking no further
        // than the name characters keeps the reading linear: a reply of many
        // "&" before one far ";" is not searched again for each of them.
        std::size_t end = i;
        while (end < text.size() && IsReferenceNameCharacter(text[end]))
            ++end;
        const std::size_t semicolon = end < text.size() && text[end] == u';' ? end : std::u16string_view::npos;
        const std::u16string_view name =
            semicolon == std::u16string_view::npos ? std::u16string_view{} : text.substr(i, semicolon - i);
        if (name.size() >= 2 && name[0] == u'#') {
            const bool hex = name[1] == u'x' || name[1] == u'X';
            const std::u16string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t value = 0;
            bool number = !digits.empty();
            for (const char16_t c : digits) {
                int digit = -1;
                if (c >= u'0' && c <= u'9')
                    digit = c - u'0';
                else if (hex && c >= u'a' && c <= u'f')
                    digit = c - u'a' + 10;
                else if (hex && c >= u'A' && c <= u'F')
                    digit = c - u'A' + 10;
                if (digit < 0) {
                    number = false;
                    break;
                }
                value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + std::uint32_t(digit), 0x110000);
            }
            if (number) {
                if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                    return std::nullopt;
                if (value >= 0x10000) {
                    decoded += char16_t(0xD800 + ((value - 0x10000) >> 10));
                    decoded += char16_t(0xDC00 + ((value - 0x10000) & 0x3FF));
                } else {
                    decoded += char16_t(value);
                }
                i = semicolon + 1;
                continue;
            }
        } else {
            const auto known =
                std::find_if(kNamed.begin(), kNamed.end(), [&](const auto& entry) { return entry.first == name; });
            if (known != kNamed.end()) {
                decoded += known->second;
                i = semicolon + 1;
                continue;
            }
        }
        decoded += u'&';
    }
    return decoded;
}

}  // namespace lumiqo

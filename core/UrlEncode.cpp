/*
 * Turns UTF-16 text into percent escapes in one pass over its code units. UrlEncodeUtf8 copies
 * unreserved characters and joins surrogate pairs into code points; AppendUtf8 splits a code point
 * into bytes, and AppendByte writes each byte as three characters.
 */
#include "core/UrlEncode.h"

namespace lumiqo {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsUnreserved(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           c == u'_' || c == u'~';
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendByte(std::u16string& out, unsigned byte)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out += u'%';
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

// The range picks the length, and each byte after the first carries six bits. U+6674 takes three
// bytes, 0xE0|0x6, 0x80|0x19 and 0x80|0x34, written as %E6%99%B4.
void AppendUtf8(std::u16string& out, char32_t cp)
{
    if (cp < 0x80) {
        AppendByte(out, cp);
    } else if (cp < 0x800) {
        AppendByte(out, 0xC0 | (cp >> 6));
        AppendByte(out, 0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        AppendByte(out, 0xE0 | (cp >> 12));
        AppendByte(out, 0x80 | ((cp >> 6) & 0x3F));
        AppendByte(out, 0x80 | (cp & 0x3F));
    } else {
        AppendByte(out, 0xF0 | (cp >> 18));
        AppendByte(out, 0x80 | ((cp >> 12) & 0x3F));
        AppendByte(out, 0x80 | ((cp >> 6) & 0x3F));
        AppendByte(out, 0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string UrlEncodeUtf8(std::u16string_view name)
{
    std::u16string out;
    out.reserve(name.size() * 3);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (IsUnreserved(c)) {
            out += c;
        } else if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
            // Each half carries ten bits above 0x10000: D83C DFB5 gives 0x10000 + 0xF000 + 0x3B5 =
            // U+1F3B5.
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(name[i + 1]) - 0xDC00);
            AppendUtf8(out, cp);
            // The low half is used up; read again, it would add a replacement character.
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // Half a character cannot be written as UTF-8.
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace lumiqo

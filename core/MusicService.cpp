#include "core/MusicService.h"

#include "core/ReplyText.h"
#include "core/TagText.h"
#include "core/UrlEncode.h"

namespace lumiqo {
namespace {

constexpr std::u16string_view kListeningPageMarker = u"MUSIC";
constexpr std::u16string_view kSongPageMarker = u"yinyue";
constexpr std::u16string_view kAcceptedPathMarker = u".mp3";

// The address up to its query or fragment.
std::u16string_view WithoutQuery(std::u16string_view address)
{
    return address.substr(0, address.find_first_of(u"?#"));
}

// The path of an address: after "scheme://authority" (or "scheme:"), before
// any query or fragment.
std::u16string_view PathOf(std::u16string_view address)
{
    std::u16string_view rest = WithoutQuery(address);
    const std::size_t colon = rest.find(u':');
    if (colon != std::u16string_view::npos && colon < rest.find(u'/')) {
        rest.remove_prefix(colon + 1);
        if (rest.starts_with(u"//")) {
            rest.remove_prefix(2);
            const std::size_t slash = rest.find(u'/');
            rest = slash == std::u16string_view::npos ? std::u16string_view{} : rest.substr(slash);
        }
    }
    return rest;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A DNS name or dotted IPv4 address: labels of letters, digits and inner
// hyphens, separated by single dots.
bool IsHostName(std::u16string_view name)
{
    constexpr std::size_t kMaxName = 253;
    constexpr std::size_t kMaxLabel = 63;
    if (name.empty() || name.size() > kMaxName)
        return false;
    std::size_t labelStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != u'.') {
            if (!IsAsciiLetter(name[i]) && !IsAsciiDigit(name[i]) && name[i] != u'-')
                return false;
            continue;
        }
        const std::u16string_view label = name.substr(labelStart, i - labelStart);
        if (label.empty() || label.size() > kMaxLabel || label.front() == u'-' || label.back() == u'-')
            return false;
        labelStart = i + 1;
    }
    return true;
}

int HexValue(char16_t c)
{
    if (IsAsciiDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// A dotted IPv4 address as inet_pton reads it: four decimal parts of 0 to 255
// without leading zeros.
bool IsIpv4Tail(std::u16string_view text)
{
    int parts = 0;
    int value = 0;
    bool sawDigit = false;
    for (const char16_t c : text) {
        if (IsAsciiDigit(c)) {
            if (sawDigit && value == 0)
                return false;
            value = value * 10 + (c - u'0');
            if (value > 255)
                return false;
            if (!sawDigit && ++parts > 4)
                return false;
            sawDigit = true;
        } else if (c == u'.' && sawDigit) {
            if (parts == 4)
                return false;
            value = 0;
            sawDigit = false;
        } else {
            return false;
        }
    }
    return parts == 4;
}

// The inside of "[...]": an IPv6 address exactly as inet_pton(AF_INET6)
// reads it: eight groups of one to four hexadecimal digits, at most one "::"
// standing for one or more zero groups, and an optional dotted IPv4 tail in
// place of the last two groups. No zone, no spaces.
bool IsIpv6Address(std::u16string_view address)
{
    constexpr int kBytes = 16;
    if (address.empty())
        return false;
    std::size_t i = 0;
    if (address[0] == u':') {
        if (address.size() < 2 || address[1] != u':')
            return false;
        i = 1;
    }
    int bytes = 0;       // bytes written so far
    int gap = -1;        // where "::" stands, in bytes
    int digits = 0;      // hexadecimal digits of the current group
    unsigned value = 0;  // the current group
    std::size_t groupStart = i;
    while (i < address.size()) {
        const char16_t c = address[i++];
        const int digit = HexValue(c);
        if (digit >= 0) {
            if (digits == 4)
                return false;
            value = (value << 4) | unsigned(digit);
            ++digits;
            continue;
        }
        if (c == u':') {
            groupStart = i;
            if (digits == 0) {
                if (gap >= 0)
                    return false;
                gap = bytes;
                continue;
            }
            if (i == address.size() || bytes + 2 > kBytes)
                return false;
            bytes += 2;
            digits = 0;
            value = 0;
            continue;
        }
        if (c == u'.' && bytes + 4 <= kBytes && IsIpv4Tail(address.substr(groupStart))) {
            bytes += 4;
            digits = 0;
            break;
        }
        return false;
    }
    if (digits > 0) {
        if (bytes + 2 > kBytes)
            return false;
        bytes += 2;
    }
    if (gap >= 0) {
        // "::" must stand for at least one group.
        if (bytes == kBytes)
            return false;
        bytes = kBytes;
    }
    return bytes == kBytes;
}

bool IsPort(std::u16string_view port)
{
    if (port.empty() || port.size() > 5)
        return false;
    unsigned value = 0;
    for (const char16_t c : port) {
        if (!IsAsciiDigit(c))
            return false;
        value = value * 10 + unsigned(c - u'0');
    }
    return value >= 1 && value <= 65535;
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Characters that cannot stand in a link as a player or a person reads it.
bool IsForbiddenInLink(char16_t c)
{
    switch (c) {
        case u'<':
        case u'>':
        case u'"':
        case u'\'':
        case u'`':
        case 0x7F:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return c <= 0x20 || (c >= 0x80 && c <= 0x9F) || (c >= 0x2000 && c <= 0x200B);
    }
}

// Well-formed UTF-16 with no character that breaks a link.
bool IsCleanLinkText(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsForbiddenInLink(c))
            return false;
        if (IsSurrogate(c)) {
            if (!IsHighSurrogate(c) || i + 1 >= text.size() || !IsLowSurrogate(text[i + 1]))
                return false;
            ++i;
        }
    }
    return true;
}

bool IsHttpAddress(std::u16string_view address)
{
    return address.starts_with(u"http://") || address.starts_with(u"https://");
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// The percent-encoded byte "%" high low at i, its low digit in either case.
bool IsEncoded(std::u16string_view text, std::size_t i, char16_t high, char16_t low)
{
    return text.size() - i >= 3 && text[i] == u'%' && text[i + 1] == high && AsciiLower(text[i + 2]) == low;
}

// A path segment a URL parser reads as "." or "..", encoded dots included.
bool IsDotSegment(std::u16string_view segment)
{
    int dots = 0;
    for (std::size_t i = 0; i < segment.size();) {
        if (segment[i] == u'.')
            i += 1;
        else if (IsEncoded(segment, i, u'2', u'e'))
            i += 3;
        else
            return false;
        if (++dots > 2)
            return false;
    }
    return dots > 0;
}

// A file path as it stands after "/resource/": no segment that climbs out of
// it, no backslash (a URL parser reads it as a slash), and no encoded slash
// or backslash that a server may decode into one. Only the part before the
// query and fragment is the path.
bool StaysUnderResource(std::u16string_view path)
{
    if (path.find(u'\\') != std::u16string_view::npos)
        return false;
    const std::u16string_view filePath = WithoutQuery(path);
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i <= filePath.size(); ++i) {
        if (i == filePath.size() || filePath[i] == u'/') {
            if (IsDotSegment(filePath.substr(segmentStart, i - segmentStart)))
                return false;
            segmentStart = i + 1;
        } else if (IsEncoded(filePath, i, u'2', u'f') || IsEncoded(filePath, i, u'5', u'c')) {
            return false;
        }
    }
    return true;
}

}  // namespace

ServiceEndpoints ServiceEndpoints::ForHosts(std::u16string_view searchHost, std::u16string_view playerHost)
{
    ServiceEndpoints endpoints;
    endpoints.searchAddressPrefix =
        u"http://" + std::u16string(searchHost) + u"/ws/NSearch" + u"?type=all&catalog=yueku2016&key=";
    endpoints.playerAddressPrefix =
        u"http://" + std::u16string(playerHost) + u"/webmusic/st/getNewMuiseByRid" + u"?rid=MUSIC_";
    return endpoints;
}

std::u16string SearchAddress(const ServiceEndpoints& endpoints, std::u16string_view songName)
{
    return endpoints.searchAddressPrefix + UrlEncodeUtf8(songName);
}

bool IsListeningPage(std::u16string_view address)
{
    return IsHttpAddress(address) && WithoutQuery(address).find(kListeningPageMarker) != std::u16string_view::npos;
}

bool IsSongPage(std::u16string_view address)
{
    return IsHttpAddress(address) && WithoutQuery(address).find(kSongPageMarker) != std::u16string_view::npos;
}

std::u16string SongId(std::u16string_view songPageAddress)
{
    std::u16string id;
    for (const char16_t c : PathOf(songPageAddress)) {
        if (c < u'0' || c > u'9')
            continue;
        if (c == u'0' && id.empty())
            continue;
        id += c;
    }
    return id.empty() ? u"0" : id;
}

std::u16string PlayerAddress(const ServiceEndpoints& endpoints, std::u16string_view songPageAddress)
{
    return endpoints.playerAddressPrefix + SongId(songPageAddress);
}

PlayerReply ReadPlayerReply(std::u16string_view replyText)
{
    std::optional<std::u16string> path =
        DecodeCharacterReferences(ExtractTagText(replyText, u"<mp3path>", u"</mp3path>", u""));
    std::optional<std::u16string> host =
        DecodeCharacterReferences(ExtractTagText(replyText, u"<mp3dl>", u"</mp3dl>", u""));
    // A reference that names no character makes the reply unreadable, as a
    // reply without its fields.
    if (!path || !host)
        return {};
    return {std::move(*path), std::move(*host)};
}

bool IsPlainHost(std::u16string_view host)
{
    std::u16string_view name;
    bool nameOk = false;
    if (host.starts_with(u'[')) {
        const std::size_t close = host.find(u']');
        if (close == std::u16string_view::npos)
            return false;
        nameOk = IsIpv6Address(host.substr(1, close - 1));
        name = host.substr(0, close + 1);
    } else {
        name = host.substr(0, host.find(u':'));
        nameOk = IsHostName(name);
    }
    if (!nameOk)
        return false;
    const std::u16string_view rest = host.substr(name.size());
    if (rest.empty())
        return true;
    return rest.front() == u':' && IsPort(rest.substr(1));
}

bool IsAcceptedReply(const PlayerReply& reply)
{
    constexpr std::size_t kLinkPieces = std::u16string_view(u"http:///resource/").size();
    return reply.mp3Dl.size() + reply.mp3Path.size() + kLinkPieces <= kMaxLinkLength &&
           WithoutQuery(reply.mp3Path).find(kAcceptedPathMarker) != std::u16string::npos && IsPlainHost(reply.mp3Dl) &&
           IsCleanLinkText(reply.mp3Path) && StaysUnderResource(reply.mp3Path);
}

std::u16string DirectLink(const PlayerReply& reply) { return u"http://" + reply.mp3Dl + u"/resource/" + reply.mp3Path; }

}  // namespace lumiqo

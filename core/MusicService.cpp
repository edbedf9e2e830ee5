#include "core/MusicService.h"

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
    return WithoutQuery(address).find(kListeningPageMarker) != std::u16string_view::npos;
}

bool IsSongPage(std::u16string_view address)
{
    return WithoutQuery(address).find(kSongPageMarker) != std::u16string_view::npos;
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
    PlayerReply reply;
    reply.mp3Path = ExtractTagText(replyText, u"<mp3path>", u"</mp3path>", u"");
    reply.mp3Dl = ExtractTagText(replyText, u"<mp3dl>", u"</mp3dl>", u"");
    return reply;
}

bool IsAcceptedReply(const PlayerReply& reply)
{
    return reply.mp3Path.find(kAcceptedPathMarker) != std::u16string::npos;
}

std::u16string DirectLink(const PlayerReply& reply) { return u"http://" + reply.mp3Dl + u"/resource/" + reply.mp3Path; }

}  // namespace lumiqo

#pragma once

#include <string>
#include <string_view>

namespace lumiqo {

// The music service's addresses, page markers, reply fields and the direct
// link composed from a reply. The service is only ever reached through the
// browser panes; nothing here opens a connection.
struct ServiceEndpoints {
    std::u16string searchAddressPrefix;  // followed by the encoded song name
    std::u16string playerAddressPrefix;  // followed by the song id

    // searchHost and playerHost are a host or host:port each.
    static ServiceEndpoints ForHosts(std::u16string_view searchHost, std::u16string_view playerHost);
};

std::u16string SearchAddress(const ServiceEndpoints& endpoints, std::u16string_view songName);

// Page kinds are read from the address without its query and fragment, so a
// searched name can never make the result list look like a song page; and
// only from web (http, https) addresses: a data: or error page is neither.
bool IsListeningPage(std::u16string_view address);
bool IsSongPage(std::u16string_view address);

// The digits of the address's path, in order, without leading zeros; "0" when
// the path has none. Digits of the host, port, query or fragment are not part
// of the id, and the id is text so that no length of digits can overflow.
std::u16string SongId(std::u16string_view songPageAddress);

std::u16string PlayerAddress(const ServiceEndpoints& endpoints, std::u16string_view songPageAddress);

struct PlayerReply {
    std::u16string mp3Path;
    std::u16string mp3Dl;
};

// Every value of each field, joined without separator, with its character
// references decoded; a missing field is empty. A field with a reference that
// names no character leaves both fields empty.
PlayerReply ReadPlayerReply(std::u16string_view replyText);

// The longest address the browser engine loads: a search for a longer one
// never starts, and a longer link could not be played.
constexpr std::size_t kMaxAddressLength = 2 * 1024 * 1024;
constexpr std::size_t kMaxLinkLength = kMaxAddressLength;

// A reply is usable when its path names an MP3 file (".mp3", case-sensitive,
// in the path itself, not only in a query or fragment) and the link composed
// from it is one a player can fetch, under /resource/: mp3dl is a plain host
// (a name or an address, optionally with a port; no user part); neither
// field holds whitespace, control characters, quotes or markup; the path has
// no "." or ".." segment (encoded dots too), no backslash and no encoded
// slash; and the link is at most kMaxLinkLength long.
bool IsAcceptedReply(const PlayerReply& reply);

// A download host as a reply names it: "name", "1.2.3.4" or "[::1]", each
// optionally followed by ":port".
bool IsPlainHost(std::u16string_view host);

std::u16string DirectLink(const PlayerReply& reply);

}  // namespace lumiqo

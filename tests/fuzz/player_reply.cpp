// The player reply: whatever the service sends, an accepted reply gives a
// link made of "http://", a plain host, "/resource/" and a clean MP3 path.
#include "core/MusicService.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::u16string text = fuzz::Units(data, size);
    const lumiqo::PlayerReply reply = lumiqo::ReadPlayerReply(text);
    fuzz::Check(reply.mp3Path.size() <= text.size() && reply.mp3Dl.size() <= text.size(), "a field outgrew the reply");
    const std::u16string link = lumiqo::DirectLink(reply);
    fuzz::Check(link == u"http://" + reply.mp3Dl + u"/resource/" + reply.mp3Path, "link not composed of its fields");
    if (!lumiqo::IsAcceptedReply(reply))
        return 0;
    const std::u16string filePath = reply.mp3Path.substr(0, reply.mp3Path.find_first_of(u"?#"));
    fuzz::Check(filePath.find(u".mp3") != std::u16string::npos, "accepted a path without .mp3");
    fuzz::Check(link.size() <= lumiqo::kMaxLinkLength, "accepted a link longer than the engine takes");
    fuzz::Check(reply.mp3Path.find(u'\\') == std::u16string::npos, "accepted a backslash");
    // Every segment as a URL parser reads it, encoded dots decoded.
    std::u16string segment;
    for (std::size_t i = 0; i <= filePath.size(); ++i) {
        if (i == filePath.size() || filePath[i] == u'/') {
            fuzz::Check(segment != u"." && segment != u"..", "accepted a path that climbs out of /resource/");
            segment.clear();
        } else if (filePath.compare(i, 3, u"%2e") == 0 || filePath.compare(i, 3, u"%2E") == 0) {
            segment += u'.';
            i += 2;
        } else {
            segment += filePath[i];
        }
    }
    fuzz::Check(lumiqo::IsPlainHost(reply.mp3Dl), "accepted a host that is not plain");
    fuzz::Check(!reply.mp3Dl.empty(), "accepted an empty host");
    for (const char16_t c : link) {
        fuzz::Check(c > 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F), "accepted whitespace or a control");
        fuzz::Check(c != u'<' && c != u'>' && c != u'"' && c != u'\'' && c != u'`', "accepted markup or a quote");
    }
    for (const char16_t c : reply.mp3Dl) {
        const bool hostUnit = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                              c == u'.' || c == u'-' || c == u':' || c == u'[' || c == u']';
        fuzz::Check(hostUnit, "accepted a host with a user part, path or other character");
    }
    return 0;
}

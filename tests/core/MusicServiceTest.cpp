/*
 * Checks the text functions that lead from a song name to a playable link. A search address is
 * built from the name, a page's kind and song number are read from its address, and the player's
 * reply is split into path and host, judged and joined. The functions are called directly and
 * nothing is fetched, so the hosts are made up. Judging and joining are separate steps: a link is
 * formed for a refused reply too, so callers have to ask for acceptance themselves. Paths and
 * hosts have tables of their own, and bracketed hosts are also compared with inet_pton.
 */
#include "core/MusicService.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>

namespace {

using lumiqo::ServiceEndpoints;

// Shared by the tests and never changed. The player host carries a port, which must pass into the
// prefix unaltered.
const ServiceEndpoints kEndpoints = ServiceEndpoints::ForHosts(u"search.example", u"player.example:8080");

TEST(MusicServiceTest, PrefixesHoldFixedPathsAndKeys)
{
    // Both prefixes end just where the variable part begins, so the encoded name or the song
    // number can be appended with nothing between.
    EXPECT_EQ(kEndpoints.searchAddressPrefix, u"http://search.example/ws/NSearch?type=all&catalog=yueku2016&key=");
    EXPECT_EQ(kEndpoints.playerAddressPrefix, u"http://player.example:8080/webmusic/st/getNewMuiseByRid?rid=MUSIC_");
}

TEST(MusicServiceTest, SearchAddressIsPrefixAndEncodedNameOnly)
{
    // The name is encoded as UTF-8: two characters of three bytes each give six escapes.
    EXPECT_EQ(lumiqo::SearchAddress(kEndpoints, u"中文"), kEndpoints.searchAddressPrefix + u"%E4%B8%AD%E6%96%87");
    // Left as they are, & would end the key and # would start a fragment, so the service would see
    // only part of the name.
    EXPECT_EQ(lumiqo::SearchAddress(kEndpoints, u"a&b#c"), kEndpoints.searchAddressPrefix + u"a%26b%23c");
    EXPECT_EQ(lumiqo::SearchAddress(kEndpoints, u""), kEndpoints.searchAddressPrefix);
}

// The two kinds are asked separately because an address can be both, or neither.
struct PageCase {
    std::u16string address;
    bool listening;
    bool song;
};

class PageKindTest : public testing::TestWithParam<PageCase> {};

TEST_P(PageKindTest, ReadsKindFromAddressWithoutQuery)
{
    EXPECT_EQ(lumiqo::IsListeningPage(GetParam().address), GetParam().listening);
    EXPECT_EQ(lumiqo::IsSongPage(GetParam().address), GetParam().song);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageKindTest,
    testing::Values(PageCase{u"http://h/yinyue/123", false, true}, PageCase{u"http://h/play/MUSIC_123", true, false},
                    PageCase{u"http://h/play/music_123", false, false},
                    PageCase{u"http://h/play/Yinyue/1", false, false},
                    PageCase{u"http://h/ws/NSearch?type=all&catalog=yueku2016&key=MUSIC", false, false},
                    PageCase{u"http://h/ws/NSearch?key=yinyue", false, false},
                    PageCase{u"http://h/list#MUSIC", false, false}, PageCase{u"http://yinyue.h/MUSIC?x=1", true, true},
                    PageCase{u"", false, false},
                    // Only web pages are pages of the service.
                    PageCase{u"data:text/html,yinyue 123", false, false}, PageCase{u"about:blank#MUSIC", false, false},
                    PageCase{u"javascript:yinyue", false, false}, PageCase{u"https://h/yinyue/1", false, true}));

struct IdCase {
    std::u16string address;
    std::u16string id;
};

class SongIdTest : public testing::TestWithParam<IdCase> {};

// The player address is checked with the same cases, as it must be the prefix followed by exactly
// this number.
TEST_P(SongIdTest, TakesDigitsOfPathOnly)
{
    EXPECT_EQ(lumiqo::SongId(GetParam().address), GetParam().id);
    EXPECT_EQ(lumiqo::PlayerAddress(kEndpoints, GetParam().address), kEndpoints.playerAddressPrefix + GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SongIdTest,
    testing::Values(IdCase{u"http://h/yinyue/1a2b3?catalog=yueku2016", u"123"},
                    IdCase{u"http://127.0.0.1:8080/yinyue/42", u"42"}, IdCase{u"http://h/yinyue/00042", u"42"},
                    IdCase{u"http://h/yinyue/0/0/0/4/2", u"42"}, IdCase{u"http://h/yinyue/", u"0"},
                    IdCase{u"http://h/yinyue/000", u"0"}, IdCase{u"http://h2016", u"0"},
                    IdCase{u"http://h/yinyue/7#frag99", u"7"},
                    // Full-width digits and other non-ASCII characters are not digits.
                    IdCase{u"http://h/yinyue/\uff11\uff12歌5", u"5"},
                    // Far beyond 32 bits: kept as text, never overflows.
                    IdCase{u"http://h/yinyue/123456789012345678901234567890", u"123456789012345678901234567890"},
                    IdCase{u"", u"0"}));

TEST(MusicServiceTest, SongIdOfVeryLongAddress)
{
    // The number is text of whatever length the path gives, so 40000 digits must come back whole.
    std::u16string address = u"http://h/yinyue/";
    address.append(40000, u'9');
    EXPECT_EQ(lumiqo::SongId(address), std::u16string(40000, u'9'));
}

// The link is expected for refused replies as well, since DirectLink() joins the two fields
// without judging them. The reason is printed when a check fails, to tell which case it was.
struct ReplyCase {
    const char* why;
    std::u16string text;
    std::u16string path;
    std::u16string host;
    bool accepted;
    std::u16string link;
};

class ReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTest, ReadsAcceptsAndLinks)
{
    const ReplyCase& c = GetParam();
    const lumiqo::PlayerReply reply = lumiqo::ReadPlayerReply(c.text);
    EXPECT_EQ(reply.mp3Path, c.path) << c.why;
    EXPECT_EQ(reply.mp3Dl, c.host) << c.why;
    EXPECT_EQ(lumiqo::IsAcceptedReply(reply), c.accepted) << c.why;
    EXPECT_EQ(lumiqo::DirectLink(reply), c.link) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyTest,
    testing::Values(
        ReplyCase{"normal reply",
                  u"<?xml version=\"1.0\"?><Song><name>x</name><mp3path>a/b.mp3</mp3path>"
                  u"<mp3dl>dl.example:81</mp3dl></Song>",
                  u"a/b.mp3", u"dl.example:81", true, u"http://dl.example:81/resource/a/b.mp3"},
        ReplyCase{"upper-case extension refused", u"<mp3path>a.MP3</mp3path><mp3dl>h</mp3dl>", u"a.MP3", u"h", false,
                  u"http://h/resource/a.MP3"},
        ReplyCase{"no host field refused", u"<mp3path>x.mp3</mp3path>", u"x.mp3", u"", false,
                  u"http:///resource/x.mp3"},
        ReplyCase{"two path fields joined", u"<mp3path>a</mp3path><mp3path>b.mp3</mp3path><mp3dl>h</mp3dl>", u"ab.mp3",
                  u"h", true, u"http://h/resource/ab.mp3"},
        ReplyCase{".mp3 anywhere in the path", u"<mp3path>x.mp3.wma</mp3path><mp3dl>h</mp3dl>", u"x.mp3.wma", u"h",
                  true, u"http://h/resource/x.mp3.wma"},
        ReplyCase{"spaces are read, not trimmed, and refused", u"<mp3path> a b.mp3 </mp3path><mp3dl> h </mp3dl>",
                  u" a b.mp3 ", u" h ", false, u"http:// h /resource/ a b.mp3 "},
        ReplyCase{"unterminated host field reads nothing", u"<mp3dl>127.0.0.1:18433\n<mp3path>a.mp3</mp3path>",
                  u"a.mp3", u"", false, u"http:///resource/a.mp3"},
        ReplyCase{"markup in the path", u"<mp3path>a<b>.mp3</mp3path><mp3dl>h</mp3dl>", u"a<b>.mp3", u"h", false,
                  u"http://h/resource/a<b>.mp3"},
        ReplyCase{"line break in the path", u"<mp3path>a\n.mp3</mp3path><mp3dl>h</mp3dl>", u"a\n.mp3", u"h", false,
                  u"http://h/resource/a\n.mp3"},
        ReplyCase{"quote in the path", u"<mp3path>a\".mp3</mp3path><mp3dl>h</mp3dl>", u"a\".mp3", u"h", false,
                  u"http://h/resource/a\".mp3"},
        ReplyCase{"Chinese path accepted", u"<mp3path>歌/晴天.mp3</mp3path><mp3dl>h</mp3dl>", u"歌/晴天.mp3", u"h",
                  true, u"http://h/resource/歌/晴天.mp3"},
        ReplyCase{"full-width space in the path", u"<mp3path>a\u3000b.mp3</mp3path><mp3dl>h</mp3dl>", u"a\u3000b.mp3",
                  u"h", false, u"http://h/resource/a\u3000b.mp3"},
        ReplyCase{"lone surrogate in the path", u"<mp3path>a\xD800.mp3</mp3path><mp3dl>h</mp3dl>",
                  std::u16string(u"a\xD800.mp3"), u"h", false, std::u16string(u"http://h/resource/a\xD800.mp3")},
        ReplyCase{"character references decoded", u"<mp3path>a&amp;b&#26228;&#x5929;.mp3</mp3path><mp3dl>h</mp3dl>",
                  u"a&b晴天.mp3", u"h", true, u"http://h/resource/a&b晴天.mp3"},
        ReplyCase{"decoded markup is still refused", u"<mp3path>a&lt;b&gt;.mp3</mp3path><mp3dl>h</mp3dl>", u"a<b>.mp3",
                  u"h", false, u"http://h/resource/a<b>.mp3"},
        ReplyCase{"a reference to no character leaves the reply unreadable",
                  u"<mp3path>a&#0;.mp3</mp3path><mp3dl>h</mp3dl>", u"", u"", false, u"http:///resource/"},
        ReplyCase{"empty reply", u"", u"", u"", false, u"http:///resource/"}));

// The link must stay under /resource/ as a browser reads it, and name the
// MP3 file in its path.
struct PathCase {
    std::u16string path;
    bool accepted;
};

class ResourcePathTest : public testing::TestWithParam<PathCase> {};

// The host is a plain h in each case, so the path alone decides.
TEST_P(ResourcePathTest, StaysUnderResource)
{
    EXPECT_EQ(lumiqo::IsAcceptedReply({GetParam().path, u"h"}), GetParam().accepted);
}

// Dots are refused only as a whole segment, written plainly or as %2e: a/..b/c..d.mp3 passes,
// a/../../x.mp3 does not. Backslashes are refused, since browsers read them as slashes, and so are
// the escapes %2f and %5C. The .mp3 must stand before any ? or #, so a/b.mp3?x=1 passes while
// x.wma?.mp3, whose path names another file, fails.
INSTANTIATE_TEST_SUITE_P(Cases, ResourcePathTest,
                         testing::Values(PathCase{u"a/b.mp3", true}, PathCase{u"a/b.mp3?x=1", true},
                                         PathCase{u"a//b.mp3", true}, PathCase{u"a/..b/c..d.mp3", true},
                                         PathCase{u"...mp3", true}, PathCase{u"a/%2e%2ex/b.mp3", true},
                                         PathCase{u"../../../../etc/passwd#.mp3", false}, PathCase{u"../x.mp3", false},
                                         PathCase{u"a/../../x.mp3", false}, PathCase{u"a/./x.mp3", false},
                                         PathCase{u"a/..", false}, PathCase{u"..\\..\\x.mp3", false},
                                         PathCase{u"a\\x.mp3", false}, PathCase{u"%2e%2e/x.mp3", false},
                                         PathCase{u"%2E%2e/x.mp3", false}, PathCase{u".%2e/x.mp3", false},
                                         PathCase{u"a/%2e/x.mp3", false}, PathCase{u"a%2f..%2fx.mp3", false},
                                         PathCase{u"a%5C..%5Cx.mp3", false}, PathCase{u"x.wma?.mp3", false},
                                         PathCase{u"x.wma#.mp3", false}, PathCase{u"x.wma?a=../../b.mp3", false}));

TEST(ResourcePathTest, LinkAtMostTheEngineLimit)
{
    // The fixed pieces around a one-letter host come to 18 characters. Taking these and the 4 of
    // .mp3 from the limit leaves the run of letters that makes the link exactly as long as
    // allowed.
    constexpr std::size_t kPieces = std::u16string_view(u"http://h/resource/").size();
    const std::u16string fits = std::u16string(lumiqo::kMaxLinkLength - kPieces - 4, u'a') + u".mp3";
    EXPECT_TRUE(lumiqo::IsAcceptedReply({fits, u"h"}));
    EXPECT_EQ(lumiqo::DirectLink({fits, u"h"}).size(), lumiqo::kMaxLinkLength);
    // One more letter puts the link one over the limit.
    EXPECT_FALSE(lumiqo::IsAcceptedReply({u"a" + fits, u"h"}));
}

struct HostCase {
    std::u16string host;
    bool plain;
};

class HostTest : public testing::TestWithParam<HostCase> {};

TEST_P(HostTest, OnlyPlainHostsWithOptionalPort) { EXPECT_EQ(lumiqo::IsPlainHost(GetParam().host), GetParam().plain); }

// A port must be a number from 1 to 65535, so h:0, h:65536 and a bare colon fail. A user part
// before @ is refused because a browser would go to the host after it. Labels may be neither empty
// nor begin or end with a hyphen, and 64 letters in one label are one more than DNS allows.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostTest,
    testing::Values(HostCase{u"h", true}, HostCase{u"dl.example", true}, HostCase{u"127.0.0.1:18433", true},
                    HostCase{u"a-b.c1.example:65535", true}, HostCase{u"[::1]", true}, HostCase{u"[::1]:80", true},
                    HostCase{u"", false}, HostCase{u":80", false}, HostCase{u"h:", false}, HostCase{u"h:0", false},
                    HostCase{u"h:65536", false}, HostCase{u"h:8a", false}, HostCase{u"h:080808", false},
                    HostCase{u"trusted.example@127.0.0.1:18433", false}, HostCase{u"javascript:alert(1)", false},
                    HostCase{u"a b", false}, HostCase{u"h\n", false}, HostCase{u"h/x", false}, HostCase{u"h?x", false},
                    HostCase{u"h#x", false}, HostCase{u"a..b", false}, HostCase{u".h", false}, HostCase{u"-h", false},
                    HostCase{u"h-", false}, HostCase{u"<b>h</b>", false}, HostCase{u"[::1", false},
                    HostCase{u"[]", false}, HostCase{u"[::1]x", false}, HostCase{u"[g::1]", false},
                    // Bracketed hosts are IPv6 addresses as inet_pton reads them, and nothing else.
                    HostCase{u"[1:2:3:4:5:6:7:8]:443", true}, HostCase{u"[::ffff:192.0.2.1]", true},
                    HostCase{u"[1:2]:80", false}, HostCase{u"[:::]:80", false}, HostCase{u"[1::2::3]", false},
                    HostCase{u"[12345::]", false}, HostCase{u"[::1.2.3.04]", false}, HostCase{u"[fe80::1%eth0]", false},
                    HostCase{u"[1:2:3:4:5:6:7:8:9]", false}, HostCase{u"[1:2:3:4:5:6:7::8]", false},
                    HostCase{u"例子.example", false}, HostCase{std::u16string(254, u'a'), false},
                    HostCase{std::u16string(64, u'a') + u".h", false}));

// Every short text over the characters an address is made of, read both ways.
TEST(HostTest, BracketedHostIsWhatInetPtonReads)
{
    // A zero, another digit, a letter in each case and both separators are enough to reach the
    // rules on grouping, shortening and IPv4 tails while keeping the walk small: lengths 1 to 7
    // give 335922 texts.
    constexpr std::string_view kAlphabet = "0a1F:.";
    int valid = 0;
    std::string text;
    // A lambda cannot name itself, so it is handed itself as an argument. It has to return void
    // because ASSERT_EQ leaves a failing function with a plain return.
    const auto check = [&](const auto& self, std::size_t length) -> void {
        if (text.size() == length) {
            in6_addr address;
            // inet_pton returns 1 only for a valid address and 0 for malformed text, so the
            // comparison makes it a yes or no.
            const bool expected = inet_pton(AF_INET6, text.c_str(), &address) == 1;
            valid += expected;
            const std::u16string host = u"[" + std::u16string(text.begin(), text.end()) + u"]";
            ASSERT_EQ(lumiqo::IsPlainHost(host), expected) << text;
            return;
        }
        for (const char c : kAlphabet) {
            // One string is shared by the whole walk. Each character is taken off again after the
            // call, so the next one starts from the same beginning.
            text.push_back(c);
            self(self, length);
            text.pop_back();
        }
    };
    // Starts at 1, as the empty pair of brackets is already in the table above.
    for (std::size_t length = 1; length <= 7; ++length)
        check(check, length);
    // The walk reached valid addresses too, not only refusals.
    EXPECT_GT(valid, 100);
    // Adds longer forms that seven characters cannot hold, such as eight groups or an IPv4 tail
    // after six. The tail counts as two groups, so seven groups before it make nine, which is too
    // many.
    for (const char* address : {"1:2:3:4:5:6:7:8", "::", "1::", "::1.2.3.4", "a:b:c:d:e:f:1.2.3.4",
                                "ffff:FFFF::255.255.255.255", "1:2:3:4:5:6:7:1.2.3.4", "::0:0:0:0:0:0:0"}) {
        // Here too the expected result comes from inet_pton, so the list can mix valid and invalid
        // addresses without marking them.
        in6_addr parsed;
        const std::string s(address);
        EXPECT_EQ(lumiqo::IsPlainHost(u"[" + std::u16string(s.begin(), s.end()) + u"]"),
                  inet_pton(AF_INET6, address, &parsed) == 1)
            << address;
    }
}

}  // namespace

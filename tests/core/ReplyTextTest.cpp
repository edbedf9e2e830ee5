#include "core/ReplyText.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    const char* why;
    std::string body;
    std::string contentType;
    std::string encoding;
};

class ReplyEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(ReplyEncodingTest, FoundAsABrowserFindsIt)
{
    const EncodingCase& c = GetParam();
    EXPECT_EQ(lumiqo::ReplyEncoding(c.body, c.contentType), c.encoding) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyEncodingTest,
    testing::Values(
        EncodingCase{"nothing declared", "<Song/>", "text/xml", "UTF-8"},
        EncodingCase{"charset in Content-Type", "<Song/>", "text/xml; charset=GBK", "GB18030"},
        EncodingCase{"quoted charset", "<Song/>", "text/html;charset=\"gb2312\"", "GB18030"},
        EncodingCase{"XML declaration", "<?xml version=\"1.0\" encoding=\"gbk\"?><Song/>", "text/xml", "GB18030"},
        EncodingCase{"XML declaration in single quotes", "<?xml version='1.0' encoding='Big5'?><a/>", "", "Big5"},
        EncodingCase{"Content-Type before the declaration", "<?xml version=\"1.0\" encoding=\"gbk\"?>",
                     "text/xml; charset=utf-8", "UTF-8"},
        EncodingCase{"meta charset", "<html><head><meta charset=\"GBK\"></head>", "text/html", "GB18030"},
        EncodingCase{"meta http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">",
                     "text/html", "GB18030"},
        EncodingCase{"meta beyond the first 1024 bytes", std::string(1100, ' ') + "<meta charset=\"gbk\">", "text/html",
                     "UTF-8"},
        EncodingCase{"UTF-16 little-endian mark", std::string("\xFF\xFE<\0a\0", 6), "text/xml", "UTF-16LE"},
        EncodingCase{"UTF-16 big-endian mark", std::string("\xFE\xFF\0<\0a", 6), "text/xml; charset=gbk", "UTF-16BE"},
        EncodingCase{"UTF-8 mark over a declared charset", "\xEF\xBB\xBF<a/>", "text/xml; charset=gbk", "UTF-8"},
        EncodingCase{"unknown label passed over", "<meta charset=\"gbk\">", "text/html; charset=klingon", "GB18030"},
        EncodingCase{"UTF-16 named inside the document", "<meta charset=\"utf-16\">", "text/html", "UTF-8"},
        EncodingCase{"latin1 is windows-1252", "<a/>", "text/plain; charset=ISO-8859-1", "windows-1252"}));

TEST(ReplyTextTest, ByteOrderMarkOnlyOfTheEncodingInUse)
{
    EXPECT_EQ(lumiqo::ByteOrderMarkSize("\xEF\xBB\xBFx", "UTF-8"), 3u);
    EXPECT_EQ(lumiqo::ByteOrderMarkSize("\xFF\xFEx", "UTF-16LE"), 2u);
    EXPECT_EQ(lumiqo::ByteOrderMarkSize("\xFF\xFEx", "UTF-16BE"), 0u);
    EXPECT_EQ(lumiqo::ByteOrderMarkSize("x", "UTF-8"), 0u);
}

struct ReferenceCase {
    std::u16string text;
    std::optional<std::u16string> decoded;
};

class ReferenceTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceTest, DecodedAsABrowserDecodesThem)
{
    EXPECT_EQ(lumiqo::DecodeCharacterReferences(GetParam().text), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceTest,
    testing::Values(ReferenceCase{u"plain", u"plain"}, ReferenceCase{u"a&amp;b", u"a&b"},
                    ReferenceCase{u"&lt;&gt;&quot;&apos;", u"<>\"'"}, ReferenceCase{u"&#26228;&#x5929;", u"晴天"},
                    ReferenceCase{u"&#X1F3B5;", u"\U0001F3B5"}, ReferenceCase{u"&nbsp;&unknown;", u"&nbsp;&unknown;"},
                    ReferenceCase{u"a & b", u"a & b"}, ReferenceCase{u"&amp", u"&amp"}, ReferenceCase{u"&#;", u"&#;"},
                    ReferenceCase{u"&#x;&#12a;", u"&#x;&#12a;"}, ReferenceCase{u"&amp;amp;", u"&amp;"},
                    ReferenceCase{u"&#0;", std::nullopt}, ReferenceCase{u"&#xD800;", std::nullopt},
                    ReferenceCase{u"&#1114112;", std::nullopt}, ReferenceCase{u"&#99999999999999999999;", std::nullopt},
                    ReferenceCase{u"&&amp;&#&#x41;", u"&&&#A"}, ReferenceCase{u"a&b c;&lt;", u"a&b c;<"}));

// Many "&" before one far ";": each is text, and the reply is read whole.
TEST(ReplyTextTest, ManyAmpersandsBeforeOneSemicolon)
{
    const std::u16string text = u"a" + std::u16string(200000, u'&') + u";b.mp3";
    EXPECT_EQ(lumiqo::DecodeCharacterReferences(text), text);
}

}  // namespace

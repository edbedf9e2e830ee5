#include "core/UrlEncode.h"

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
    const char* why;
    std::u16string name;
    std::u16string encoded;
};

class UrlEncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeTest, EncodesName)
{
    EXPECT_EQ(lumiqo::UrlEncodeUtf8(GetParam().name), GetParam().encoded) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEncodeTest,
    testing::Values(EncodeCase{"empty", u"", u""},
                    EncodeCase{"unreserved ASCII unchanged", u"AZaz09-._~", u"AZaz09-._~"},
                    EncodeCase{"space and ampersand", u"a b&c", u"a%20b%26c"},
                    EncodeCase{"delimiters that would change the query", u"#+%?=/:", u"%23%2B%25%3F%3D%2F%3A"},
                    EncodeCase{"control and last ASCII", u"\x01\x7f", u"%01%7F"},
                    EncodeCase{"Chinese", u"中文", u"%E4%B8%AD%E6%96%87"},
                    EncodeCase{"order kept", u"音乐 abc", u"%E9%9F%B3%E4%B9%90%20abc"},
                    EncodeCase{"two-byte forms", u"\u00e9\u042f", u"%C3%A9%D0%AF"},
                    EncodeCase{"two/three-byte boundary", u"\u07ff\u0800", u"%DF%BF%E0%A0%80"},
                    EncodeCase{"full-width comma and U+FFFF", u"\uff0c\uffff", u"%EF%BC%8C%EF%BF%BF"},
                    EncodeCase{"surrogate pair is one character", u"\U0001F600", u"%F0%9F%98%80"},
                    EncodeCase{"last code point", u"\U0010FFFF", u"%F4%8F%BF%BF"},
                    EncodeCase{"lone high surrogate", std::u16string(1, char16_t(0xD83D)) + u"a", u"%EF%BF%BDa"},
                    EncodeCase{"lone low surrogate", std::u16string(1, char16_t(0xDE00)), u"%EF%BF%BD"},
                    EncodeCase{"reversed pair is two lone halves", std::u16string{char16_t(0xDE00), char16_t(0xD83D)},
                               u"%EF%BF%BD%EF%BF%BD"}));

}  // namespace

#include "core/TagText.h"

#include <gtest/gtest.h>

namespace {

struct TagCase {
    std::u16string text;
    std::u16string start;
    std::u16string end;
    std::u16string separator;
    std::u16string expected;
};

class TagTextTest : public testing::TestWithParam<TagCase> {};

TEST_P(TagTextTest, Extracts)
{
    const TagCase& c = GetParam();
    EXPECT_EQ(lumiqo::ExtractTagText(c.text, c.start, c.end, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TagTextTest,
    testing::Values(TagCase{u"", u"[t]", u"[/t]", u",", u""}, TagCase{u"no markers here", u"[t]", u"[/t]", u",", u""},
                    TagCase{u"x[t]1[/t]y[t]22[/t]z", u"[t]", u"[/t]", u",", u"1,22"},
                    TagCase{u"[t][/t][t]x[/t]", u"[t]", u"[/t]", u",", u"x"},
                    TagCase{u"[t]x[/t][t][/t][t]y[/t]", u"[t]", u"[/t]", u",", u"x,,y"},
                    TagCase{u"[t]1[t]2[/t][/t]", u"[t]", u"[/t]", u",", u"1[t]2"},
                    TagCase{u"[/t]0[t]1[/t]", u"[t]", u"[/t]", u",", u"1"},
                    TagCase{u"[t]1[/t][t]2", u"[t]", u"[/t]", u",", u"1"},
                    TagCase{u"[T]1[/T]", u"[t]", u"[/t]", u",", u""}, TagCase{u"|a|b|c|", u"|", u"|", u",", u"a,b,c"},
                    TagCase{u"<a><mp3dl>h</mp3dl><b/><mp3dl>k</mp3dl>", u"<mp3dl>", u"</mp3dl>", u"", u"hk"},
                    TagCase{u"[t]中文[/t]", u"[t]", u"[/t]", u" | ", u"中文"},
                    // An empty marker matches nothing rather than looping or matching everywhere.
                    TagCase{u"[t]1[/t]", u"", u"[/t]", u",", u""}, TagCase{u"[t]1[/t]", u"[t]", u"", u",", u""}));

TEST(TagTextTest, LeavesInputsAlone)
{
    const std::u16string text = u"[t]1[/t]";
    const std::u16string copy = text;
    lumiqo::ExtractTagText(text, u"[t]", u"[/t]", u",");
    EXPECT_EQ(text, copy);
}

}  // namespace

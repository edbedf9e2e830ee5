#include "program/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace lumiqo {
namespace {

// Written as bytes: the text is UTF-8 whatever the terminal's locale says.
constexpr char kHelp[] =
    "用法：lumiqo [选项]\n"
    "输入歌名，在打开的歌曲列表中选择歌曲，生成可添加为QQ空间背景音乐的 MP3 直链。\n"
    "\n"
    "选项：\n"
    "  -h, --help     显示此帮助并退出\n"
    "  -v, --version  显示版本信息并退出\n";

constexpr char kVersion[] = "Lumiqo " LUMIQO_VERSION "\n";

bool Is(const char* argument, const char* shortForm, const char* longForm)
{
    return std::strcmp(argument, shortForm) == 0 || std::strcmp(argument, longForm) == 0;
}

}  // namespace

int AnswerCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* text = nullptr;
        if (Is(argv[i], "-h", "--help"))
            text = kHelp;
        else if (Is(argv[i], "-v", "--version"))
            text = kVersion;
        if (text) {
            std::fwrite(text, 1, std::strlen(text), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    return -1;
}

}  // namespace lumiqo

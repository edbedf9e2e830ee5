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
    "  -v, --version  显示版本信息并退出\n"
    "\n"
    "也接受 Qt 的通用选项，如 -platform、-style、-stylesheet。\n";

constexpr char kVersion[] = "Lumiqo " LUMIQO_VERSION "\n";

constexpr char kUsage[] = "用法：lumiqo [-h] [-v] [Qt 选项]，详见 lumiqo --help\n";

// Qt's own options (QApplication, QGuiApplication and the X platform), and
// how each takes its value: none, the next argument or "=value" (-style and
// -stylesheet take either).
enum class Value { None, Next, Attached, NextOrAttached };

struct QtOption {
    const char* name;
    Value value;
};

constexpr QtOption kQtOptions[] = {
    {"-platform", Value::Next},
    {"-platformpluginpath", Value::Next},
    {"-platformtheme", Value::Next},
    {"-plugin", Value::Next},
    {"-qwindowgeometry", Value::Next},
    {"-qwindowicon", Value::Next},
    {"-qwindowtitle", Value::Next},
    {"-session", Value::Next},
    {"-style", Value::NextOrAttached},
    {"-stylesheet", Value::NextOrAttached},
    {"-qmljsdebugger", Value::Attached},
    {"-reverse", Value::None},
    {"-widgetcount", Value::None},
    {"-display", Value::Next},
    {"-geometry", Value::Next},
    {"-title", Value::Next},
    {"-icon", Value::Next},
    {"-name", Value::Next},
    {"-visual", Value::Next},
    {"-sync", Value::None},
    {"-nograb", Value::None},
    {"-dograb", Value::None},
};

bool Is(const char* argument, const char* shortForm, const char* longForm)
{
    return std::strcmp(argument, shortForm) == 0 || std::strcmp(argument, longForm) == 0;
}

// Qt's option the argument is, read as Qt reads it ("--style" as "-style"),
// and how many arguments it takes up: 1 or 2. 0 when it is none of Qt's.
int QtOptionLength(const char* argument)
{
    if (std::strncmp(argument, "--", 2) == 0)
        ++argument;
    for (const QtOption& option : kQtOptions) {
        const std::size_t length = std::strlen(option.name);
        if (std::strncmp(argument, option.name, length) != 0)
            continue;
        const char rest = argument[length];
        if (rest == '\0' && option.value != Value::Attached)
            return option.value == Value::None ? 1 : 2;
        if (rest == '=' && (option.value == Value::Attached || option.value == Value::NextOrAttached))
            return 1;
    }
    return 0;
}

int Say(const char* text, std::FILE* stream, int code)
{
    std::fwrite(text, 1, std::strlen(text), stream);
    return std::fflush(stream) == 0 ? code : 1;
}

}  // namespace

int AnswerCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (Is(argument, "-h", "--help"))
            return Say(kHelp, stdout, 0);
        if (Is(argument, "-v", "--version"))
            return Say(kVersion, stdout, 0);
        if (argument[0] != '-')
            continue;
        if (const int length = QtOptionLength(argument); length > 0) {
            i += length - 1;
            continue;
        }
        std::fprintf(stderr, "lumiqo：未知选项“%s”\n", argument);
        return Say(kUsage, stderr, 2);
    }
    return -1;
}

}  // namespace lumiqo

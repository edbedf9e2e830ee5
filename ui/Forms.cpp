#include "ui/Forms.h"

#include "app/Announcement.h"
#include "app/FocusRing.h"
#include "core/MusicService.h"
#include "platform/WebBrowser.h"
#include "ui/controls/Pressable.h"
#include "ui/info/QQ.h"
#include "ui/info/help.h"
#include "ui/info/kongjian.h"
#include "ui/info/weixin.h"
#include "ui/main/Form1.h"
#include "ui/select/Form2.h"

namespace lumiqo {
namespace forms {
namespace {

template <class T>
SharedForm<T> Reach(FormClass formClass)
{
    return SharedForm<T>(WindowRegistry::Reach(formClass));
}

}  // namespace

SharedForm<lumiqo::Form1> Form1() { return Reach<lumiqo::Form1>(FormClass::Form1); }
SharedForm<lumiqo::Form2> Form2() { return Reach<lumiqo::Form2>(FormClass::Form2); }
SharedForm<lumiqo::help> help() { return Reach<lumiqo::help>(FormClass::help); }
SharedForm<lumiqo::kongjian> kongjian() { return Reach<lumiqo::kongjian>(FormClass::kongjian); }
SharedForm<lumiqo::QQ> QQ() { return Reach<lumiqo::QQ>(FormClass::QQ); }
SharedForm<lumiqo::weixin> weixin() { return Reach<lumiqo::weixin>(FormClass::weixin); }

}  // namespace forms

namespace {

// "选择完毕" whose reply holds no MP3 leaves the window as it was; a screen
// reader is told. Connected after the window's own handler, which has
// unloaded the window (and cut this off) when the reply was accepted.
void TellChoiceFailures(Form2* form)
{
    WebBrowser* reply = form->wb2;
    QObject::connect(reply, &WebBrowser::DocumentComplete, form, [form, reply] {
        if (reply->HasBody() && !IsAcceptedReply(ReadPlayerReply(reply->BodyText().toStdU16String())))
            Announce(form, QStringLiteral("没有找到这首歌的 MP3 链接，请返回列表重新选择"));
    });
}

}  // namespace

void RegisterWindows()
{
    InstallControlAccessibility();
    InstallFocusRings();
    WindowRegistry::SetFactory(FormClass::Form1, [] { return new Form1; });
    WindowRegistry::SetFactory(FormClass::Form2, [] {
        auto* form = new Form2;
        TellChoiceFailures(form);
        return form;
    });
    WindowRegistry::SetFactory(FormClass::help, [] { return new help; });
    WindowRegistry::SetFactory(FormClass::kongjian, [] { return new kongjian; });
    WindowRegistry::SetFactory(FormClass::QQ, [] { return new QQ; });
    WindowRegistry::SetFactory(FormClass::weixin, [] { return new weixin; });
}

}  // namespace lumiqo

#pragma once

#include "app/WindowRegistry.h"

// The shared window instances by class name, as every handler reaches them:
// forms::Form1().Show(), forms::Form1()->Text2->setText(...). See "How the
// windows talk" in README.md.
namespace lumiqo {

class Form1;
class Form2;
class help;
class kongjian;
class QQ;
class weixin;

namespace forms {

SharedForm<lumiqo::Form1> Form1();
SharedForm<lumiqo::Form2> Form2();
SharedForm<lumiqo::help> help();
SharedForm<lumiqo::kongjian> kongjian();
SharedForm<lumiqo::QQ> QQ();
SharedForm<lumiqo::weixin> weixin();

}  // namespace forms

// Tells the registry how to build each window. Call once, before any window.
void RegisterWindows();

}  // namespace lumiqo

#include "platform/WebBrowser.h"

#include "app/Twips.h"

#include <algorithm>

namespace lumiqo {

const QString WebBrowser::kLoadingText = QStringLiteral("正在打开网页…");
const QString WebBrowser::kDoneText = QStringLiteral("完成");

float WebBrowser::Left() const { return float(x() * kTwipsPerPixel); }
float WebBrowser::Top() const { return float(y() * kTwipsPerPixel); }
float WebBrowser::Width() const { return float(width() * kTwipsPerPixel); }
float WebBrowser::Height() const { return float(height() * kTwipsPerPixel); }

// Positions snap to whole pixels; a negative extent is no extent.
void WebBrowser::SetLeft(float twips) { move(Px(twips), y()); }
void WebBrowser::SetTop(float twips) { move(x(), Px(twips)); }
void WebBrowser::SetWidth(float twips) { resize(std::max(0, Px(twips)), height()); }
void WebBrowser::SetHeight(float twips) { resize(width(), std::max(0, Px(twips))); }

}  // namespace lumiqo

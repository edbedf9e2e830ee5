#pragma once

#include <QString>

// The only state that passes between windows. Empty at start, never cleared.
namespace lumiqo::shared {

extern QString SearchUrl;  // the search page address of the latest search
extern QString Mp3Dl;      // the mp3dl field of the latest player reply
extern QString Mp3Path;    // the mp3path field of the latest player reply

}  // namespace lumiqo::shared

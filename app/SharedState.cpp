#include "app/SharedState.h"

namespace lumiqo::shared {

QString SearchUrl;
QString Mp3Dl;
QString Mp3Path;

}  // namespace lumiqo::shared

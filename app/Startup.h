#pragma once

namespace lumiqo {

class Application;

// Prepares what every window needs before the QApplication exists.
void PrepareStartup();

// Starts with the main window and runs until no window is loaded any longer.
int RunApplication(Application& app);

}  // namespace lumiqo

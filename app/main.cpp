#include "app/Application.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
    lumiqo::PrepareStartup();
    lumiqo::Application app(argc, argv);
    return lumiqo::RunApplication(app);
}

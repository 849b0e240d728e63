// Entry of the configurator: make and show the main window (the other
// windows are made when first needed) and run the message loop until it
// closes.
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "platform/Application.h"
#include "platform/services/Paths.h"
#include "widgets/GridLibrary.h"

int main(int argc, char** argv)
{
    Application_Initialize(argc, argv);
    GridLibraryStartup();
    Create_Main_Window(ExecutableFolder());
    FZelvatoreFirmWare->ShowForm();
    const int rc = Application_Run();
    Destroy_Windows();
    GridLibraryShutdown();
    return rc;
}
